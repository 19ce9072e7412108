#pragma once
// Copies a text file without its comment lines and blank lines.
#include <fstream>
#include <iosfwd>

namespace kestro::engine {

// Copies the lines of `IN` to `OUT`, dropping every line whose first
// character is ';', '!' or '*' and every blank line, keeping at most the
// first 99 characters of a line without its trailing blanks. At the end of
// `IN` it closes `IN` and rewinds `OUT` for reading. False when a write failed.
bool STRIP_COMMENTS(std::ifstream& IN, std::iostream& OUT);

}  // namespace kestro::engine
