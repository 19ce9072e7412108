#pragma once
// The two random generators of the programs. Both are our own, fixed
// algorithms, so runs are repeatable on every machine.
#include <cstdint>

namespace kestro::numeric {

// Marsaglia and Zaman's combined subtract-with-borrow and congruential
// generator, as the engine uses it for its variogram subset.
class CombinedGenerator {
public:
    // Published default state.
    CombinedGenerator() = default;
    // S3 = |a| + 1, S2 = |b| + 1, S1 = |c| + 1, C = d; returns d.
    std::int32_t seed(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    std::int32_t next();

private:
    std::int32_t m_s1 = 16163801;
    std::int32_t m_s2 = 362436069;
    std::int32_t m_s3 = 521288629;
    std::uint32_t m_c = 1131199299u;
};

// The platform's uniform generator on [0, 1), which the programs never seed:
// every run draws the same sequence. Values are multiples of 2^-24, so they
// are exact as 32-bit reals.
class UniformGenerator {
public:
    float next();
    // Values drawn since the start of the sequence.
    std::uint64_t position() const { return m_position; }
    // Places the generator where it stands after `position` draws from the
    // start, in a number of steps that grows with the logarithm of the distance,
    // so that work split over threads can draw what one sequence would.
    void seek(std::uint64_t position);

private:
    static constexpr std::uint64_t kStart = 0x853c49e6748fea9bULL;
    std::uint64_t m_state = kStart;
    std::uint64_t m_position = 0;
};

}  // namespace kestro::numeric
