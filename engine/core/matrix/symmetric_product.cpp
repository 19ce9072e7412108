#include "engine/core/matrix/symmetric_product.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/matrix/vector4.hpp"

namespace kestro::engine {
namespace {

// Rows whose sums stay in registers across all columns: four vectors of four.
constexpr std::int32_t kBlockRows = 16;

const double* columnOf(const double* s, std::int32_t lda, std::int32_t l, std::int32_t first) {
    return s + static_cast<std::ptrdiff_t>(l) * lda + first;
}

// Rows first..first+count-1, one term at a time from the row `from` on (the
// rows before it leave this column out).
void addColumnFrom(double* sums, const double* column, double wl, std::int32_t from, std::int32_t count) {
    for (std::int32_t r = from; r < count; ++r) sums[r] += wl * column[r];
}

}  // namespace

// The sums of the four rows first..first+3 over all columns.
inline void productOfFour(const double* s, std::int32_t lda, std::int32_t n, const double* w,
                          double* y, std::int32_t first, bool skipZeros) {
    Double4 sum = {};
    const Index4 rows = Index4{0, 1, 2, 3} + first;
    for (std::int32_t l = 0; l < n; ++l) {
        const double wl = w[l];
        const Double4 next = sum + broadcast4(wl) * load4(columnOf(s, lda, l, first));
        // Rows above l leave a zero term of column l out.
        sum = wl == 0.0 && skipZeros && l > first ? (rows >= (Index4{0, 0, 0, 0} + l) ? next : sum) : next;
    }
    store4(y + first, sum);
}

KESTRO_HOT_PATH
void symmetricBlockProduct(const double* s, std::int32_t lda, std::int32_t n, const double* w,
                           double* y, ZeroTerms zeros) {
    const bool skipZeros = zeros == ZeroTerms::skippedAboveTheDiagonal;
    std::int32_t first = 0;
    for (; first + kBlockRows <= n; first += kBlockRows) {
        // Four named sums, so that they stay in registers.
        Double4 s0 = {}, s1 = {}, s2 = {}, s3 = {};
        const Index4 row0 = Index4{0, 1, 2, 3} + first;
        for (std::int32_t l = 0; l < n; ++l) {
            const double wl = w[l];
            const double* column = columnOf(s, lda, l, first);
            const Double4 w4 = broadcast4(wl);
            if (wl == 0.0 && skipZeros && l > first) {
                // Rows above l leave this column out; the others add their (zero) term.
                const Index4 from = Index4{0, 0, 0, 0} + l;
                s0 = row0 >= from ? s0 + w4 * load4(column) : s0;
                s1 = row0 + 4 >= from ? s1 + w4 * load4(column + 4) : s1;
                s2 = row0 + 8 >= from ? s2 + w4 * load4(column + 8) : s2;
                s3 = row0 + 12 >= from ? s3 + w4 * load4(column + 12) : s3;
                continue;
            }
            s0 += w4 * load4(column);
            s1 += w4 * load4(column + 4);
            s2 += w4 * load4(column + 8);
            s3 += w4 * load4(column + 12);
        }
        store4(y + first, s0);
        store4(y + first + 4, s1);
        store4(y + first + 8, s2);
        store4(y + first + 12, s3);
    }
    for (; first + 4 <= n; first += 4) productOfFour(s, lda, n, w, y, first, skipZeros);
    // The last rows, fewer than four, one at a time.
    if (first < n) {
        double sums[4] = {};
        const std::int32_t count = n - first;
        for (std::int32_t l = 0; l < n; ++l) {
            const double wl = w[l];
            const std::int32_t from = wl == 0.0 && skipZeros && l > first ? std::min(l - first, count) : 0;
            addColumnFrom(sums, columnOf(s, lda, l, first), wl, from, count);
        }
        std::copy(sums, sums + count, y + first);
    }
}

}  // namespace kestro::engine
