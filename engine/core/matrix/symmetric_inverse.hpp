#pragma once
// Factorisation and inverse of the symmetric indefinite kriging matrix by
// diagonal pivoting with 1 x 1 and 2 x 2 blocks (A = U D U'). The matrix is
// held by columns with leading dimension LDA; the factorisation reads and
// writes only its upper triangle, the inverse fills both. Indices in the comments are 1-based, as in KPVT.
#include <cstdint>
#include <span>

namespace kestro::engine {

// Status for arguments that do not describe a matrix (sizes, spans too short);
// nothing is touched then.
inline constexpr std::int32_t kInvalidMatrixArguments = -1;

// Factorises the upper triangle of the N x N matrix in A in place and records
// the pivots in KPVT (N entries). Returns INFO: 0 when every pivot block is
// non-singular, otherwise the smallest k with a zero pivot (the whole matrix
// is processed all the same); kInvalidMatrixArguments for bad arguments.
[[nodiscard]] std::int32_t DSIFA(std::span<double> A, std::int32_t LDA, std::int32_t N,
                                 std::span<std::int32_t> KPVT);

// Replaces a factorisation from DSIFA with INFO 0 by the inverse, held in the
// upper triangle and mirrored into the lower one (which the inverse's own
// products read as it grows); WORK holds at least N entries. Returns 0, or
// kInvalidMatrixArguments for bad arguments.
[[nodiscard]] std::int32_t DSIDI(std::span<double> A, std::int32_t LDA, std::int32_t N,
                                 std::span<const std::int32_t> KPVT, std::span<double> WORK);

}  // namespace kestro::engine
