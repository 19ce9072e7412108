#include "auxiliary/pairstat/lib/pair_variogram.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::pairstat {
namespace {

// Pairs nearer than this count as coincident and go to the first class only.
constexpr float kCoincidentDistance = 1e-20f;

struct LagClass {
    std::int32_t count = 0;
    double distanceSum = 0;
    double gammaSum = 0;
    double gammaSquaredSum = 0;
};

// trunc(quotient) + 1, held within 1..lastClass; clamped in floating point so
// that huge, infinite or undefined quotients never reach the conversion.
std::int32_t classNumber(float quotient, std::int32_t lastClass) {
    if (!(quotient >= 0.0f)) return 1;
    if (quotient >= static_cast<float>(lastClass)) return lastClass;
    return static_cast<std::int32_t>(quotient) + 1;
}

void binPairs(float maximumDistance, std::int32_t lagCount, float tolerancePercent,
              const PointSet& points, std::vector<LagClass>& classes, ui::TextWindow& window) {
    const float lagWidth = maximumDistance / static_cast<float>(lagCount + 1);
    const float cutOff = (static_cast<float>(lagCount) + 0.5f - 1e-20f) * lagWidth;
    const float cutOffSquared = cutOff * cutOff;
    const float tolerance = lagWidth * tolerancePercent / 100.0f;
    const std::int32_t lastClass = lagCount + 2;

    // The 101 possible progress lines, formatted once.
    std::array<std::string, 101> progress;
    for (std::size_t percent = 0; percent < progress.size(); ++percent) {
        progress[percent] = numeric::formatRecord(
            "('+',I4,' %')", {static_cast<std::int64_t>(percent)});
        while (!progress[percent].empty() && progress[percent].back() == '\n') {
            progress[percent].pop_back();
        }
    }

    const double* x = points.x.data();
    const double* y = points.y.data();
    const double* z = points.value.data();
    const std::size_t n = points.size();
    LagClass* lag = classes.data();
    for (std::size_t i = 0; i < n; ++i) {
        const auto percent = static_cast<std::size_t>((100 * (i + 1)) / n);
        window.writeLine(progress[std::min<std::size_t>(percent, 100)]);
        const double xi = x[i], yi = y[i], zi = z[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            // Once the differences are 32-bit, the distance and its class
            // are formed in 32-bit arithmetic, as the engine's binning does.
            const auto dx = static_cast<float>(x[j] - xi);
            const auto dy = static_cast<float>(y[j] - yi);
            const float d2 = dx * dx + dy * dy;
            if (d2 > cutOffSquared) continue;
            const auto dz = static_cast<float>(z[j] - zi);
            const auto gamma = static_cast<float>(0.5 * (static_cast<double>(dz) * dz));
            const double gammaSquared = static_cast<double>(gamma) * gamma;
            const float d = std::sqrt(d2);
            std::int32_t low = 1, high = 1;
            if (d > kCoincidentDistance) {
                low = classNumber((d - tolerance) / lagWidth, lastClass);
                high = classNumber((d + tolerance) / lagWidth, lastClass);
            }
            for (std::int32_t k = low; k <= high; ++k) {
                LagClass& c = lag[k - 1];
                ++c.count;
                c.distanceSum += static_cast<double>(d);
                c.gammaSum += gamma;
                c.gammaSquaredSum += gammaSquared;
            }
        }
    }
}

// The pair distance of the binning: differences rounded to 32-bit reals,
// the distance formed in 32-bit arithmetic.
float pairDistance(double x1, double y1, double x2, double y2) {
    const auto dx = static_cast<float>(x2 - x1);
    const auto dy = static_cast<float>(y2 - y1);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool allAtOneLocation(const PointSet& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!(pairDistance(points.x[0], points.y[0], points.x[i], points.y[i]) <= kCoincidentDistance)) return false;
    }
    return true;
}

bool isFinite(const LagTable& table) {
    for (const std::vector<double>* column : {&table.h, &table.g, &table.v}) {
        for (const double value : *column) {
            if (!std::isfinite(value)) return false;
        }
    }
    return true;
}

float defaultMaximumDistance(const PointSet& points) {
    // The largest squared distance gives the largest distance; rounding it
    // once at the end equals holding the running largest as a 32-bit real.
    double largestSquared = -1.0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = points.x[i], yi = points.y[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const double dx = points.x[j] - xi;
            const double dy = points.y[j] - yi;
            largestSquared = std::max(largestSquared, dx * dx + dy * dy);
        }
    }
    const float largest = largestSquared < 0.0 ? -1e21f
                                               : static_cast<float>(std::sqrt(largestSquared));
    return kDefaultDistanceFraction * largest;
}

LagTable pairVariogram(float maximumDistance, std::int32_t lagCount, float tolerancePercent,
                       const PointSet& points, ui::TextWindow& window) {
    LagTable table;
    if (lagCount < 1) return table;
    // Classes 1..lagCount + 2: the last two catch pairs that the tolerance
    // widens past the cut-off.
    std::vector<LagClass> classes(static_cast<std::size_t>(lagCount) + 2);

    float maximum = maximumDistance;
    if (!(maximum > 0.0f)) {
        window.writeLine(numeric::FreeFormatLine().text("Finding  max. distance ...").str());
        maximum = defaultMaximumDistance(points);
    }
    window.writeLine(numeric::FreeFormatLine().text("Calculating  ...").str());
    window.writeLine(numeric::FreeFormatLine().str());
    binPairs(maximum, lagCount, tolerancePercent, points, classes, window);

    for (const LagClass& c : classes) {
        if (c.count < kMinimumPairsPerClass) continue;
        table.addClass(c.count, c.distanceSum, c.gammaSum, c.gammaSquaredSum);
    }
    return table;
}

}  // namespace kestro::pairstat
