#pragma once
// The lines and numbers of a program's output text.
#include <sstream>
#include <string>
#include <vector>

namespace kestro::pairstat::testing {

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers of a free-format line.
inline std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream in(line);
    for (double value; in >> value;) numbers.push_back(value);
    return numbers;
}

}  // namespace kestro::pairstat::testing
