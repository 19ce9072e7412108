#pragma once
// The 1-norm of a symmetric matrix under the scaling that makes a kriging
// matrix's entries commensurate, for its condition number: the norm of the
// scaled matrix before it is factorised times the norm of its scaled inverse
// once that exists. Both cost O(N^2) beside the O(N^3) inverse.
#include <cstdint>
#include <span>

namespace kestro::engine {

// || D M D ||_1, the largest column sum of magnitudes, for the symmetric
// N x N matrix M whose upper triangle A holds by columns (leading dimension
// LDA); only that triangle is read. D scales the first `leading` rows and
// columns by sqrt(blockFactor) and the others (the unbiasedness border) by
// 1/sqrt(blockFactor): entries of the leading block count blockFactor times,
// those between the block and the border once, those of the border alone
// 1/blockFactor times. COLUMNSUMS is N entries of scratch. The inverse of
// D M D is D^-1 M^-1 D^-1: the same call with 1/blockFactor gives its norm
// from M^-1. A NaN entry gives NaN; 0 for N = 0; -1 for arguments that do
// not describe a matrix.
[[nodiscard]] double scaledOneNorm(std::span<const double> A, std::int32_t LDA, std::int32_t N,
                                   std::int32_t leading, double blockFactor,
                                   std::span<double> COLUMNSUMS);

struct BlockScaledNorm {
    double norm = 0;
    double blockScale = 1;  // the leading block's largest magnitude; 1 for a block of zeros
};

// The same norm with blockFactor 1/blockScale, the leading block divided by
// its largest magnitude, found in the same pass: the variogram block then
// sits beside the border of ones whatever the variogram's units.
[[nodiscard]] BlockScaledNorm normScaledByLargestEntry(std::span<const double> A, std::int32_t LDA,
                                                       std::int32_t N, std::int32_t leading,
                                                       std::span<double> COLUMNSUMS);

}  // namespace kestro::engine
