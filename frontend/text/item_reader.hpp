#pragma once
// Reading a text file item by item, as the forms program's input statement
// does: items are separated by commas and line ends, a number also ends at a
// blank, and a record of n values takes the next n items, across line ends
// when a line holds fewer. Lines without an item are passed over.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kestro::frontend {

class ItemReader {
public:
    explicit ItemReader(std::istream& in) : m_in(in) {}

    // The next item as a number (its leading number; 0 for an empty item or
    // one that is not a number); nothing at the end of the input.
    std::optional<double> number();
    // The next item as a text: between double quotes when it starts with one,
    // else up to the next comma or line end, trailing blanks removed.
    std::optional<std::string> text();
    // The next `count` items as numbers; nothing when the input ends first.
    std::optional<std::vector<double>> record(std::size_t count);

private:
    bool findItem();
    void skipBlanks();
    void skipSeparator();
    char current() const { return m_line[m_position]; }
    bool atLineEnd() const { return m_position >= m_line.size(); }

    std::istream& m_in;
    std::string m_line;
    std::size_t m_position = 0;
    bool m_haveLine = false;
};

}  // namespace kestro::frontend
