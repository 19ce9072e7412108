#include "platform/numeric/random.hpp"

namespace kestro::numeric {
namespace {

// The subtract-with-borrow modulus of the combined generator.
constexpr std::int64_t kBorrowModulus = 2147483579;

// Two's-complement wrap to 32 bits, as the generator's 32-bit arithmetic does.
std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::int32_t absolutePlusOne(std::int32_t value) {
    const std::int64_t wide = value < 0 ? -static_cast<std::int64_t>(value) : value;
    return wrap32(wide + 1);
}

}  // namespace

std::int32_t CombinedGenerator::seed(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    m_s3 = absolutePlusOne(a);
    m_s2 = absolutePlusOne(b);
    m_s1 = absolutePlusOne(c);
    m_c = static_cast<std::uint32_t>(d);
    return d;
}

std::int32_t CombinedGenerator::next() {
    const std::int32_t previous = m_s1;
    std::int32_t difference = wrap32(static_cast<std::int64_t>(m_s3) - m_s1);
    if (difference < 0) difference = wrap32(static_cast<std::int64_t>(difference) + kBorrowModulus);
    m_s1 = difference;
    m_s3 = m_s2;
    m_s2 = previous;
    m_c = 69069u * m_c + 1013904243u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_s1) + m_c);
}

namespace {

// The 64-bit linear congruential step of the uniform generator: s' = a s + c.
constexpr std::uint64_t kUniformMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kUniformIncrement = 1442695040888963407ULL;

}  // namespace

void UniformGenerator::seek(std::uint64_t position) {
    // n steps of s' = a s + c are s' = A s + C, composed from the steps of
    // the powers of two that make up n (all arithmetic modulo 2^64).
    std::uint64_t multiplier = 1, increment = 0;
    std::uint64_t stepMultiplier = kUniformMultiplier, stepIncrement = kUniformIncrement;
    for (std::uint64_t remaining = position; remaining > 0; remaining >>= 1u) {
        if ((remaining & 1u) != 0) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement = (stepMultiplier + 1) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    m_state = multiplier * kStart + increment;
    m_position = position;
}

float UniformGenerator::next() {
    // A 64-bit linear congruential step with a permuted 32-bit output; its
    // top 24 bits make the value, exact as a 32-bit real.
    const std::uint64_t previous = m_state;
    m_state = previous * kUniformMultiplier + kUniformIncrement;
    ++m_position;
    const auto shifted = static_cast<std::uint32_t>(((previous >> 18u) ^ previous) >> 27u);
    const auto rotation = static_cast<unsigned>(previous >> 59u);
    const std::uint32_t output = (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    constexpr float kTwoToMinus24 = 1.0f / 16777216.0f;
    return static_cast<float>(output >> 8u) * kTwoToMinus24;
}

}  // namespace kestro::numeric
