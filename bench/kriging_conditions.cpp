// The condition numbers of the kriging systems of a run: ordinary punctual
// kriging of the points of a square grid, each from its MAXPTS nearest data,
// as the engine builds and judges them (the estimator's scaled 1-norm
// condition of the system of 32-bit values). Prints the smallest, median and
// largest condition and how many systems lie above 2^24, where the 32-bit
// values carry no digit of the weights and the engine solves from 64-bit
// values, and above the limit of those, to show where sound and unsound
// systems fall.
// Usage: kriging_conditions <data file> <MAXPTS> <MODTYP> <C0> <C1> <A1> [<grid side> <spacing>]
// The data file has a header line and x, y, value columns; the grid runs
// from 0 to the side (default 1000) at the spacing (default 20).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/fit/variogram_parameters.hpp"

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: kriging_conditions data MAXPTS MODTYP C0 C1 A1 [side spacing]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    std::getline(in, line);
    std::vector<float> X, Y, Z;
    for (double x, y, z; in >> x >> y >> z;) {
        X.push_back(static_cast<float>(x));
        Y.push_back(static_cast<float>(y));
        Z.push_back(static_cast<float>(z));
    }
    const auto MAXPTS = static_cast<std::int32_t>(std::min<long>(std::atol(argv[2]), static_cast<long>(X.size())));
    kestro::fit::ModelSettings model;
    model.MODTYP = std::atoi(argv[3]);
    model.CO = std::strtof(argv[4], nullptr);
    model.C1 = std::strtof(argv[5], nullptr);
    model.A1 = std::strtof(argv[6], nullptr);
    const double side = argc > 7 ? std::atof(argv[7]) : 1000.0;
    const double spacing = argc > 8 ? std::atof(argv[8]) : 20.0;
    if (X.empty() || MAXPTS < 1 || spacing <= 0) {
        std::fprintf(stderr, "no data, or MAXPTS or the spacing not positive\n");
        return 2;
    }

    kestro::engine::KrigingEstimator estimator(MAXPTS, kestro::engine::withModel({}, model));
    // The 32-bit systems as they are, each one's condition whatever it is.
    kestro::engine::KrigingOptions options;
    options.checkRounding = false;
    std::vector<std::int32_t> order(X.size());
    std::vector<double> conditions;
    std::int64_t singular = 0;
    for (double y = 0; y <= side; y += spacing) {
        for (double x = 0; x <= side; x += spacing) {
            std::iota(order.begin(), order.end(), 0);
            const auto distance = [&](std::int32_t j) {
                return std::hypot(X[static_cast<std::size_t>(j)] - x, Y[static_cast<std::size_t>(j)] - y);
            };
            std::partial_sort(order.begin(), order.begin() + MAXPTS, order.end(),
                              [&](std::int32_t a, std::int32_t b) { return distance(a) < distance(b); });
            float BVAR = 0;
            std::int32_t NEST = 4;
            const auto result = estimator.krigePoint(X, Y, Z, static_cast<float>(x), static_cast<float>(y), true,
                                                     MAXPTS, order, options, BVAR, NEST);
            // A zero pivot leaves no inverse to take a condition from.
            if (result.INFO > 0) {
                ++singular;
                continue;
            }
            conditions.push_back(estimator.condition());
        }
    }
    std::sort(conditions.begin(), conditions.end());
    // 2^24: the reciprocal of the 32-bit unit roundoff.
    constexpr double kNoDigitIn32Bits = 16777216.0;
    const auto above = std::count_if(conditions.begin(), conditions.end(),
                                     [](double c) { return c > kNoDigitIn32Bits; });
    const auto beyond = std::count_if(conditions.begin(), conditions.end(), [](double c) {
        return c > kestro::engine::kLargestTrustedCondition64;
    });
    if (conditions.empty()) {
        std::printf("%lld systems, every one with a zero pivot\n", static_cast<long long>(singular));
        return 0;
    }
    std::printf("%zu systems: condition %.3g (smallest), %.3g (median), %.3g (largest); %lld above %.4g; "
                "%lld above %.4g; %lld with a zero pivot\n",
                conditions.size() + static_cast<std::size_t>(singular), conditions.front(),
                conditions[conditions.size() / 2], conditions.back(), static_cast<long long>(above), kNoDigitIn32Bits,
                static_cast<long long>(beyond), kestro::engine::kLargestTrustedCondition64,
                static_cast<long long>(singular));
    return 0;
}
