/*
 * Turns the scaled normal matrix left in QSAV into the covariance matrix of the parameters and
 * prints the error tables on the way. The matrix is packed by free parameter, so a list of the
 * free parameters carries each packed row back to its place in parameter order. QSAV and D are
 * input first and output later, so a second call would take the covariance matrix for a normal
 * matrix.
 */
#include "engine/fit/mqerr.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/fit/marq_linear.hpp"
#include "engine/fit/marq_records.hpp"

namespace kestro::fit {
namespace {

// Stands for an infinite error where the data cannot give one.
constexpr double kInfiniteError = 1e30;

// The position in the list is the packed row and the entry is the parameter's index: MASK 0, 1, 0
// gives 0, 2, so packed row 1 belongs to parameter 2.
std::vector<std::size_t> freeParameters(const MARQ_BLOCK& block, std::int32_t NACTIV) {
    std::vector<std::size_t> list;
    for (std::size_t k = 0; k < static_cast<std::size_t>(block.NV); ++k) {
        if (block.MASK[k] == 0 && list.size() < static_cast<std::size_t>(NACTIV)) list.push_back(k);
    }
    return list;
}

// Keeps the sign, so that a negative variance shows as a negative standard error and not as NaN.
double signedRoot(double value) { return value >= 0.0 ? std::sqrt(value) : -std::sqrt(-value); }

}  // namespace

void MQERR(MARQ_BLOCK& block, std::int32_t NACTIV, std::int32_t NPTS, const MarqLineSink& sink) {
    const bool printing = block.NTRACE >= -1;
    const std::vector<std::size_t> active = freeParameters(block, NACTIV);
    const std::size_t order = active.size();
    const auto parameterCount = static_cast<std::size_t>(block.NV);

    if (printing) {
        records::errorHeading(sink);
        for (std::size_t a = 0; a < order; ++a) {
            records::errorMatrixRow(sink, static_cast<std::int32_t>(a + 1),
                                    std::span<const double>(block.QSAV[a].data(), a + 1));
        }
    }

    MarqMatrix inverse{};
    for (std::size_t a = 0; a < order; ++a) {
        for (std::size_t b = 0; b <= a; ++b) inverse[a][b] = block.QSAV[a][b];
    }
    const std::int32_t rank = invertSymmetric(inverse, static_cast<std::int32_t>(order));
    if (rank < static_cast<std::int32_t>(order) && block.NTRACE >= -3) {
        records::errorSingular(sink, rank, static_cast<std::int32_t>(order));
    }

    // Undoes the scaling: an inverse entry of 8 with factors 2 and 4 becomes a covariance of 1. D
    // must still hold the factors here; rows of fixed parameters are never written and stay 0.
    MarqMatrix covariance{};
    double inflation = 0.0;
    for (std::size_t a = 0; a < order; ++a) {
        for (std::size_t b = 0; b < order; ++b) {
            const double scale = block.D[active[a]] * block.D[active[b]];
            covariance[active[a]][active[b]] = scale != 0.0 ? inverse[a][b] / scale : 0.0;
        }
        // Only this copy changes sign for the inflation maximum; the covariance keeps the negative
        // value.
        double variance = inverse[a][a];
        if (variance <= 0.0) {
            if (block.NTRACE >= -2) records::errorDiagonal(sink, static_cast<std::int32_t>(a + 1), variance);
            variance = -variance;
        }
        inflation = std::max(inflation, variance);
    }

    // With PHI 28, 10 points and 3 free parameters NDF is 7 and the rescaling sqrt(28 / 7) = 2.
    const std::int32_t NDF = NPTS - static_cast<std::int32_t>(order);
    const double rescaling = NDF >= 1 ? std::sqrt(block.PHI / NDF) : kInfiniteError;
    const double spread = NDF > 0 ? std::sqrt(2.0 * NDF) : 0.0;

    if (printing) {
        records::errorDegreesOfFreedom(sink, NDF, spread, block.PHI, rescaling);
        records::errorInflation(sink, inflation);
        MarqVector standardError{};
        for (std::size_t k = 0; k < parameterCount; ++k) {
            standardError[k] = signedRoot(covariance[k][k]);
            const double rescaled =
                NDF >= 1 && rank == static_cast<std::int32_t>(order) ? rescaling * standardError[k] : kInfiniteError;
            if (block.MASK[k] == 0) block.D[k] = standardError[k];
            records::errorRow(sink, static_cast<std::int32_t>(k + 1), block.MASK[k], block.X[k], standardError[k],
                              rescaled);
        }
        if (block.NV > 1) {
            records::correlationHeading(sink, block.NV);
            records::correlationMask(sink, std::span<const std::int32_t>(block.MASK.data(), parameterCount));
            records::correlationColumns(sink);
            for (std::size_t j = 0; j < parameterCount; ++j) {
                std::vector<double> row(j + 1, 0.0);
                for (std::size_t k = 0; k <= j; ++k) {
                    // A fixed parameter has standard error 0, so its correlations print as 0, the
                    // diagonal included. A negative variance gives -1 on the diagonal.
                    const double product = standardError[j] * standardError[k];
                    row[k] = product != 0.0 ? covariance[j][k] / product : 0.0;
                }
                records::correlationRow(sink, static_cast<std::int32_t>(j + 1), block.MASK[j], row);
            }
        }
    }

    const double inflate = std::max(rescaling * rescaling, 1.0);
    for (std::size_t k = 0; k < kMarqParameterCapacity; ++k) {
        for (std::size_t l = 0; l < kMarqParameterCapacity; ++l) block.QSAV[k][l] = covariance[k][l] * inflate;
    }
}

}  // namespace kestro::fit
