// Checks the engine's kriged output on a sample of its prediction points by
// brute force: the MAXPTS nearest data by sorting every distance, then the
// ordinary kriging system solved densely in double precision. Prints the
// largest differences of predictions and standard errors.
// Usage: reference_kriging <data> <grid> <kriged output> <MAXPTS> <C0> <C1> <A1> [samples]
// (spherical model, punctual ordinary kriging, no measurement error; the data
// file's first line is a header and its first three columns are x, y, value).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dense_kriging.hpp"

namespace {

using kestro::reference::Datum;

// Below this magnitude a prediction's relative difference mostly measures the
// five printed decimals; such points count in the absolute figure only.
constexpr double kSmallestRelativeBase = 0.1;
// Distances of the last kept and the first left-out neighbour closer than
// this (metres) make the neighbourhood depend on 32-bit rounding.
constexpr double kTieDistance = 0.01;

struct EngineRecord {
    double x = 0, y = 0, prediction = 0, error = 0;
};

bool readData(const char* path, std::vector<Datum>& data) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Datum d;
        if (fields >> d.x >> d.y >> d.value) data.push_back(d);
    }
    return true;
}

bool readGrid(const char* path, std::vector<std::pair<double, double>>& points) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double x, y;
        if (fields >> x >> y) points.emplace_back(x, y);
    }
    return true;
}

bool readEngineOutput(const char* path, std::map<long, EngineRecord>& records) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long k;
        EngineRecord r;
        if (fields >> k >> r.x >> r.y >> r.prediction >> r.error) records[k] = r;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s <data> <grid> <kriged output> <MAXPTS> <C0> <C1> <A1> [samples]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Datum> data;
    std::vector<std::pair<double, double>> grid;
    std::map<long, EngineRecord> engine;
    if (!readData(argv[1], data) || !readGrid(argv[2], grid) || !readEngineOutput(argv[3], engine)) {
        std::fprintf(stderr, "cannot read the data, grid or kriged output file\n");
        return 1;
    }
    const std::size_t MAXPTS = static_cast<std::size_t>(std::atol(argv[4]));
    const kestro::reference::Model model{1, std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7])};
    const long samples = argc > 8 ? std::atol(argv[8]) : 200;
    if (data.size() < 2 || grid.empty() || MAXPTS < 1 || MAXPTS > data.size() || samples < 1) {
        std::fprintf(stderr, "need at least 2 data, a grid point, 1 <= MAXPTS <= data and samples >= 1\n");
        return 1;
    }

    // Every 197th point, wrapping round: a prime step spreads the sample over
    // rows and columns of a square grid.
    const long N = static_cast<long>(grid.size());
    const long step = 197;
    double largestPredictionRelative = 0, largestPredictionAbsolute = 0, largestErrorRelative = 0;
    long compared = 0, missing = 0, ties = 0;
    std::vector<std::pair<double, std::size_t>> distances(data.size());
    for (long i = 0; i < std::min(samples, N); ++i) {
        const long k = 1 + (i * step) % N;
        const auto [x, y] = grid[static_cast<std::size_t>(k - 1)];
        const auto found = engine.find(k);
        if (found == engine.end() || found->second.error < 0) {
            ++missing;
            continue;
        }
        for (std::size_t j = 0; j < data.size(); ++j)
            distances[j] = {std::hypot(data[j].x - x, data[j].y - y), j};
        std::partial_sort(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(MAXPTS),
                          distances.end());
        if (MAXPTS < data.size()) {
            const double firstLeftOut =
                std::min_element(distances.begin() + static_cast<std::ptrdiff_t>(MAXPTS), distances.end())->first;
            if (firstLeftOut - distances[MAXPTS - 1].first < kTieDistance) ++ties;
        }
        std::vector<Datum> neighbours;
        for (std::size_t j = 0; j < MAXPTS; ++j) neighbours.push_back(data[distances[j].second]);
        const auto reference = kestro::reference::ordinaryKriging(neighbours, x, y, model);
        if (!reference) {
            ++missing;
            continue;
        }
        const EngineRecord& e = found->second;
        const double predictionDifference = std::fabs(e.prediction - reference->prediction);
        largestPredictionAbsolute = std::max(largestPredictionAbsolute, predictionDifference);
        if (std::fabs(reference->prediction) >= kSmallestRelativeBase)
            largestPredictionRelative =
                std::max(largestPredictionRelative, predictionDifference / std::fabs(reference->prediction));
        largestErrorRelative = std::max(largestErrorRelative,
                                        std::fabs(e.error - reference->standardError) / reference->standardError);
        ++compared;
    }
    std::printf("points compared                      %ld (not comparable: %ld; near-ties at MAXPTS: %ld)\n",
                compared, missing, ties);
    std::printf("largest relative difference, prediction     %.3e (|prediction| >= %g)\n",
                largestPredictionRelative, kSmallestRelativeBase);
    std::printf("largest absolute difference, prediction     %.3e\n", largestPredictionAbsolute);
    std::printf("largest relative difference, standard error %.3e\n", largestErrorRelative);
    return compared > 0 ? 0 : 1;
}
