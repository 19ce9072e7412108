#pragma once
// Four doubles side by side, for the kriging matrix's inner loops. Every lane
// does the same IEEE operations as the scalar code it stands for (the build
// contracts nothing into fused multiply-adds), so the results carry the same
// bits on any instruction set; the programs' hot functions are built for
// several (see KESTRO_HOT_PATH).
#include <cstring>

namespace kestro::engine {

// No function outside a translation unit takes or returns these vectors, so
// the register convention for passing them (which differs with AVX) never
// matters; GCC's note about it is silenced for the files that use them.
#pragma GCC diagnostic ignored "-Wpsabi"

using Double4 = double __attribute__((vector_size(32)));
// Lane positions, for comparisons that choose lanes.
using Index4 = long long __attribute__((vector_size(32)));

inline Double4 load4(const double* source) {
    Double4 value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

inline void store4(double* target, Double4 value) { std::memcpy(target, &value, sizeof value); }

inline Double4 broadcast4(double value) { return Double4{value, value, value, value}; }

}  // namespace kestro::engine

// Builds a function once for the baseline instruction set and once for AVX2,
// chosen when the program starts; only the register width differs.
// Sanitizer builds keep one version: their run times start after the
// program's version choice would have to run.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define KESTRO_HOT_PATH __attribute__((target_clones("avx2", "default")))
#else
#define KESTRO_HOT_PATH
#endif
