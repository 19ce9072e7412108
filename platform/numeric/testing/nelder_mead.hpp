#pragma once
// A minimiser for checking the least-squares fitters against: Nelder and
// Mead's simplex search, which uses no derivatives and shares no code with
// the fitters, so a fit and this search agreeing on a minimum is evidence of
// its own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numeric>
#include <vector>

namespace kestro::numeric::testing {

struct Minimum {
    std::vector<double> point;
    double value = 0;
};

// Minimises `objective` over the box [lower, upper] from `start`. Every point
// tried is first projected into the box, so a minimum on a bound is found on
// it exactly; a value that is not a number counts as +infinity. The search
// restarts from its best vertex, with a fresh simplex, until a restart gains
// nothing: a collapsed simplex cannot stop it short of the minimum.
inline Minimum nelderMead(const std::function<double(const std::vector<double>&)>& objective,
                          std::vector<double> start, const std::vector<double>& lower,
                          const std::vector<double>& upper) {
    using Point = std::vector<double>;
    const std::size_t n = start.size();
    auto project = [&](Point p) {
        for (std::size_t k = 0; k < n; ++k) p[k] = std::clamp(p[k], lower[k], upper[k]);
        return p;
    };
    auto score = [&](const Point& p) {
        const double value = objective(p);
        return std::isnan(value) ? HUGE_VAL : value;
    };
    Minimum best{project(start), 0};
    best.value = score(best.point);
    if (n == 0) return best;

    // Simplex steps of 5% of each coordinate (0.05 from zero), turned back
    // into the box at an upper bound; sums within 1e-15 of each other end a
    // search, and a restart must gain 1e-14 of the sum to earn another.
    constexpr double kStep = 0.05;
    constexpr double kFlat = 1e-15;
    constexpr double kGain = 1e-14;
    constexpr int kRestarts = 60;
    constexpr int kIterations = 20000;
    for (int restart = 0; restart < kRestarts; ++restart) {
        std::vector<Point> simplex(n + 1, best.point);
        for (std::size_t k = 0; k < n; ++k) {
            const double x = best.point[k];
            const double step = x != 0.0 ? kStep * std::fabs(x) : kStep;
            simplex[k + 1][k] = x + step <= upper[k] ? x + step : x - step;
            simplex[k + 1] = project(simplex[k + 1]);
        }
        std::vector<double> values(n + 1);
        for (std::size_t i = 0; i <= n; ++i) values[i] = score(simplex[i]);
        std::vector<std::size_t> order(n + 1);
        for (int iteration = 0; iteration < kIterations; ++iteration) {
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
            const std::size_t lowest = order.front(), highest = order.back(), second = order[n - 1];
            if (values[highest] - values[lowest] <= kFlat * (std::fabs(values[lowest]) + 1e-300)) break;
            Point centroid(n, 0.0);
            for (std::size_t i = 0; i <= n; ++i) {
                if (i == highest) continue;
                for (std::size_t k = 0; k < n; ++k) centroid[k] += simplex[i][k] / static_cast<double>(n);
            }
            // The point at `t` along the line from the centroid through the worst vertex.
            auto along = [&](double t) {
                Point p(n);
                for (std::size_t k = 0; k < n; ++k) p[k] = centroid[k] + t * (simplex[highest][k] - centroid[k]);
                return project(p);
            };
            auto replaceHighest = [&](Point p, double value) {
                simplex[highest] = std::move(p);
                values[highest] = value;
            };
            Point reflected = along(-1.0);
            const double reflectedValue = score(reflected);
            if (reflectedValue < values[lowest]) {
                Point expanded = along(-2.0);
                const double expandedValue = score(expanded);
                if (expandedValue < reflectedValue) replaceHighest(std::move(expanded), expandedValue);
                else replaceHighest(std::move(reflected), reflectedValue);
            } else if (reflectedValue < values[second]) {
                replaceHighest(std::move(reflected), reflectedValue);
            } else {
                // Contract outside when the reflection beat the worst vertex, inside otherwise.
                Point contracted = reflectedValue < values[highest] ? along(-0.5) : along(0.5);
                const double contractedValue = score(contracted);
                if (contractedValue < std::min(reflectedValue, values[highest])) {
                    replaceHighest(std::move(contracted), contractedValue);
                } else {
                    for (std::size_t i = 0; i <= n; ++i) {
                        if (i == lowest) continue;
                        for (std::size_t k = 0; k < n; ++k)
                            simplex[i][k] = simplex[lowest][k] + 0.5 * (simplex[i][k] - simplex[lowest][k]);
                        simplex[i] = project(simplex[i]);
                        values[i] = score(simplex[i]);
                    }
                }
            }
        }
        const auto lowest = static_cast<std::size_t>(std::min_element(values.begin(), values.end()) - values.begin());
        const bool gained = values[lowest] < best.value - kGain * std::fabs(best.value);
        if (values[lowest] <= best.value) best = {simplex[lowest], values[lowest]};
        if (!gained && restart > 0) break;
    }
    return best;
}

}  // namespace kestro::numeric::testing
