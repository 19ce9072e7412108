/*
 * Writes one record as text by walking a parsed descriptor list and taking values in turn.
 * EditFormat::format runs the list once from its start; while values remain it ends the line and
 * runs it again from the restart index stored in the program. RecordWriter carries the state
 * across these passes: the next value, the scale factor, the line being built and the lines
 * already ended. A line reaches the record only through endLine, so that must come before
 * takeRecord.
 */
#include "platform/numeric/edit_format.hpp"

#include "platform/numeric/edit_fields.hpp"
#include "platform/numeric/edit_format_program.hpp"

namespace kestro::numeric {
namespace {

// Walks the items for one record, taking values in turn.
class RecordWriter {
public:
    explicit RecordWriter(const std::vector<FormatValue>& values) : m_values(values) {}

    // Runs items[from..]; false when a descriptor needed a value and none was left.
    bool run(const std::vector<FormatItem>& items, std::size_t from) {
        for (std::size_t i = from; i < items.size(); ++i) {
            if (!runItem(items[i])) return false;
        }
        return true;
    }

    bool valuesRemain() const { return m_next < m_values.size(); }

    // Trims before joining, so blanks that end a literal or a text field go as well. A line of
    // blanks only becomes empty but still gets its '\n'.
    void endLine() {
        const std::size_t lastWritten = m_line.find_last_not_of(' ');
        m_line.resize(lastWritten == std::string::npos ? 0 : lastWritten + 1);
        m_record += m_line;
        m_record.push_back('\n');
        m_line.clear();
    }

    std::string takeRecord() { return std::move(m_record); }

private:
    // False travels up through run and the enclosing groups, so nothing after the unmet descriptor
    // is written. With 3I5,'x' and two values, two fields are written and the 'x' is not.
    bool runItem(const FormatItem& item) {
        switch (item.kind) {
            case FormatItemKind::Literal: m_line += item.text; return true;
            case FormatItemKind::Blanks: m_line.append(static_cast<std::size_t>(item.width), ' '); return true;
            case FormatItemKind::Scale: m_scale = item.width; return true;
            case FormatItemKind::LineEnd:
                for (int r = 0; r < item.repeat; ++r) endLine();
                return true;
            case FormatItemKind::Group:
                for (int r = 0; r < item.repeat; ++r) {
                    if (!run(item.children, 0)) return false;
                }
                return true;
            default:
                for (int r = 0; r < item.repeat; ++r) {
                    if (!valuesRemain()) return false;
                    writeValue(item, m_values[m_next++]);
                }
                return true;
        }
    }

    // m_next has already moved past this value, so the messages count values from 1.
    void writeValue(const FormatItem& item, const FormatValue& value) {
        if (item.kind == FormatItemKind::Text) {
            const auto* text = std::get_if<std::string>(&value);
            if (text == nullptr) throw FormatError("value " + std::to_string(m_next) + ": A needs a text");
            detail::appendText(m_line, *text, item.width);
            return;
        }
        if (item.kind == FormatItemKind::Integer) {
            const auto* integer = std::get_if<std::int64_t>(&value);
            if (integer == nullptr) throw FormatError("value " + std::to_string(m_next) + ": I needs an integer");
            detail::appendInteger(m_line, *integer, item.width, item.decimals);
            return;
        }
        double real = 0.0;
        if (const auto* asReal = std::get_if<double>(&value)) {
            real = *asReal;
        } else if (const auto* asInteger = std::get_if<std::int64_t>(&value)) {
            // An integer beyond 2^53 in magnitude may be rounded by this conversion.
            real = static_cast<double>(*asInteger);
        } else {
            throw FormatError("value " + std::to_string(m_next) + ": F, E and G need a number");
        }
        switch (item.kind) {
            case FormatItemKind::Fixed: detail::appendFixed(m_line, real, item.width, item.decimals, m_scale); break;
            case FormatItemKind::Exponent:
                detail::appendExponent(m_line, real, item.width, item.decimals, m_scale);
                break;
            default: detail::appendGeneral(m_line, real, item.width, item.decimals, m_scale); break;
        }
    }

    // Held by reference: the vector must outlive the writer.
    const std::vector<FormatValue>& m_values;
    std::size_t m_next = 0;
    int m_scale = 0;  // a scale factor holds until the record ends
    std::string m_line;
    std::string m_record;
};

}  // namespace

// A malformed list throws here, before any record is written. Copies of the object share the one
// constant program.
EditFormat::EditFormat(std::string_view descriptors)
    : m_program(std::make_shared<const Program>(parseEditFormat(descriptors))) {}

std::string EditFormat::format(const std::vector<FormatValue>& values) const {
    RecordWriter writer(values);
    bool complete = writer.run(m_program->items, 0);
    // Each pass takes at least one value, because reversionTakesValues is checked first and the
    // parser refuses zero repeat counts, so the loop ends. With (I3,2(F6.2)) and five values, the
    // first pass takes three and the second, from the group on, takes two.
    while (complete && writer.valuesRemain()) {
        if (!m_program->reversionTakesValues) {
            throw FormatError("more values than the edit descriptors can take");
        }
        writer.endLine();
        complete = writer.run(m_program->items, m_program->reversionStart);
    }
    // Runs even when nothing was written: "()" without values gives a single '\n'.
    writer.endLine();
    return writer.takeRecord();
}

std::string formatRecord(std::string_view descriptors, const std::vector<FormatValue>& values) {
    return EditFormat(descriptors).format(values);
}

}  // namespace kestro::numeric
