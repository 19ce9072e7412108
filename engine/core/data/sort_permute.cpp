#include "core/data/sort_permute.hpp"

#include <utility>
#include <vector>

namespace kestro::engine {

namespace {

// The companions' moves, done word by word whatever their type.
class Companions {
public:
    explicit Companions(std::span<const CompanionArray> arrays)
        : m_arrays(arrays.size() > kMaxCompanions ? std::span<const CompanionArray>() : arrays) {}

    void swap(std::int64_t a, std::int64_t b) const {
        for (const auto& array : m_arrays)
            std::visit([&](auto* data) { std::swap(data[a], data[b]); }, array);
    }
    void copy(std::int64_t to, std::int64_t from) const {
        for (const auto& array : m_arrays)
            std::visit([&](auto* data) { data[to] = data[from]; }, array);
    }
    // Values at `position`, kept aside while the pivot is out of the array.
    struct Aside {
        float reals[kMaxCompanions] = {};
        std::int32_t integers[kMaxCompanions] = {};
    };
    Aside keep(std::int64_t position) const {
        Aside aside;
        for (std::size_t k = 0; k < m_arrays.size(); ++k) {
            if (auto* reals = std::get_if<float*>(&m_arrays[k])) aside.reals[k] = (*reals)[position];
            else aside.integers[k] = std::get<std::int32_t*>(m_arrays[k])[position];
        }
        return aside;
    }
    void restore(std::int64_t position, const Aside& aside) const {
        for (std::size_t k = 0; k < m_arrays.size(); ++k) {
            if (auto* reals = std::get_if<float*>(&m_arrays[k])) (*reals)[position] = aside.reals[k];
            else std::get<std::int32_t*>(m_arrays[k])[position] = aside.integers[k];
        }
    }

private:
    std::span<const CompanionArray> m_arrays;
};

struct Range {
    std::int64_t left, right;
};

}  // namespace

void SORT_PERMUTE(std::int64_t IB, std::int64_t IE, float* A, std::span<const CompanionArray> companions) {
    const Companions moves(companions);
    std::vector<Range> pending;  // the larger part is pushed, so this stays logarithmic
    std::int64_t l = IB;
    std::int64_t r = IE;
    while (true) {
        if (r - l == 1) {
            if (A[l] > A[r]) {
                std::swap(A[l], A[r]);
                moves.swap(l, r);
            }
        } else if (r - l > 1) {
            const std::int64_t m = l + (r - l) / 2;
            const float t = A[m];
            const auto aside = moves.keep(m);
            A[m] = A[l];
            moves.copy(m, l);
            std::int64_t i = l;
            std::int64_t j = r;
            while (true) {
                std::int64_t up = i + 1;
                while (up <= j && !(A[up] > t)) ++up;
                if (up > j) break;
                i = up;
                std::int64_t down = j;
                while (down > i && !(A[down] < t)) --down;
                if (down == i) {
                    j = i - 1;
                    break;
                }
                std::swap(A[i], A[down]);
                moves.swap(i, down);
                j = down - 1;
            }
            A[l] = A[j];
            moves.copy(l, j);
            A[j] = t;
            moves.restore(j, aside);
            if (l + r < 2 * j) {
                pending.push_back({l, j - 1});
                l = j + 1;
            } else {
                pending.push_back({j + 1, r});
                r = j - 1;
            }
            continue;
        }
        if (pending.empty()) return;
        l = pending.back().left;
        r = pending.back().right;
        pending.pop_back();
    }
}

}  // namespace kestro::engine
