// Times the variogram workbench's fit of each of the nine models on a lag
// table of 500 rows (the most the workbench asks pairstat for), weights
// sqrt(n)/v, every parameter free, from a start some way off.
// Usage: workbench_fit_bench [rows] [repeats]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frontend/workbench/numerics/fit_bounds.hpp"
#include "frontend/workbench/numerics/marquardt_fit.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"

namespace {

using namespace kestro::workbench;

// The lag table is generated from truth, and the fit begins at start.
struct ModelCase {
    const char* name;
    int model;
    ParameterVector truth;
    ParameterVector start;
};

const std::array<ModelCase, 9> kCases{{
    {"spherical", kSpherical, {0.2, 1.5, 180, 0, 0}, {0.5, 1.0, 100, 0, 0}},
    {"exponential", kExponential, {0.3, 2.0, 90, 0, 0}, {0.1, 1.0, 200, 0, 0}},
    {"Gaussian", kGaussian, {0.1, 1.2, 120, 0, 0}, {0.3, 2.0, 80, 0, 0}},
    {"linear with sill", kLinearWithSill, {0.25, 1.0, 230, 0, 0}, {0.5, 1.5, 150, 0, 0}},
    {"stable", kStable, {0.2, 1.8, 110, 1.4, 0}, {0.4, 1.0, 60, 1.0, 0}},
    {"generalised Cauchy", kGeneralisedCauchy, {0.1, 2.5, 70, 0.8, 0}, {0.3, 1.5, 120, 1.2, 0}},
    {"Matern", kMatern, {0.15, 1.6, 45, 1.2, 0}, {0.4, 1.0, 80, 0.6, 0}},
    {"double spherical", kDoubleSpherical, {0.1, 0.8, 60, 1.0, 300}, {0.2, 0.5, 40, 1.5, 250}},
    {"double exponential", kDoubleExponential, {0.05, 0.7, 20, 1.2, 200}, {0.2, 1.0, 40, 0.8, 300}},
}};

// A fixed-seed table: 500 lags 1 apart, semivariances with 2% noise.
LagTable tableFor(const ModelCase& c, int rows, TableExtremes& extremes) {
    LagTable table;
    // The seed is set anew in each call, so every model meets the same noise sequence.
    std::uint64_t state = 20240611;
    auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The added half keeps the result above 0, where the logarithm taken below would be
        // infinite.
        return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
    };
    // The limits start inside out, so the first row replaces all four.
    extremes = {1e300, -1e300, 1e300, -1e300};
    for (int i = 0; i < rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Lags are evenly spaced and end at 400 whatever the row count; 500 rows stand 0.8 apart.
        table.h[r] = 400.0 * (i + 1) / rows;
        const double clean = variogramModel(c.truth, table.h[r], c.model);
        // Box-Muller: two uniform numbers become one standard normal deviate, which the next line
        // scales to 2% of the model value.
        const double normal = std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
        table.gamma[r] = clean * (1 + 0.02 * normal);
        // Pair counts fall with the lag, from 5000 in the first row to 835 in row 500.
        table.pairs[r] = std::round(5000.0 / (1.0 + 0.01 * i));
        // This holds 2 g^2 / n, the usual approximate variance of a semivariance g from n pairs;
        // with g = 1 and n = 5000 it is 0.0004. The weight below divides by it.
        table.sd[r] = 2 * clean * clean / table.pairs[r];
        table.w[r] = std::sqrt(table.pairs[r]) / table.sd[r];
        extremes = {std::min(extremes.h1, table.h[r]), std::max(extremes.h2, table.h[r]),
                    std::min(extremes.g1, table.gamma[r]), std::max(extremes.g2, table.gamma[r])};
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which the clamp turns into 1 row; the upper limit
    // is the table's capacity.
    const int rows = std::clamp(argc > 1 ? std::atoi(argv[1]) : 500, 1, kLagTableCapacity);
    const int repeats = std::max(1, argc > 2 ? std::atoi(argv[2]) : 20);
    std::printf("rows %d, best and median of %d fits per model\n", rows, repeats);
    std::printf("%-20s %10s %10s %6s  %s\n", "model", "best ms", "median ms", "iter", "status");
    double total = 0;
    for (const ModelCase& c : kCases) {
        TableExtremes extremes;
        LagTable table = tableFor(c, rows, extremes);
        FitSettings settings;
        settings.rows = rows;
        settings.modelNumber = c.model;
        settings.parameterCount = modelParameterCount(c.model);
        ParameterVector sliderMaximum{};
        // The bounds depend on the extremes that tableFor filled in, so the table has to be made
        // first.
        settings.bounds = initialBounds(settings.parameterCount, c.model, extremes, sliderMaximum);
        std::vector<double> times;
        FitResult result;
        for (int k = 0; k < repeats; ++k) {
            // Each repeat takes a fresh copy before the clock starts, so no fit begins where an
            // earlier one ended.
            ParameterVector p = c.start;
            const auto begin = std::chrono::steady_clock::now();
            result = marquardtFit(table, p, settings);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        // Once sorted, the front is the best time and the middle entry the median; for 20 repeats
        // that is the eleventh, the upper of the two middle ones.
        std::sort(times.begin(), times.end());
        total += times.front();
        std::printf("%-20s %10.2f %10.2f %6d  %s\n", c.name, times.front(), times[times.size() / 2],
                    result.iterations, result.warning.c_str());
    }
    std::printf("all nine models, best times added: %.1f ms\n", total);
    return 0;
}
