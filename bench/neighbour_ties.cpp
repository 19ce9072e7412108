// Marks the prediction points whose neighbourhood two correct programs may
// choose differently: the MAXPTS-th and the next nearest datum lie at the same
// distance, within a tolerance that covers the engine's 32-bit coordinates
// (or a datum lies that close to the radius). Which of two such data joins is
// a matter of tie-breaking, so the benchmark compares the engine with gstat
// on the other points and counts these apart.
// Usage: neighbour_ties <data file> <grid file> <MAXPTS> <radius> <tolerance>
// Writes one line per grid point, 1 for a tie and 0 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point {
    double x = 0, y = 0;
};

std::vector<Point> readPoints(const char* path, bool header) {
    std::ifstream in(path);
    std::vector<Point> points;
    std::string line;
    if (header) std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Point p;
        if (fields >> p.x >> p.y) points.push_back(p);
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <data> <grid> <MAXPTS> <radius> <tolerance>\n", argv[0]);
        return 2;
    }
    const std::vector<Point> data = readPoints(argv[1], true);
    const std::vector<Point> grid = readPoints(argv[2], false);
    const auto most = static_cast<std::size_t>(std::atol(argv[3]));
    const double radius = std::atof(argv[4]);
    const double tolerance = std::atof(argv[5]);
    if (data.empty() || most < 1 || !(radius > 0) || !(tolerance >= 0)) {
        std::fprintf(stderr, "no data, or MAXPTS, radius or tolerance out of range\n");
        return 2;
    }

    // Buckets one radius wide: the data within the radius of a point lie in
    // its bucket and the eight around it.
    double xLow = data[0].x, yLow = data[0].y, xHigh = xLow, yHigh = yLow;
    for (const Point& p : data) {
        xLow = std::min(xLow, p.x);
        xHigh = std::max(xHigh, p.x);
        yLow = std::min(yLow, p.y);
        yHigh = std::max(yHigh, p.y);
    }
    const double side = radius + tolerance;
    const long columns = static_cast<long>((xHigh - xLow) / side) + 1;
    const long rows = static_cast<long>((yHigh - yLow) / side) + 1;
    std::vector<std::vector<Point>> buckets(static_cast<std::size_t>(columns * rows));
    const auto bucketOf = [&](double v, double low, long count) {
        return std::clamp(static_cast<long>(std::floor((v - low) / side)), 0L, count - 1);
    };
    for (const Point& p : data)
        buckets[static_cast<std::size_t>(bucketOf(p.x, xLow, columns) * rows + bucketOf(p.y, yLow, rows))]
            .push_back(p);

    std::vector<double> near;
    for (const Point& g : grid) {
        near.clear();
        const long cx = bucketOf(g.x, xLow, columns), cy = bucketOf(g.y, yLow, rows);
        for (long ix = std::max(cx - 1, 0L); ix <= std::min(cx + 1, columns - 1); ++ix)
            for (long iy = std::max(cy - 1, 0L); iy <= std::min(cy + 1, rows - 1); ++iy)
                for (const Point& p : buckets[static_cast<std::size_t>(ix * rows + iy)]) {
                    const double d = std::hypot(p.x - g.x, p.y - g.y);
                    if (d < radius + tolerance) near.push_back(d);
                }
        std::sort(near.begin(), near.end());
        bool tie = false;
        const std::size_t inside = static_cast<std::size_t>(
            std::lower_bound(near.begin(), near.end(), radius) - near.begin());
        if (inside > most) {
            tie = near[most] - near[most - 1] <= tolerance;
        } else {
            // Every datum inside joins; one that close to the radius may fall on either side.
            for (const double d : near) tie = tie || std::abs(d - radius) <= tolerance;
        }
        std::cout << (tie ? 1 : 0) << '\n';
    }
    return 0;
}
