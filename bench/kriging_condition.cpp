// Times the kriging system's condition check against the work it guards: a
// new system built, factorised and inverted for each point (the estimator's
// krigePoint with a new neighbourhood every call, the check included), and
// the check's own part, the scaled 1-norms of the matrix and of its inverse,
// on systems of the same order. Neighbourhoods of MAXPTS scattered data in a
// 10 km square, a spherical model (C0 0.01, C1 1, range 4000 m) as in the
// engine benchmark. Usage: kriging_condition_bench [systems per size]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/matrix/condition_number.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace {

using kestro::engine::KrigingEstimator;
using kestro::engine::KrigingOptions;

double seconds(std::chrono::steady_clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

struct Field {
    std::vector<float> X, Y, Z;
};

Field scattered(std::int32_t count) {
    std::uint64_t state = 20261217;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(static_cast<double>(state >> 40) / 16777216.0);
    };
    Field field;
    for (std::int32_t i = 0; i < count; ++i) {
        field.X.push_back(10000 * next());
        field.Y.push_back(10000 * next());
        field.Z.push_back(1 + next());
    }
    return field;
}

kestro::engine::PointGammaSettings spherical() {
    kestro::fit::ModelSettings model;
    model.MODTYP = kestro::fit::kSpherical;
    model.CO = 0.01f;
    model.C1 = 1.0f;
    model.A1 = 4000.0f;
    return kestro::engine::withModel(kestro::engine::PointGammaSettings{}, model);
}

void timeSize(std::int32_t MAXPTS, std::int32_t systems) {
    // Each system takes the next MAXPTS data: every call is a new neighbourhood.
    const Field field = scattered(MAXPTS * systems);
    KrigingEstimator estimator(MAXPTS, spherical());
    const KrigingOptions options;
    std::vector<std::int32_t> list(static_cast<std::size_t>(MAXPTS));
    float BVAR = 0;
    std::int32_t NEST = 4;
    double checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t s = 0; s < systems; ++s) {
        for (std::int32_t i = 0; i < MAXPTS; ++i) list[static_cast<std::size_t>(i)] = s * MAXPTS + i;
        const auto result = estimator.krigePoint(field.X, field.Y, field.Z, 5000, 5000, true, MAXPTS, list, options,
                                                 BVAR, NEST);
        checksum += result.ZEST + (result.INFO != 0 ? 1000 : 0);
    }
    const double kriging = seconds(std::chrono::steady_clock::now() - start) / systems;

    // The check alone: both norms of a matrix of the same order and storage
    // (the values do not change the work).
    const std::int32_t order = MAXPTS + 1, leading = MAXPTS + 2;
    std::vector<double> matrix(static_cast<std::size_t>(leading) * static_cast<std::size_t>(leading));
    for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] = 0.5 + 0.25 * static_cast<double>(i % 7);
    std::vector<double> sums(static_cast<std::size_t>(leading));
    const std::int32_t repeats = systems * 10;
    const auto checkStart = std::chrono::steady_clock::now();
    for (std::int32_t r = 0; r < repeats; ++r) {
        const auto scaled = kestro::engine::normScaledByLargestEntry(matrix, leading, order, MAXPTS, sums);
        checksum += scaled.norm *
                    kestro::engine::scaledOneNorm(matrix, leading, order, MAXPTS, scaled.blockScale, sums);
    }
    const double check = seconds(std::chrono::steady_clock::now() - checkStart) / repeats;
    std::printf("MAXPTS %4d: %6d systems; a system built, factorised, inverted and checked %9.2f us; "
                "the check %6.3f us (%.2f%%)   [checksum %.6g]\n",
                MAXPTS, systems, 1e6 * kriging, 1e6 * check, 100.0 * check / kriging, checksum);
}

}  // namespace

int main(int argc, char** argv) {
    const std::int32_t systems = argc > 1 ? std::atoi(argv[1]) : 4000;
    for (const std::int32_t MAXPTS : {30, 100}) timeSize(MAXPTS, systems);
    return 0;
}
