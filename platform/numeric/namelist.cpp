#include "platform/numeric/namelist.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/numeric/bounded_line.hpp"
#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/free_format_scan.hpp"
#include "platform/numeric/input_file.hpp"

namespace kestro::numeric {
namespace {

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(left[i])) != std::toupper(static_cast<unsigned char>(right[i]))) {
            return false;
        }
    }
    return true;
}

bool isNameCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& character : result) character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return result;
}

// Walks the lines of a control file, reporting the first fault it meets.
class NamelistParser {
public:
    NamelistParser(std::string path, std::string_view group, const std::vector<NamelistKey>& keys)
        : m_path(std::move(path)), m_group(group), m_keys(keys) {}

    std::optional<NamelistError> run() {
        // A named pipe is refused before the open, which would wait for a writer.
        if (const InputFile input = inspectInputFile(m_path); input.kind == InputKind::Refused)
            return error(0, "", "this is " + std::string(input.what) + ", not a file");
        m_file.open(m_path, std::ios::in | std::ios::binary);
        if (!m_file) return error(0, "", std::string("the file cannot be opened: ") + std::strerror(errno));
        if (!findGroupStart()) {
            if (auto fault = readFault()) return fault;
            return error(0, "", "no line starts the group \"$" + std::string(m_group) + "\"");
        }
        for (;;) {
            if (!skipSeparators()) {
                if (auto fault = readFault()) return fault;
                return errorHere("", "the file ends before \"$end\" closes the group");
            }
            if (atGroupEnd()) return std::nullopt;
            if (auto fault = readAssignment()) return fault;
        }
    }

private:
    // `line` is 1-based, 0 when the fault belongs to no line.
    NamelistError error(long line, std::string_view offending, std::string message) const {
        return NamelistError{m_path, line, std::string(offending), std::move(message)};
    }
    NamelistError errorHere(std::string_view offending, std::string message) const {
        return error(m_lineNumber, offending, std::move(message));
    }

    // The lines are read one at a time, each at most kLongestLine long, so a
    // file that is no text of lines stops the read instead of filling the memory.
    bool nextLine() {
        if (m_fault != LineRead::Line) return false;
        const BoundedLine read = readBoundedLine(m_file, m_line);
        if (read.result == LineRead::End) return false;
        ++m_lineNumber;
        m_position = 0;
        if (read.result != LineRead::Line) {
            m_fault = read.result;
            m_failure = read.reason;
            m_line.clear();
            return false;
        }
        if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
        if (m_lineNumber == 1) dropByteOrderMark(m_line);
        return true;
    }

    // The fault that ended the reading early, if any.
    std::optional<NamelistError> readFault() const {
        if (m_fault == LineRead::TooLong)
            return error(m_lineNumber, "", "the line is longer than " + std::to_string(kLongestLine) +
                                               " characters; this is not a control file");
        if (m_fault == LineRead::Failed)
            return error(m_lineNumber > 1 ? m_lineNumber : 0, "", "the file cannot be read: " + m_failure);
        return std::nullopt;
    }

    std::string_view currentLine() const { return m_line; }
    bool atLineEnd() const { return m_position >= currentLine().size(); }
    char current() const { return currentLine()[m_position]; }

    // "$name" or "&name" (any case), then the end of the line or a separator.
    bool startsWithMarker(std::string_view name) const {
        const std::string_view rest = currentLine().substr(m_position);
        if (rest.size() < name.size() + 1 || (rest[0] != '$' && rest[0] != '&')) return false;
        if (!equalIgnoringCase(rest.substr(1, name.size()), name)) return false;
        return rest.size() == name.size() + 1 || detail::isValueSeparator(rest[name.size() + 1]);
    }

    bool findGroupStart() {
        while (nextLine()) {
            while (!atLineEnd() && detail::isBlank(current())) ++m_position;
            if (startsWithMarker(m_group)) {
                m_position += m_group.size() + 1;
                return true;
            }
        }
        return false;
    }

    // Moves to the next character that is not a separator; false at the end of the file.
    bool skipSeparators() {
        for (;;) {
            while (!atLineEnd() && detail::isValueSeparator(current())) ++m_position;
            if (!atLineEnd()) return true;
            if (!nextLine()) return false;
        }
    }

    // Moves to the next character that is not a blank, across line ends; false at the end of the file.
    bool skipBlanks() {
        for (;;) {
            while (!atLineEnd() && detail::isBlank(current())) ++m_position;
            if (!atLineEnd()) return true;
            if (!nextLine()) return false;
        }
    }

    bool atGroupEnd() const { return current() == '/' || startsWithMarker("end"); }

