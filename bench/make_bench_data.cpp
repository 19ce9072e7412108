// Writes the engine benchmark's inputs, the same on every run: scattered
// points of a smooth field plus noise in a square, and a grid file of
// prediction points over the same square, one point per line, rows from the top.
// Usage: make_bench_data <data file> <grid file> [points] [grid side] [square side]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

// A fixed 64-bit generator (splitmix64), so the files do not depend on the
// standard library's distributions.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_state(seed) {}
    double uniform() {  // [0, 1) with 53 random bits
        return static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    double normal() {  // Box-Muller; one value per call is enough here
        const double u = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * uniform());
    }

private:
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t m_state;
};

constexpr std::uint64_t kSeed = 20260107;
// Standard deviation of the noise added to the field.
constexpr double kNoise = 0.1;

// Smooth: two long waves and a short diagonal one, amplitude about 1.5.
double field(double x, double y) {
    return std::sin(x / 1500.0) * std::cos(y / 2000.0) + 0.5 * std::sin((x + 0.6 * y) / 900.0) +
           0.002 * std::sqrt(x * x + y * y) / 10.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data file> <grid file> [points] [grid side] [square side]\n", argv[0]);
        return 2;
    }
    const long points = argc > 3 ? std::atol(argv[3]) : 20000;
    const long side = argc > 4 ? std::atol(argv[4]) : 200;
    const double square = argc > 5 ? std::atof(argv[5]) : 10000.0;
    if (points < 2 || side < 1 || !(square > 0)) {
        std::fprintf(stderr, "points must be at least 2, grid side at least 1, square side positive\n");
        return 2;
    }

    std::FILE* data = std::fopen(argv[1], "w");
    std::FILE* grid = std::fopen(argv[2], "w");
    if (!data || !grid) {
        std::fprintf(stderr, "cannot create %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    Generator generator(kSeed);
    std::fprintf(data, "x y value\n");
    for (long i = 0; i < points; ++i) {
        const double x = square * generator.uniform();
        const double y = square * generator.uniform();
        std::fprintf(data, "%.2f %.2f %.5f\n", x, y, field(x, y) + kNoise * generator.normal());
    }
    // Cell centres, so no prediction point lies on the square's edge.
    const double step = square / static_cast<double>(side);
    for (long row = 0; row < side; ++row)
        for (long column = 0; column < side; ++column)
            std::fprintf(grid, "%.2f %.2f\n", (static_cast<double>(column) + 0.5) * step,
                         square - (static_cast<double>(row) + 0.5) * step);
    const bool written = std::fclose(data) == 0 && std::fclose(grid) == 0;
    return written ? 0 : 1;
}
