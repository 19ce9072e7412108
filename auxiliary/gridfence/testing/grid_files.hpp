#pragma once
// Helpers shared by the grid generator's tests: a grid file read back with
// the C library (not the program's reader), and a boundary to read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestro::gridfence::testing {

using Node = std::pair<double, double>;

// Every line of a grid file as two numbers; a line that is not exactly two
// numbers makes the result empty and sets `wellFormed` false.
inline std::vector<Node> parseGrid(const std::string& text, bool& wellFormed) {
    std::vector<Node> nodes;
    wellFormed = true;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const char* cursor = line.c_str();
        char* end = nullptr;
        const double x = std::strtod(cursor, &end);
        if (end == cursor) { wellFormed = false; return {}; }
        cursor = end;
        const double y = std::strtod(cursor, &end);
        if (end == cursor) { wellFormed = false; return {}; }
        for (cursor = end; *cursor == ' '; ++cursor) {}
        if (*cursor != '\0') { wellFormed = false; return {}; }
        nodes.emplace_back(x, y);
    }
    return nodes;
}

// A boundary file of `count` vertices on a circle, one "x y" per line.
inline std::string circleBoundary(int count) {
    std::ostringstream text;
    text.precision(17);
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / count;
        text << 50.0 + 40.0 * std::cos(angle) << ' ' << 50.0 + 40.0 * std::sin(angle) << '\n';
    }
    return text.str();
}

}  // namespace kestro::gridfence::testing
