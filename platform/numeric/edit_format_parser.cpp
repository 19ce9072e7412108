/*
 * Recursive-descent parser that turns the text of a descriptor list into a tree of items.
 * parseItems reads up to a closing parenthesis and hands each item to parseItem, which calls
 * parseItems again for a nested group. They share one cursor, m_position, which moves only forward
 * and also gives the column in error messages. Once the tree is built, parse works out where later
 * passes over the list begin and whether such a pass can use up a value.
 */
#include <cctype>
#include <string>

#include "platform/numeric/decimal_digits.hpp"
#include "platform/numeric/edit_fields.hpp"
#include "platform/numeric/edit_format_program.hpp"

namespace kestro::numeric {
namespace {

// Repeat counts beyond this are surely typing errors.
constexpr int kMaximumRepeat = 100000;

// Good for one parse, since the cursor is never reset. It keeps only a view, so the descriptor
// text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view descriptors) : m_text(descriptors) {}

    EditFormat::Program parse() {
        skipBlanks();
        if (!consume('(')) fail("the list must start with \"(\"");
        EditFormat::Program program;
        program.items = parseItems();
        skipBlanks();
        if (m_position != m_text.size()) fail("text after the closing \")\"");
        // The last group at the top level wins and nested ones are not considered:
        // (I5,2(F8.2),3(I4,(A))) gives index 2. Without a group the index stays 0.
        for (std::size_t i = 0; i < program.items.size(); ++i) {
            if (program.items[i].kind == FormatItemKind::Group) program.reversionStart = i;
        }
        // Items before the restart index don't count, as later passes skip them: (I5,('x')) can
        // take one value and no more.
        for (std::size_t i = program.reversionStart; i < program.items.size(); ++i) {
            if (takesValues(program.items[i])) program.reversionTakesValues = true;
        }
        return program;
    }

private:
    static bool takesValues(const FormatItem& item) {
        if (item.takesValue()) return true;
        for (const FormatItem& child : item.children) {
            if (takesValues(child)) return true;
        }
        return false;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw FormatError("edit descriptors \"" + std::string(m_text) + "\", column " +
                          std::to_string(m_position + 1) + ": " + what);
    }

    bool atEnd() const { return m_position >= m_text.size(); }
    // The '\0' at the end is no digit, blank or descriptor letter, so callers can test the next
    // character without a bounds check.
    char peek() const { return atEnd() ? '\0' : m_text[m_position]; }
    char peekUpper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(peek()))); }
    bool consume(char wanted) {
        if (peek() != wanted) return false;
        ++m_position;
        return true;
    }
    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++m_position;
    }
    bool atDigit() const { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }

    // Checking the limit after each digit keeps the sum from overflowing, however long the run of
    // digits, and leaves the cursor on the digit that went too far.
    int readNumber(int largest) {
        if (!atDigit()) fail("a number was expected");
        long long number = 0;
        while (atDigit()) {
            number = number * 10 + (peek() - '0');
            if (number > largest) fail("number too large");
            ++m_position;
        }
        return static_cast<int>(number);
    }

    std::vector<FormatItem> parseItems() {
        std::vector<FormatItem> items;
        for (;;) {
            skipBlanks();
            if (atEnd()) fail("a closing \")\" is missing");
            if (consume(')')) return items;
            // Commas are simply skipped, so "I5F8.2", "I5,F8.2" and "I5,,F8.2" all give the same
            // two items.
            if (consume(',')) continue;
            items.push_back(parseItem());
        }
    }

    // Expects the cursor on a character that is neither blank, comma nor closing parenthesis. An
    // optional sign and number are read first, because their meaning depends on the letter that
    // follows: scale factor, blank count or repeat count.
    FormatItem parseItem() {
        FormatItem item;
        const char first = peek();
        if (first == '\'' || first == '"') {
            item.kind = FormatItemKind::Literal;
            item.text = readLiteral(first);
            return item;
        }
        bool haveNumber = false;
        int number = 1;
        bool negative = false;
        if (first == '+' || first == '-') {
            negative = first == '-';
            ++m_position;
            skipBlanks();
            if (!atDigit()) fail("a number was expected after the sign");
        }
        if (atDigit()) {
            number = readNumber(kMaximumRepeat);
            haveNumber = true;
            skipBlanks();
        }
        const char letter = peekUpper();
        // Handled before the sign and zero checks below, since a scale factor may be negative or
        // zero: -1P stores -1, and 0P sets the factor back to 0.
        if (letter == 'P') {
            if (!haveNumber) fail("P needs a scale factor before it");
            ++m_position;
            item.kind = FormatItemKind::Scale;
            item.width = negative ? -number : number;
            return item;
        }
        if (negative || (first == '+')) fail("a sign belongs only to a scale factor");
        // Keeps repeat at 1 or more, which the loop over remaining values in EditFormat::format
        // needs in order to end.
        if (haveNumber && number == 0) fail("a repeat count must be positive");
        item.repeat = number;
        if (letter == 'X') {
            ++m_position;
            item.kind = FormatItemKind::Blanks;
            // The count moves to width, so 5X is one item of five blanks, not five items.
            item.width = number;
            item.repeat = 1;
            return item;
        }
        if (consume('/')) {
            item.kind = FormatItemKind::LineEnd;
            return item;
        }
        if (consume('(')) {
            item.kind = FormatItemKind::Group;
            item.children = parseItems();
            return item;
        }
        parseDescriptor(item, letter);
        return item;
    }

    // The letter has only been peeked at; it is consumed after the switch, so an unknown one is
    // reported at its own column.
    void parseDescriptor(FormatItem& item, char letter) {
        switch (letter) {
            case 'I': item.kind = FormatItemKind::Integer; break;
            case 'F': item.kind = FormatItemKind::Fixed; break;
            case 'E': item.kind = FormatItemKind::Exponent; break;
            case 'G': item.kind = FormatItemKind::General; break;
            case 'A': item.kind = FormatItemKind::Text; break;
            default: fail("an edit descriptor was expected");
        }
        ++m_position;
        skipBlanks();
        if (item.kind == FormatItemKind::Text) {
            // Without a number the width stays -1, which writes the text as stored. A number after
            // A is taken as its width, even across blanks: "A5X" is A5 and then one blank, while
            // "A,5X" is A and then five.
            if (atDigit()) item.width = readWidth();
            return;
        }
        item.width = readWidth();
        skipBlanks();
        if (consume('.')) {
            skipBlanks();
            item.decimals = readNumber(detail::kMaximumDecimals);
        } else if (item.kind != FormatItemKind::Integer) {
            fail("a real descriptor needs w.d");
        }
    }

    int readWidth() {
        const int width = readNumber(detail::kMaximumFieldWidth);
        if (width == 0) fail("a field width must be positive");
        return width;
    }

    std::string readLiteral(char delimiter) {
        ++m_position;
        std::string text;
        for (;;) {
            if (atEnd()) fail("a text is not closed");
            const char next = m_text[m_position++];
            if (next == delimiter) {
                // A doubled delimiter falls through and adds one: 'it''s' gives it's. The other
                // kind of quote is ordinary text here.
                if (!consume(delimiter)) return text;
            }
            text.push_back(next);
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

}  // namespace

EditFormat::Program parseEditFormat(std::string_view descriptors) { return Parser(descriptors).parse(); }

}  // namespace kestro::numeric
