/*
 * Reads kriged records one at a time from a file whose header is skipped on opening. A failure in
 * the constructor or in next() is kept in m_failure, and from then on next() returns nothing.
 * Callers therefore check failure() after the last record to tell a clean end from a broken file.
 */
#include "frontend/results/output/kriged_output.hpp"

#include <array>

#include "frontend/common/text/input_files.hpp"

namespace kestro::frontend {

namespace {

constexpr std::size_t kRecordItems = 5;

}  // namespace

KrigedOutputReader::KrigedOutputReader(const std::filesystem::path& file)
    : m_path(file), m_items(m_file) {
    if (const std::optional<std::string_view> what = notAFile(file)) {
        m_failure = notAFileFailure(file, *what);
        return;
    }
    m_file.open(file, std::ios::binary);
    if (!m_file) {
        m_failure = cannotOpen(file);
        return;
    }
    m_items.skipLine();
}

std::optional<KrigedRecord> KrigedOutputReader::next() {
    if (m_failure) return std::nullopt;
    std::array<double, kRecordItems> values{};
    for (std::size_t i = 0; i < kRecordItems; ++i) {
        const std::optional<ItemReader::CheckedNumber> item = m_items.checkedNumber();
        if (!item) {
            // A reading fault comes first. Otherwise, running out before the first item is the
            // normal end, while running out after, say, three of five items is a record cut short.
            if (!m_items.fault().empty())
                m_failure = ReadFailure{ReadFault::Unreadable, m_path, m_items.lineNumber(), m_items.fault()};
            else if (i > 0)
                m_failure = ReadFailure{ReadFault::EndOfFile, m_path, m_items.lineNumber(), {}};
            return std::nullopt;
        }
        if (!item->wellFormed) {
            m_failure = ReadFailure{ReadFault::NotANumber, m_path, m_items.lineNumber(), {}};
            return std::nullopt;
        }
        values[i] = item->value;
    }
    return KrigedRecord{values[0], values[1], values[2], values[3], values[4]};
}

}  // namespace kestro::frontend
