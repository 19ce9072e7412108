#include "engine/core/plots/tick_format.hpp"

#include <array>
#include <cmath>

#include "platform/numeric/edit_format.hpp"

namespace kestro::engine {

namespace {

struct Row {
    float limit;
    const char* format;
};

// Rows after the first apply when |V| is at most their limit; the last row
// that applies wins, so smaller values get more decimals.
constexpr std::array<Row, 8> kFixedRows{{
    {999999.0f, "(f10.0)  "},
    {999.0f, "(f10.1)  "},
    {0.9f, "(f10.2)  "},
    {0.09f, "(f10.3)  "},
    {0.009f, "(f10.4)  "},
    {0.0009f, "(f10.5)  "},
    {9E-5f, "(f10.6)  "},
    {9E-6f, "(e10.4)  "},
}};

}  // namespace

std::string tickFormat(double V) {
    const float v = std::fabs(static_cast<float>(V));
    if (v == 0.0f) return "(f10.1)  ";
    const char* format = "(e10.1)  ";  // above 999999, and what is not a number
    for (const Row& row : kFixedRows)
        if (v <= row.limit) format = row.format;
    return format;
}

std::string tickText(double V) {
    std::string text = numeric::formatRecord(tickFormat(V), {V});
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace kestro::engine
