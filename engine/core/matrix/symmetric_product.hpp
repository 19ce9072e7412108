#pragma once
// The product of a symmetric matrix held in both triangles and a vector, with
// every entry summed in a fixed order, so the kriging code gets the same bits
// as the row-by-row sums it replaces while the loops run down contiguous
// columns, a block of rows at a time in registers.
#include <cstdint>

namespace kestro::engine {

// What a product does with a zero vector entry w(l) for the rows i < l.
enum class ZeroTerms {
    included,                // every term is added, 0 x s(i, l) too
    skippedAboveTheDiagonal  // left out, as an axpy with alpha 0 leaves its vector alone
};

// y(i) = sum over l = 0..n-1 of s(i, l) w(l), each sum started at 0 and added
// in order of l; s by columns with leading dimension lda, both triangles set.
// y must not overlap s or w.
void symmetricBlockProduct(const double* s, std::int32_t lda, std::int32_t n, const double* w,
                           double* y, ZeroTerms zeros);

}  // namespace kestro::engine
