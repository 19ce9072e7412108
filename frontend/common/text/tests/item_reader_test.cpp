// Reading files item by item.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/common/text/item_reader.hpp"

using namespace kestro::frontend;

namespace {

std::vector<double> allNumbers(const std::string& text) {
    std::istringstream in(text);
    ItemReader reader(in);
    std::vector<double> values;
    while (auto value = reader.number()) values.push_back(*value);
    return values;
}

TEST(ItemReader, NumbersEndAtCommasBlanksAndLineEnds) {
    struct Case {
        const char* text;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"1 2 3\n", {1, 2, 3}},
        {"1,2,3", {1, 2, 3}},
        {"1 , 2\t,3\r\n4", {1, 2, 3, 4}},
        {"1,,2", {1, 0, 2}},          // an empty item between commas
        {",5", {0, 5}},
        {"\n\n  \n7\n", {7}},          // lines without items are passed over
        {"x 2.5e1 -.5", {0, 25, -0.5}},  // a word counts as 0
        {"\"3\",4", {3, 4}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(allNumbers(c.text), c.values) << c.text;
}

TEST(ItemReader, ARecordTakesItsItemsAcrossLineEnds) {
    std::istringstream in("1 2\n3\n4 5 6\n7\n");
    ItemReader reader(in);
    EXPECT_EQ(reader.record(3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(reader.record(3), (std::vector<double>{4, 5, 6}));
    EXPECT_FALSE(reader.record(3));  // only 7 is left
}

TEST(ItemReader, TextsEndAtCommasOnly) {
    std::istringstream in("first line, second  \n\"quoted, with comma\" , next\nlast");
    ItemReader reader(in);
    EXPECT_EQ(reader.text(), "first line");
    EXPECT_EQ(reader.text(), "second");
    EXPECT_EQ(reader.text(), "quoted, with comma");
    EXPECT_EQ(reader.text(), "next");
    EXPECT_EQ(reader.text(), "last");
    EXPECT_FALSE(reader.text());
}

// A header line passed over; words told apart from numbers, with the line
// each item came from.
TEST(ItemReader, CheckedNumbersSayWhetherTheItemWasANumber) {
    std::istringstream in("No X Y\r\n1 2.5\n\n x,\"7\", ****\n");
    ItemReader reader(in);
    reader.skipLine();
    EXPECT_EQ(reader.lineNumber(), 1u);
    struct Expected {
        double value;
        bool wellFormed;
        std::size_t line;
    };
    const std::vector<Expected> expected = {{1, true, 2}, {2.5, true, 2}, {0, false, 4}, {7, true, 4}, {0, false, 4}};
    for (const Expected& e : expected) {
        const auto item = reader.checkedNumber();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->value, e.value);
        EXPECT_EQ(item->wellFormed, e.wellFormed);
        EXPECT_EQ(reader.lineNumber(), e.line);
    }
    EXPECT_FALSE(reader.checkedNumber());
}

// A text without line ends (a binary file, a device that never ends) stops
// the reading at the programs' limit, naming the line, and nothing after it
// is read; a line just at the limit is an ordinary line.
TEST(ItemReader, ALineLongerThanTheLimitEndsTheItems) {
    const std::string atLimit(1024 * 1024, '5');
    std::istringstream in("1 2\n" + atLimit + "\n3\n" + atLimit + "6\n7\n");
    ItemReader reader(in);
    EXPECT_EQ(reader.record(2), (std::vector<double>{1, 2}));
    EXPECT_TRUE(reader.number());  // the line at the limit
    EXPECT_EQ(reader.number(), 3);
    EXPECT_TRUE(reader.fault().empty());
    EXPECT_FALSE(reader.number());
    EXPECT_FALSE(reader.number());  // 7 stays unread
    EXPECT_EQ(reader.fault(), "line 4 is longer than 1048576 characters");

    // A header line passed over is held to the limit too.
    std::istringstream header(atLimit + "0\n1 2\n");
    ItemReader afterHeader(header);
    afterHeader.skipLine();
    EXPECT_FALSE(afterHeader.number());
    EXPECT_EQ(afterHeader.fault(), "line 1 is longer than 1048576 characters");
}

TEST(ItemReader, SkippingALineDropsWhatIsLeftOfIt) {
    std::istringstream in("1 2 3\n4\n");
    ItemReader reader(in);
    EXPECT_EQ(reader.number(), 1);
    reader.skipLine();
    EXPECT_EQ(reader.number(), 4);
}

}  // namespace
