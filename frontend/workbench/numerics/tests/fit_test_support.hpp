#pragma once
// For the fit's tests: the models written out again from their closed forms,
// lag tables simulated from them with fixed-seed noise, and an independent
// minimiser (Nelder-Mead on the box of the bounds) of the same weighted sum of
// squares.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "numerics/fit_bounds.hpp"
#include "numerics/lag_table.hpp"
#include "numerics/model_parameters.hpp"

namespace fit_test {

using kestro::workbench::LagTable;
using kestro::workbench::ParameterVector;

inline double sph(double x) {
    return x >= 1.0 ? 1.0 : 1.5 * x - 0.5 * x * x * x;
}

// gamma(h) of the nine models, with std::cyl_bessel_k for the Matern model.
inline double referenceModel(int model, const ParameterVector& p, double h) {
    const double c0 = p[0], c1 = p[1], a1 = p[2], t = h / a1;
    switch (model) {
    case 1: return c0 + c1 * sph(t);
    case 2: return c0 + c1 * (1 - std::exp(-t));
    case 3: return c0 + c1 * (1 - std::exp(-t * t));
    case 4: return c0 + c1 * std::min(t, 1.0);
    case 5: return c0 + c1 * (1 - std::exp(-std::pow(t, p[3])));
    case 6: return c0 + c1 * (1 - std::pow(1 + t * t, -p[3]));
    case 7: {
        const double nu = p[3];
        const double rho = t <= 0 ? 1.0
                                  : std::pow(t, nu) * std::cyl_bessel_k(nu, t) /
                                        (std::pow(2.0, nu - 1) * std::tgamma(nu));
        return c0 + c1 * (1 - rho);
    }
    case 8: return c0 + c1 * sph(t) + p[3] * sph(h / p[4]);
    case 9: return c0 + c1 * (1 - std::exp(-t)) + p[3] * (1 - std::exp(-h / p[4]));
    default: return 0;
    }
}

// Standard normal deviates from the 32-bit Mersenne twister by Box and
// Muller, so the tables are the same with every standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_engine(seed) {}
    double normal() {
        const double u1 = (m_engine() + 0.5) / 4294967296.0;
        const double u2 = (m_engine() + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    std::mt19937 m_engine;
};

// `rows` lag classes at h = spacing, 2 spacing, ...; semivariances of the
// model times (1 + relativeNoise N(0, 1)); pairs falling with distance; the
// variance column proportional to gamma^2 / pairs; weights sqrt(n)/v.
inline LagTable simulatedTable(int model, const ParameterVector& truth, int rows, double spacing,
                               double relativeNoise, std::uint32_t seed) {
    LagTable table;
    Noise noise(seed);
    for (int i = 0; i < rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        table.h[r] = spacing * (i + 1);
        const double clean = referenceModel(model, truth, table.h[r]);
        table.gamma[r] = clean * (1.0 + relativeNoise * noise.normal());
        table.pairs[r] = std::round(2000.0 / (1.0 + 0.05 * i));
        table.sd[r] = 2.0 * clean * clean / table.pairs[r];
        table.w[r] = std::sqrt(table.pairs[r]) / table.sd[r];
    }
    return table;
}

inline kestro::workbench::TableExtremes extremesOf(const LagTable& table, int rows) {
    const auto end = static_cast<std::ptrdiff_t>(rows);
    const auto [h1, h2] = std::minmax_element(table.h.begin(), table.h.begin() + end);
    const auto [g1, g2] = std::minmax_element(table.gamma.begin(), table.gamma.begin() + end);
    return {*h1, *h2, *g1, *g2};
}

inline double weightedSse(const LagTable& table, int rows, int model, const ParameterVector& p) {
    double sum = 0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(rows); ++j) {
        const double r = (table.gamma[j] - referenceModel(model, p, table.h[j])) * table.w[j];
        sum += r * r;
    }
    return sum;
}

// Nelder-Mead over the free parameters, each kept inside its bounds by
// projection, restarted from its best point until a restart gains nothing.
struct Minimum {
    ParameterVector parameters{};
    double value = 0;
};

inline Minimum nelderMead(const std::function<double(const ParameterVector&)>& objective,
                          ParameterVector start, const std::vector<std::size_t>& freeSlots,
                          const kestro::workbench::FitBounds& bounds) {
    const std::size_t n = freeSlots.size();
    auto project = [&](ParameterVector p) {
        for (std::size_t k : freeSlots) p[k] = std::clamp(p[k], bounds.lower[k], bounds.upper[k]);
        return p;
    };
    auto value = [&](const ParameterVector& p) { return objective(project(p)); };
    Minimum best{project(start), value(start)};
    if (n == 0) return best;
    for (int restart = 0; restart < 30; ++restart) {
        std::vector<ParameterVector> simplex(n + 1, best.parameters);
        for (std::size_t i = 0; i < n; ++i) {
            double& x = simplex[i + 1][freeSlots[i]];
            x += x != 0 ? 0.05 * x : 1e-3;
        }
        std::vector<double> values(n + 1);
        for (std::size_t i = 0; i <= n; ++i) values[i] = value(simplex[i]);
        for (int iteration = 0; iteration < 20000; ++iteration) {
            std::vector<std::size_t> order(n + 1);
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [&](auto a, auto b) { return values[a] < values[b]; });
            const std::size_t lo = order.front(), hi = order.back(), second = order[n - 1];
            if (values[hi] - values[lo] <= 1e-15 * std::fabs(values[lo])) break;
            ParameterVector centroid{};
            for (std::size_t i = 0; i <= n; ++i)
                if (i != hi)
                    for (std::size_t k : freeSlots) centroid[k] += simplex[i][k] / static_cast<double>(n);
            auto along = [&](double factor) {
                ParameterVector p = simplex[hi];
                for (std::size_t k : freeSlots) p[k] = centroid[k] + factor * (simplex[hi][k] - centroid[k]);
                return project(p);
            };
            const ParameterVector reflected = along(-1.0);
            const double reflectedValue = value(reflected);
            if (reflectedValue < values[lo]) {
                const ParameterVector expanded = along(-2.0);
                const double expandedValue = value(expanded);
                if (expandedValue < reflectedValue) {
                    simplex[hi] = expanded;
                    values[hi] = expandedValue;
                } else {
                    simplex[hi] = reflected;
                    values[hi] = reflectedValue;
                }
            } else if (reflectedValue < values[second]) {
                simplex[hi] = reflected;
                values[hi] = reflectedValue;
            } else {
                const ParameterVector contracted = along(0.5);
                const double contractedValue = value(contracted);
                if (contractedValue < values[hi]) {
                    simplex[hi] = contracted;
                    values[hi] = contractedValue;
                } else {
                    for (std::size_t i = 0; i <= n; ++i) {
                        if (i == lo) continue;
                        for (std::size_t k : freeSlots)
                            simplex[i][k] = simplex[lo][k] + 0.5 * (simplex[i][k] - simplex[lo][k]);
                        simplex[i] = project(simplex[i]);
                        values[i] = value(simplex[i]);
                    }
                }
            }
        }
        const auto bestVertex = static_cast<std::size_t>(std::min_element(values.begin(), values.end()) - values.begin());
        const bool gained = values[bestVertex] < best.value * (1 - 1e-14);
        if (values[bestVertex] <= best.value) best = {project(simplex[bestVertex]), values[bestVertex]};
        if (!gained && restart > 0) break;
    }
    return best;
}

}  // namespace fit_test
