#include "engine/core/data/sort_permute.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace kestro::engine {

namespace {

// The companions, rearranged word by word whatever their type.
class Companions {
public:
    explicit Companions(std::span<const CompanionArray> arrays)
        : m_arrays(arrays.size() > kMaxCompanions ? std::span<const CompanionArray>() : arrays) {}

    // Position first + i takes the value that stood at first + order[i].
    void permute(std::int64_t first, std::span<const std::int64_t> order) const {
        for (const auto& array : m_arrays)
            std::visit([&](auto* data) { gather(data + first, order); }, array);
    }

    template <typename Word>
    static void gather(Word* data, std::span<const std::int64_t> order) {
        std::vector<Word> moved(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) moved[i] = data[order[i]];
        std::copy(moved.begin(), moved.end(), data);
    }

private:
    std::span<const CompanionArray> m_arrays;
};

// Ascending, with NaN after every number, so that any keys give one order.
bool before(float left, float right) {
    if (std::isnan(left)) return false;
    return std::isnan(right) || left < right;
}

}  // namespace

// A merge sort of the positions: n log n whatever the keys, also when most of
// them are equal (a quicksort that leaves equal keys on one side of its pivot
// takes time n squared there, as many records at one location give). Equal
// keys keep their order.
void sortKeysAndCompanions(std::int64_t IB, std::int64_t IE, float* A,
                           std::span<const CompanionArray> companions) {
    if (IE <= IB) return;
    std::vector<std::int64_t> order(static_cast<std::size_t>(IE - IB + 1));
    std::iota(order.begin(), order.end(), std::int64_t{0});
    float* keys = A + IB;
    std::stable_sort(order.begin(), order.end(),
                     [keys](std::int64_t left, std::int64_t right) { return before(keys[left], keys[right]); });
    Companions::gather(keys, order);
    Companions(companions).permute(IB, order);
}

}  // namespace kestro::engine
