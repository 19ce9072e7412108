#pragma once
// Simulated spatial fields for the local-variogram tests: a stationary
// Gaussian field of unit variance and covariance exp(-h^2 / (2 a^2)), built as
// a sum of cosines with random frequencies (fixed seeds), and point scatters.
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace kestro::engine::testing {

class SpectralField {
public:
    SpectralField(double scale, unsigned seed, std::size_t components = 300) {
        std::mt19937 engine(seed);
        std::normal_distribution<double> frequency(0.0, 1.0 / scale);
        std::uniform_real_distribution<double> phase(0.0, 2.0 * 3.141592653589793);
        for (std::size_t k = 0; k < components; ++k)
            m_waves.push_back({frequency(engine), frequency(engine), phase(engine)});
        m_amplitude = std::sqrt(2.0 / static_cast<double>(components));
    }

    double operator()(double x, double y) const {
        double sum = 0.0;
        for (const Wave& w : m_waves) sum += std::cos(w.u * x + w.v * y + w.phase);
        return m_amplitude * sum;
    }

private:
    struct Wave {
        double u, v, phase;
    };
    std::vector<Wave> m_waves;
    double m_amplitude = 0.0;
};

struct Scatter {
    std::vector<float> x, y, z;
};

// `count` points uniform in [x0, x1] x [y0, y1].
inline Scatter uniformScatter(std::size_t count, unsigned seed, double x0, double x1, double y0, double y1) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> across(x0, x1), up(y0, y1);
    Scatter s;
    for (std::size_t i = 0; i < count; ++i) {
        s.x.push_back(static_cast<float>(across(engine)));
        s.y.push_back(static_cast<float>(up(engine)));
    }
    return s;
}

}  // namespace kestro::engine::testing
