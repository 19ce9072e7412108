#pragma once
// Reading a text file item by item, as the forms program's input statement
// does: items are separated by commas and line ends, a number also ends at a
// blank, and a record of n values takes the next n items, across line ends
// when a line holds fewer. Lines without an item are passed over. A line is
// read only up to the programs' own limit (numeric::kLongestLine): a file
// that is no text of lines stops the reading instead of filling the memory.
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

    // The next item as a number, and whether the whole item reads as one
    // (a word or an empty item gives 0 and false); nothing at the end.
    struct CheckedNumber {
        double value = 0;
        bool wellFormed = false;
    };
    std::optional<CheckedNumber> checkedNumber();
    // Passes over the rest of the current line, or the next line when none
    // has been started (a header line).
    void skipLine();
    // The line the last item came from, counting from 1.
    std::size_t lineNumber() const { return m_lineNumber; }

    // Why the items ended before the end of the input, naming the line:
    // "line 3 is longer than 1048576 characters" (numeric::lineFaultText).
    // Empty while the input reads.
    const std::string& fault() const { return m_fault; }

private:
    bool nextLine(std::string& line);
    bool findItem();
    void skipBlanks();
    void skipSeparator();
    char current() const { return m_line[m_position]; }
    bool atLineEnd() const { return m_position >= m_line.size(); }

    std::istream& m_in;
    std::string m_line;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
    bool m_haveLine = false;
    std::string m_fault;
};

}  // namespace kestro::frontend
