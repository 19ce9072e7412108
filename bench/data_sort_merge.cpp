// Times the engine's data preparation, the sort by x and y and the merge of
// records at one location, on three shapes of 200,000 records: all at one
// location, a lattice of 400 columns (500 records share each x), and
// scattered. Usage: data_sort_merge [records]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/core/data/data_file.hpp"

namespace {

using kestro::engine::DataSet;

double timed(DataSet data) {
    const auto start = std::chrono::steady_clock::now();
    kestro::engine::sortData(data);
    const auto groups = kestro::engine::mergeDuplicates(data);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("    %zu groups merged, %lld points left\n", groups.size(), static_cast<long long>(data.size()));
    return std::chrono::duration<double>(elapsed).count();
}

DataSet shaped(long count, const std::function<void(long, float&, float&)>& place) {
    DataSet data;
    for (long i = 0; i < count; ++i) {
        float x = 0, y = 0;
        place(i, x, y);
        data.X.push_back(x);
        data.Y.push_back(y);
        data.Z.push_back(static_cast<float>(1 + i % 13));
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    std::uint64_t state = 20261217;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(static_cast<double>(state >> 40) / 16777216.0);
    };
    struct Shape {
        const char* name;
        std::function<void(long, float&, float&)> place;
    };
    const Shape shapes[] = {
        {"one location", [](long, float& x, float& y) { x = 5, y = 7; }},
        {"lattice of 400 columns", [](long i, float& x, float& y) { x = float(i % 400), y = float(i / 400); }},
        {"scattered", [&](long, float& x, float& y) { x = 10000 * next(), y = 10000 * next(); }},
    };
    for (const Shape& shape : shapes) {
        std::printf("%ld records, %s:\n", count, shape.name);
        std::printf("    sort and merge: %.3f s\n", timed(shaped(count, shape.place)));
    }
    return 0;
}
