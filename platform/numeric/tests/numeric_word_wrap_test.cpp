// Plain words wrapped to the width of a text window.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/numeric/word_wrap.hpp"

namespace kestro::numeric {
namespace {

TEST(NumericWordWrap, WordsFillEachLineUpToTheWidth) {
    // The width leaves out the indent: "aaa bbb" needs 3 + 1 + 3 = 7 columns and fits a width of
    // 7, though the finished line has 9 characters.
    const struct {
        const char* name;
        const char* paragraph;
        const char* indent;
        std::size_t width;
        std::string lines;
    } cases[] = {
        {"no word", "  \n ", "  ", 10, ""},
        {"words that fill the width exactly", "aaa bbb", "  ", 7, "  aaa bbb\n"},
        {"one column short", "aaa bbb", "  ", 6, "  aaa\n  bbb\n"},
        {"a word longer than the width on a line of its own", "a verylongword b c", " ", 5,
         " a\n verylongword\n b c\n"},
        {"runs of blanks and line ends are one break", "a   b\nc\r\n d", "", 80, "a b c d\n"},
    };
    // In the long word's case, "b" cannot join the 12 characters before it at width 5, so it opens
    // a new line that "c" still fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrappedWords(c.paragraph, c.indent, c.width), c.lines);
    }
}

}  // namespace
}  // namespace kestro::numeric