    // The characters up to the next separator, for error messages.
    std::string_view tokenHere() const {
        const std::string_view line = currentLine();
        std::size_t end = m_position;
        while (end < line.size() && !detail::isValueSeparator(line[end])) ++end;
        return line.substr(m_position, end - m_position);
    }

    std::optional<NamelistError> readAssignment() {
        const std::string_view line = currentLine();
        if (!std::isalpha(static_cast<unsigned char>(current()))) {
            return errorHere(tokenHere(), "a key name was expected");
        }
        const std::size_t nameStart = m_position;
        while (!atLineEnd() && isNameCharacter(current())) ++m_position;
        const std::string_view name = line.substr(nameStart, m_position - nameStart);
        const NamelistKey* key = findKey(name);
        if (key == nullptr) {
            return errorHere(name, "unknown key \"" + std::string(name) + "\" in group " + upper(m_group));
        }
        const std::string keyName = upper(key->name);
        const std::string keyText(name);  // the line it stands on may be left behind below
        const long keyLine = m_lineNumber;
        // Line ends count as blanks around the equals sign, commas do not.
        if (!skipBlanks() || current() != '=') {
            if (auto fault = readFault()) return fault;
            return error(keyLine, keyText, "\"=\" was expected after key " + keyName);
        }
        ++m_position;
        if (!skipSeparators() || atGroupEnd()) {
            if (auto fault = readFault()) return fault;
            return error(keyLine, keyText, "a value was expected for key " + keyName);
        }
        return std::visit([&](auto target) { return store(target, keyName); }, key->target);
    }

    const NamelistKey* findKey(std::string_view name) const {
        for (const NamelistKey& key : m_keys) {
            if (equalIgnoringCase(key.name, name)) return &key;
        }
        return nullptr;
    }

    // The value token ends at a separator or at a slash that closes an "&group".
    std::string_view takeValueToken() {
        const std::string_view line = currentLine();
        const std::size_t start = m_position;
        while (!atLineEnd() && !detail::isValueSeparator(current()) && current() != '/') ++m_position;
        return line.substr(start, m_position - start);
    }

    std::optional<NamelistError> store(std::int32_t* target, const std::string& keyName) {
        const std::string_view token = takeValueToken();
        long long value = 0;
        if (!parseInteger(token, value)) {
            return errorHere(token, "a whole number (32 bits) was expected for key " + keyName);
        }
        *target = static_cast<std::int32_t>(value);
        return std::nullopt;
    }

    std::optional<NamelistError> store(float* target, const std::string& keyName) {
        const std::string_view token = takeValueToken();
        double value = 0.0;
        if (!parseReal(token, value)) return errorHere(token, "a number was expected for key " + keyName);
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            return errorHere(token, "the number is too large for key " + keyName + " (a 32-bit real)");
        }
        *target = static_cast<float>(value);
        return std::nullopt;
    }

    std::optional<NamelistError> store(const TextSetting& setting, const std::string& keyName) {
        const char delimiter = current();
        if (delimiter != '\'' && delimiter != '"') {
            return errorHere(tokenHere(), "a text between apostrophes or quotation marks was expected for key " +
                                              keyName);
        }
        const std::size_t start = m_position;
        std::string value;
        if (!detail::readQuoted(currentLine(), m_position, value)) {
            return errorHere(currentLine().substr(start), "the text for key " + keyName + " is not closed");
        }
        if (!atLineEnd() && !detail::isValueSeparator(current()) && current() != '/') {
            return errorHere(tokenHere(), "a blank or comma was expected after the text for key " + keyName);
        }
        if (value.size() > setting.length) {
            return errorHere(currentLine().substr(start, m_position - start),
                             "the text for key " + keyName + " is longer than " + std::to_string(setting.length) +
                                 " characters");
        }
        *setting.target = std::move(value);
        return std::nullopt;
    }

    std::string m_path;
    std::string_view m_group;
    const std::vector<NamelistKey>& m_keys;
    std::ifstream m_file;
    std::string m_line;      // the current line, without its line end
    long m_lineNumber = 0;   // 1-based number of the current line
    std::size_t m_position = 0;
    LineRead m_fault = LineRead::Line;  // TooLong or Failed once the reading met one
    std::string m_failure;              // the system's reason for Failed
};

}  // namespace

std::string NamelistError::describe() const {
    std::string text = file;
    if (line > 0) text += ", line " + std::to_string(line);
    if (!offending.empty()) text += ", at \"" + offending + "\"";
    return text + ": " + message;
}

std::vector<NamelistError> readNamelist(const std::string& path, std::string_view group,
                                        const std::vector<NamelistKey>& keys) {
    NamelistParser parser(path, group, keys);
    if (auto fault = parser.run()) return {*fault};
    return {};
}

}  // namespace kestro::numeric
