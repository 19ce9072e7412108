#include "frontend/common/text/print_line.hpp"

#include "frontend/common/text/number_text.hpp"

namespace kestro::frontend {

PrintLine& PrintLine::text(std::string_view value) {
    m_line += value;
    return *this;
}

PrintLine& PrintLine::number(double value) {
    m_line += numberText(value);
    return *this;
}

PrintLine& PrintLine::nextZone() {
    // The next zone begins after the current column, so an item that fills
    // its zone exactly is followed by an empty one.
    const std::size_t nextStart = (m_line.size() / kPrintZoneWidth + 1) * kPrintZoneWidth;
    m_line.append(nextStart - m_line.size(), ' ');
    return *this;
}

}  // namespace kestro::frontend
