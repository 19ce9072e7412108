#pragma once
// Counts the allocations of a test program while a test asks for it, to show
// that a loop allocates nothing; and refuses every allocation of a size from
// g_refuseFrom up to (not including) g_refuseTo while a test sets them, as
// memory that has run out would. Include in one
// file of a test program only: it replaces the program's global operator new
// and delete.
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace kestro::engine::testing {
inline bool g_countAllocations = false;
inline std::size_t g_allocations = 0;
inline std::size_t g_refuseFrom = std::numeric_limits<std::size_t>::max();
inline std::size_t g_refuseTo = std::numeric_limits<std::size_t>::max();
}  // namespace kestro::engine::testing

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The nothrow form too (the standard library's temporary buffers take it),
// so that every block handed out comes from malloc and goes back to free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (kestro::engine::testing::g_countAllocations) ++kestro::engine::testing::g_allocations;
    if (size >= kestro::engine::testing::g_refuseFrom && size < kestro::engine::testing::g_refuseTo) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
