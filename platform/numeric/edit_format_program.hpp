#pragma once
// The parsed form of an edit-descriptor list.
#include <string>
#include <string_view>
#include <vector>

#include "platform/numeric/edit_format.hpp"

namespace kestro::numeric {

enum class FormatItemKind {
    Integer,    // Iw, Iw.m
    Fixed,      // Fw.d
    Exponent,   // Ew.d
    General,    // Gw.d
    Text,       // Aw, A
    Literal,    // 'text'
    Blanks,     // nX
    LineEnd,    // /
    Scale,      // kP
    Group,      // n(...)
};

struct FormatItem {
    FormatItemKind kind = FormatItemKind::Literal;
    int repeat = 1;
    int width = -1;     // -1: A without a width; the count for X; the factor for P
    int decimals = -1;  // d of F, E, G; m of Iw.m (-1 when absent)
    std::string text;   // Literal
    std::vector<FormatItem> children;  // Group

    bool takesValue() const {
        return kind == FormatItemKind::Integer || kind == FormatItemKind::Fixed ||
               kind == FormatItemKind::Exponent || kind == FormatItemKind::General ||
               kind == FormatItemKind::Text;
    }
};

struct EditFormat::Program {
    std::vector<FormatItem> items;
    std::size_t reversionStart = 0;  // index of the last top-level group, or 0
    bool reversionTakesValues = false;
};

// Throws FormatError naming the position of the fault.
EditFormat::Program parseEditFormat(std::string_view descriptors);

}  // namespace kestro::numeric
