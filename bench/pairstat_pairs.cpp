// Times pairstat's pair loop on 10000 scattered points (about 5E7 pairs),
// the most the thinning lets through, with the default maximum distance.
// Usage: pairstat_pairs [points] [lags] [tolerance percent]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "auxiliary/pairstat/lib/pair_variogram.hpp"

namespace {

// Swallows the output so that the timed pair loop spends no time on a display; calls to writeLine
// are only counted, and calls to writeAt leave no trace.
class DiscardingWindow : public kestro::ui::TextWindow {
public:
    void writeLine(std::string_view) override { ++m_lines; }
    void writeAt(int, int, std::string_view) override {}
    long lines() const { return m_lines; }

private:
    long m_lines = 0;
};

double seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long pointCount = argc > 1 ? std::atol(argv[1]) : 10000;
    const auto lagCount = static_cast<std::int32_t>(argc > 2 ? std::atol(argv[2]) : 20);
    const float tolerance = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 50.0f;

    kestro::pairstat::PointSet points;
    // A fixed seed gives the same points for the same count, so timings of separate runs can be
    // compared.
    std::uint64_t state = 20240601;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state fill a double exactly; divided by 2^53 they give a number
        // from 0 up to but not including 1.
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (long i = 0; i < pointCount; ++i) {
        points.x.push_back(430000.0 + 5000.0 * next());
        points.y.push_back(5200000.0 + 4000.0 * next());
        points.value.push_back(20.0 + 5.0 * next());
    }

    DiscardingWindow window;
    const auto start = std::chrono::steady_clock::now();
    // This pass is timed apart from the binning and comes first because its result is the distance
    // limit handed to pairVariogram.
    const float maximum = kestro::pairstat::defaultMaximumDistance(points);
    const auto afterMaximum = std::chrono::steady_clock::now();
    const auto table =
        kestro::pairstat::pairVariogram(maximum, lagCount, tolerance, points, window);
    const auto end = std::chrono::steady_clock::now();

    // The product n(n-1)/2 is formed in double, out of reach of integer overflow; 10000 points
    // give 49995000 pairs.
    const double pairs = 0.5 * static_cast<double>(pointCount) * static_cast<double>(pointCount - 1);
    std::printf("points %ld, pairs %.0f, lags %d, tolerance %.1f %%\n", pointCount, pairs,
                static_cast<int>(lagCount), static_cast<double>(tolerance));
    std::printf("default maximum distance pass: %.3f s\n", seconds(afterMaximum - start));
    std::printf("pair binning:                  %.3f s (%d classes kept, %ld progress lines)\n",
                seconds(end - afterMaximum), table.size(), window.lines());
    return 0;
}
