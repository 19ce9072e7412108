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
#include <random>
#include <vector>

#include "frontend/workbench/numerics/fit_bounds.hpp"
#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"
#include "platform/numeric/testing/nelder_mead.hpp"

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

// The independent minimiser (Nelder-Mead on the box of the bounds) over the
// free parameters; the others keep their values from `start`.
struct Minimum {
    ParameterVector parameters{};
    double value = 0;
};

inline Minimum nelderMead(const std::function<double(const ParameterVector&)>& objective,
                          const ParameterVector& start, const std::vector<std::size_t>& freeSlots,
                          const kestro::workbench::FitBounds& bounds) {
    std::vector<double> from, lower, upper;
    for (const std::size_t k : freeSlots) {
        from.push_back(start[k]);
        lower.push_back(bounds.lower[k]);
        upper.push_back(bounds.upper[k]);
    }
    auto parametersAt = [&](const std::vector<double>& point) {
        ParameterVector p = start;
        for (std::size_t i = 0; i < freeSlots.size(); ++i) p[freeSlots[i]] = point[i];
        return p;
    };
    const auto minimum = kestro::numeric::testing::nelderMead(
        [&](const std::vector<double>& point) { return objective(parametersAt(point)); }, from, lower, upper);
    return {parametersAt(minimum.point), minimum.value};
}

}  // namespace fit_test
