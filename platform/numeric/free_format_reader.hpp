#pragma once
// List-directed ("free-format") reading of text files, as every program of
// Kestro reads its inputs: numbers separated by blanks, commas, tabs or line
// ends, "." as decimal mark, texts optionally between apostrophes or quotes.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

#include "platform/numeric/bounded_line.hpp"

namespace kestro::numeric {

enum class ReadStatus {
    Ok,           // the record was read completely
    Error,        // text that is not a value of the wanted kind; the rest of that line was skipped
    EndOfFile,    // the file ended before the record was complete (a partial record does not count)
    LineTooLong,  // a line goes on past kLongestLine characters: the input is not a text of lines
    ReadFailed,   // the input could not be read (an I/O error, a folder, no memory)
};

// True for the two faults after which the reader gives nothing more (every
// later read returns the same status, until rewind): the caller stops and
// tells the user faultText().
inline bool isReadFault(ReadStatus status) {
    return status == ReadStatus::LineTooLong || status == ReadStatus::ReadFailed;
}

// What a read does with a number that no 64-bit real holds or that is not a
// number at all: "inf", "infinity", "nan" (any case, optionally signed) or one
// whose exponent is too large for 64 bits.
enum class NonFinite {
    NotANumber,  // such a text is not a number (a read Error), as for every setting
    Read,        // read as an infinity or NaN, for the caller to judge and name
};

// How an unquoted text value ends.
enum class TextEnd {
    BlankCommaOrSlash,  // the classic rule: a blank, a comma or a slash ends it
    BlankOrComma,       // file names on Linux: a slash belongs to the name
};

// Reads records one after another. Each read starts at the beginning of the
// next line; after a read, the rest of the last line it used is skipped.
// Blanks, tabs and commas separate values (several in a row count as one);
// the carriage return of a CR LF line end is ignored. A line holding nothing
// but separators counts as empty.
class FreeFormatReader {
public:
    // Reads from a stream owned by the caller.
    explicit FreeFormatReader(std::istream& in);
    // Opens a file; isOpen() tells whether that worked.
    explicit FreeFormatReader(const std::string& path);
    ~FreeFormatReader();
    FreeFormatReader(const FreeFormatReader&) = delete;
    FreeFormatReader& operator=(const FreeFormatReader&) = delete;

    bool isOpen() const;

    // Reads values.size() 64-bit reals, continuing onto following lines when a
    // line holds fewer; empty lines are skipped. A slash ends the record early:
    // the values it did not reach keep what they held (the previous record's).
    // On Error or EndOfFile the values read before the fault are already stored.
    ReadStatus readReals(std::span<double> values, NonFinite nonFinite = NonFinite::NotANumber);

    // As readReals, for optionally signed whole numbers that fit in 32 bits
    // ("3.0" and "3.5" are errors).
    ReadStatus readIntegers(std::span<std::int32_t> values);

    // Reads one text value: quoted ('...' or "...", a doubled delimiter stands
    // for one; a text not closed ends with its line) or unquoted, ended as
    // `end` says. Empty lines are skipped. A slash where the text would start
    // (with TextEnd::BlankCommaOrSlash) leaves `value` as it was.
    ReadStatus readText(std::string& value, TextEnd end = TextEnd::BlankCommaOrSlash);

    // The next line as it stands (without its line end), also when empty.
    ReadStatus readLine(std::string& line);

    // Back to the start of the file (or of the stream, where it can seek).
    void rewind();

    // 1-based number of the last line a read used (0 before any read); after
    // a fault, the line that caused it.
    long lineNumber() const;

    // After LineTooLong or ReadFailed: the fault in words, naming the line,
    // e.g. "line 3 is longer than 1048576 characters". Empty otherwise.
    std::string faultText() const;

    struct State;  // the open input and the current line (defined in the implementation)
private:
    std::unique_ptr<State> m_state;
};

// Parses one whole token as a number the way the reader does: optional sign,
// digits with an optional ".", an optional exponent (E, e, D or d). "nan",
// "inf", hexadecimal and "3abc" are not numbers. Independent of the locale.
bool parseReal(std::string_view token, double& value);
// As parseReal, but also takes "inf", "infinity" and "nan" (any case,
// optionally signed) and gives an infinity for an exponent too large for 64 bits.
bool parseRealOrNonFinite(std::string_view token, double& value);
// An optionally signed whole number that fits in 32 bits.
bool parseInteger(std::string_view token, long long& value);

}  // namespace kestro::numeric
