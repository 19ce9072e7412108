#pragma once
// Sorts a range of 32-bit reals in place and moves up to seven companion
// arrays (32-bit words or 64-bit reals) along with it.
#include <cstdint>
#include <span>
#include <variant>

namespace kestro::engine {

using CompanionArray = std::variant<float*, std::int32_t*, double*>;

// The most companions moved; a longer list means none is moved.
inline constexpr std::size_t kMaxCompanions = 7;

// Sorts A[IB..IE] (0-based, both ends included) ascending and applies the
// same moves to companions[k][IB..IE]. Equal keys keep their order; NaN
// keys go last. Time n log n for any keys.
void sortKeysAndCompanions(std::int64_t IB, std::int64_t IE, float* A,
                           std::span<const CompanionArray> companions);

}  // namespace kestro::engine
