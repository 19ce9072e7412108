/*
 * Turns lines of text into numbers and texts, one record per call, with each call starting on a
 * fresh line. The typed reads share findValue, which skips separators and pulls in further lines
 * through State::nextLine; the token found is then cut out and parsed or copied. State holds the
 * current line, the line count and the first fault, which blocks further reading until rewind
 * clears it. A stream passed in stays with its caller, while a path opens a stream that State
 * owns.
 */
#include "platform/numeric/free_format_reader.hpp"

#include <fstream>
#include <string>

#include "platform/numeric/free_format_scan.hpp"

namespace kestro::numeric {

struct FreeFormatReader::State {
    std::ifstream file;
    std::istream* in = nullptr;
    std::string line;  // reused for every line, so reading allocates only for long lines
    long lineNumber = 0;
    ReadStatus fault = ReadStatus::Ok;  // LineTooLong or ReadFailed once met
    std::string failure;                // the system's reason for ReadFailed

    // Loads the next line; false at the end of the input or on a fault.
    bool nextLine() {
        if (in == nullptr || fault != ReadStatus::Ok) return false;
        const BoundedLine read = readBoundedLine(*in, line);
        if (read.result == LineRead::End) return false;
        // Counted before the fault checks, so that lineNumber() and faultText() name the line that
        // failed.
        ++lineNumber;
        if (read.result == LineRead::TooLong) {
            fault = ReadStatus::LineTooLong;
            return false;
        }
        if (read.result == LineRead::Failed) {
            fault = ReadStatus::ReadFailed;
            failure = read.reason;
            return false;
        }
        // Files are opened in binary mode, so the carriage return is still there and would
        // otherwise become part of the last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    // What a read reports when no next line came.
    ReadStatus noLine() const { return fault != ReadStatus::Ok ? fault : ReadStatus::EndOfFile; }
};

namespace {

// Finds the next value on the current line, loading following lines when the
// current one is used up. False at the end of the input.
bool findValue(FreeFormatReader::State& state, std::size_t& position, bool& haveLine) {
    // The caller keeps `position` and `haveLine` between calls, so the next search goes on in the
    // middle of the line. Starting with `haveLine` false is what makes a new record begin on a new
    // line.
    for (;;) {
        if (!haveLine) {
            if (!state.nextLine()) return false;
            haveLine = true;
            position = 0;
        }
        const std::string& line = state.line;
        while (position < line.size() && detail::isValueSeparator(line[position])) ++position;
        if (position < line.size()) return true;
        haveLine = false;
    }
}

// Values go straight into their targets, so those before a fault stay stored. With three values
// wanted and the lines "1 2" and "3 4", 1 and 2 come from the first line and 3 from the second;
// the 4 is dropped, because the next call loads a new line.
template <typename Value, typename Parse>
ReadStatus readNumbers(FreeFormatReader::State& state, std::span<Value> values, Parse parse) {
    // A record of no values still uses up one line, even an empty one, which findValue would have
    // skipped.
    if (values.empty()) return state.nextLine() ? ReadStatus::Ok : state.noLine();
    std::size_t position = 0;
    bool haveLine = false;
    for (Value& target : values) {
        if (!findValue(state, position, haveLine)) return state.noLine();
        const std::string& line = state.line;
        // A slash is no separator, so findValue stops on it. In "5/ 7" the first token ends before
        // the slash and stores 5; the second value then meets the slash and ends the record.
        if (line[position] == '/') return ReadStatus::Ok;  // the rest keep their values
        const std::size_t start = position;
        while (position < line.size() && !detail::isValueSeparator(line[position]) && line[position] != '/') {
            ++position;
        }
        if (!parse(std::string_view(line).substr(start, position - start), target)) return ReadStatus::Error;
    }
    return ReadStatus::Ok;
}

}  // namespace

FreeFormatReader::FreeFormatReader(std::istream& in) : m_state(std::make_unique<State>()) { m_state->in = &in; }

FreeFormatReader::FreeFormatReader(const std::string& path) : m_state(std::make_unique<State>()) {
    m_state->file.open(path, std::ios::in | std::ios::binary);
    // If the open failed, `in` stays null and reads report EndOfFile, so only isOpen() tells a
    // missing file from an empty one.
    if (m_state->file.is_open()) m_state->in = &m_state->file;
}

FreeFormatReader::~FreeFormatReader() = default;

bool FreeFormatReader::isOpen() const { return m_state->in != nullptr; }

ReadStatus FreeFormatReader::readReals(std::span<double> values, NonFinite nonFinite) {
    if (nonFinite == NonFinite::Read) {
        return readNumbers(*m_state, values, [](std::string_view token, double& target) {
            return parseRealOrNonFinite(token, target);
        });
    }
    return readNumbers(*m_state, values, [](std::string_view token, double& target) {
        return parseReal(token, target);
    });
}

ReadStatus FreeFormatReader::readIntegers(std::span<std::int32_t> values) {
    return readNumbers(*m_state, values, [](std::string_view token, std::int32_t& target) {
        long long value = 0;
        if (!parseInteger(token, value)) return false;
        // The cast loses nothing as long as parseInteger accepts only numbers that fit in 32 bits.
        target = static_cast<std::int32_t>(value);
        return true;
    });
}

ReadStatus FreeFormatReader::readText(std::string& value, TextEnd end) {
    std::size_t position = 0;
    bool haveLine = false;
    if (!findValue(*m_state, position, haveLine)) return m_state->noLine();
    // Taken after findValue, which may have replaced the line.
    const std::string_view line = m_state->line;
    const char first = line[position];
    if (first == '\'' || first == '"') {
        value.clear();
        // readQuoted appends, hence the clear above. Its result is not used: a text that is not
        // closed counts as read, up to the end of its line.
        detail::readQuoted(line, position, value);
        return ReadStatus::Ok;
    }
    // "dir/a.txt" gives "dir" when a slash ends the text and the whole name when it does not.
    const bool slashEnds = end == TextEnd::BlankCommaOrSlash;
    if (first == '/' && slashEnds) return ReadStatus::Ok;
    const std::size_t start = position;
    while (position < line.size() && !detail::isValueSeparator(line[position]) &&
           !(slashEnds && line[position] == '/')) {
        ++position;
    }
    value.assign(line.substr(start, position - start));
    return ReadStatus::Ok;
}

ReadStatus FreeFormatReader::readLine(std::string& line) {
    if (!m_state->nextLine()) return m_state->noLine();
    line = m_state->line;
    return ReadStatus::Ok;
}

void FreeFormatReader::rewind() {
    if (m_state->in == nullptr) return;
    // Must come before seekg, which does nothing on a stream whose fail bit is still set from
    // reaching the end.
    m_state->in->clear();
    m_state->in->seekg(0);
    m_state->lineNumber = 0;
    m_state->fault = ReadStatus::Ok;
    m_state->failure.clear();
}

long FreeFormatReader::lineNumber() const { return m_state->lineNumber; }

std::string FreeFormatReader::faultText() const {
    switch (m_state->fault) {
    case ReadStatus::LineTooLong: return lineFaultText(m_state->lineNumber, {LineRead::TooLong, {}});
    case ReadStatus::ReadFailed: return lineFaultText(m_state->lineNumber, {LineRead::Failed, m_state->failure});
    default: return {};
    }
}

}  // namespace kestro::numeric
