/*
 * Builds the error for memory that ran out and groups the digits of counts for messages.
 */
#include "platform/numeric/memory_shortage.hpp"

namespace kestro::numeric {

MemoryShortage::MemoryShortage(std::string_view holding, double bytes, std::string_view advice)
    : m_holding(holding), m_bytes(bytes), m_advice(advice), m_what("cannot hold " + m_holding) {}

std::string groupedCount(std::int64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Groups are counted from the right; the test for "-" keeps -123456 from becoming
        // "-,123,456".
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace kestro::numeric
