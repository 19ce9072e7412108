/*
 * Hands out the items of a stream one at a time from a single buffered line. Each item read starts
 * at findItem, which fetches lines until one holds something unread, and leaves m_position past
 * the item and its comma, ready for the next call. Numbers and texts share that position, so calls
 * for them can be mixed, and a fault in nextLine ends them all.
 */
#include "frontend/common/text/item_reader.hpp"

#include "frontend/common/text/number_text.hpp"
#include "platform/numeric/bounded_line.hpp"

namespace kestro::frontend {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void ItemReader::skipBlanks() {
    while (!atLineEnd() && isBlank(current())) ++m_position;
}

// After an item: blanks, then at most one comma.
void ItemReader::skipSeparator() {
    skipBlanks();
    if (!atLineEnd() && current() == ',') ++m_position;
}

// The next line into `line`, without its line end; false at the end of the
// input and after a fault, which stops the reading for good.
bool ItemReader::nextLine(std::string& line) {
    if (!m_fault.empty()) return false;
    const numeric::BoundedLine read = numeric::readBoundedLine(m_in, line);
    if (read.result == numeric::LineRead::End) return false;
    // Counted before the fault check, so that the fault names the line that failed.
    ++m_lineNumber;
    if (read.result != numeric::LineRead::Line) {
        m_fault = numeric::lineFaultText(static_cast<long>(m_lineNumber), read);
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Takes nothing itself: it stops on the item's first character, so text() can call it again after
// checkedNumber() has looked for a quote. A comma counts as something found, which is how an empty
// item is seen.
bool ItemReader::findItem() {
    for (;;) {
        if (m_haveLine) {
            skipBlanks();
            if (!atLineEnd()) return true;
            m_haveLine = false;
        }
        if (!nextLine(m_line)) return false;
        m_position = 0;
        m_haveLine = true;
    }
}

std::optional<double> ItemReader::number() {
    const std::optional<CheckedNumber> item = checkedNumber();
    if (!item) return std::nullopt;
    return item->value;
}

std::optional<ItemReader::CheckedNumber> ItemReader::checkedNumber() {
    if (!findItem()) return std::nullopt;
    if (current() == '"') {
        const std::string quoted = text().value_or("");
        return CheckedNumber{numberOfText(quoted), isNumberText(quoted)};
    }
    const std::size_t start = m_position;
    while (!atLineEnd() && !isBlank(current()) && current() != ',') ++m_position;
    const std::string_view item = std::string_view(m_line).substr(start, m_position - start);
    const CheckedNumber checked{numberOfText(item), isNumberText(item)};
    // Taking the comma here moves past an empty item too: "1,,2" gives 1, 0 and 2, while the comma
    // ending "1," adds no item.
    skipSeparator();
    return checked;
}

void ItemReader::skipLine() {
    if (m_haveLine) {
        // A line stays current after its last item is read, so a call then drops just that used-up
        // line and the following one is still read.
        m_haveLine = false;
        return;
    }
    std::string ignored;
    nextLine(ignored);
}

std::optional<std::string> ItemReader::text() {
    if (!findItem()) return std::nullopt;
    std::string value;
    if (current() == '"') {
        const std::size_t close = m_line.find('"', m_position + 1);
        // Without a closing quote the text runs to the line's end.
        const std::size_t end = close == std::string::npos ? m_line.size() : close;
        value = m_line.substr(m_position + 1, end - m_position - 1);
        m_position = close == std::string::npos ? m_line.size() : close + 1;
        // Anything between the closing quote and the next comma is not part of the item.
        while (!atLineEnd() && current() != ',') ++m_position;
        if (!atLineEnd()) ++m_position;
        return value;
    }
    const std::size_t start = m_position;
    while (!atLineEnd() && current() != ',') ++m_position;
    value = m_line.substr(start, m_position - start);
    const std::size_t last = value.find_last_not_of(" \t");
    value.erase(last == std::string::npos ? 0 : last + 1);
    if (!atLineEnd()) ++m_position;
    return value;
}

std::optional<std::vector<double>> ItemReader::record(std::size_t count) {
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> value = number();
        // Numbers taken before the input ended are dropped, not put back.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

}  // namespace kestro::frontend
