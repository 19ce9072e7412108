#pragma once
// A field for runs whose results must not depend on how the engine ran
// (threads, process and memory limits): 900 scattered data, and the report
// without the lines that change from run to run.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestro::engine::testing {

// The control file's keys of a run over the field: 51 x 51 points, 30
// neighbours each, a spherical model.
inline const std::vector<std::pair<std::string, std::string>> kFieldRunKeys = {
    {"jsetint", "1"}, {"xhint", "1000"}, {"yhint", "1000"}, {"dstinc", "20"}, {"minpts", "10"},
    {"maxpts", "30"}, {"CO", "0.005"}, {"C1", "0.4"}, {"A1", "400"}};

// The report without the lines that carry the date, the time of day or the elapsed time.
inline std::string reportWithoutClock(const std::string& report) {
    std::istringstream in(report);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find("Date:") == std::string::npos && line.find("Elapsed") == std::string::npos)
            kept += line + '\n';
    return kept;
}

// 900 data over a 1000 m square, one in three on a 10 m lattice (so that grid
// points fall on data), the rest scattered; a smooth field with noise.
inline std::string fieldData() {
    std::uint64_t state = 20261207;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    std::ostringstream data;
    data.precision(10);
    data << "x y value\n";
    for (int i = 0; i < 900; ++i) {
        double x = 0, y = 0;
        if (i % 3 == 0) {
            x = 10.0 * std::floor(uniform() * 100.0);
            y = 10.0 * std::floor(uniform() * 100.0);
        } else {
            x = 1000.0 * uniform();
            y = 1000.0 * uniform();
        }
        const double value = 2.0 + std::sin(x / 150.0) * std::cos(y / 200.0) + 0.0005 * x +
                             0.1 * (uniform() - 0.5);
        data << x << ' ' << y << ' ' << value << '\n';
    }
    return data.str();
}

}  // namespace kestro::engine::testing
