#pragma once
// A small lag table and the nine fitted blocks that go with it, as pairstat
// writes them, for the tests of the procedures behind the window.
#include <cstdio>
#include <string>

namespace kestro::workbench::testing {

// Four classes; the second has a variance of 0 and the third one just
// below it, as pairstat may write them.
inline const char* const kLagTable =
    " 4\n"
    " 10.0 40.0\n"
    " 0.5 2.0\n"
    " 10.0 0.5 0.25 12\n"
    " 20.0 1.0 0.0 30\n"
    " 30.0 1.5 -1.0E-17 100\n"
    " 40.0 2.0 4.0 48\n";

// Block `code`: the parameters 0.1, 1.9, 15 (then 1.5, or 0.5 and 35), the
// rows of kLagTable with fitted values 0.6, 1.0, 1.3, 2.0 and weights 7, 8, 9, 10.
inline std::string fittedBlock(int code) {
    const int count = code <= 4 ? 3 : code <= 7 ? 4 : 5;
    std::string text = " " + std::to_string(code) + "\n " + std::to_string(count) + "\n";
    text += "     0.10000    \n      1.9000    \n      15.000    \n";
    if (count == 4) text += "      1.5000    \n";
    if (count == 5) text += "     0.50000    \n      35.000    \n";
    text += "    0.50000E-01     -5.9829    \n 4\n";
    text += "     10.000        0.50000        0.60000         7.0000    \n";
    text += "     20.000         1.0000         1.0000         8.0000    \n";
    text += "     30.000         1.5000         1.3000         9.0000    \n";
    text += "     40.000         2.0000         2.0000         10.000    \n";
    return text;
}

inline std::string nineFittedBlocks() {
    std::string text;
    for (int code = 1; code <= 9; ++code) text += fittedBlock(code);
    return text;
}

}  // namespace kestro::workbench::testing
