/*
 * Feeds STRIP_COMMENTS one input that mixes comment lines, blank lines, trailing blanks and an
 * overlong line, and compares the whole copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/strip_comments.hpp"
#include "test_files.hpp"

namespace {

using kestro::test::TemporaryFolder;
using kestro::test::writeFile;

TEST(StripComments, DropsCommentAndBlankLinesCutsTrailingBlanksAndLongLines) {
    TemporaryFolder folder;
    const std::string longLine = std::string(98, 'a') + "bc" + std::string(20, 'd');  // 120 characters
    writeFile(folder.file("in.txt"), "; comment\r\n"
                                     "! another\n"
                                     "* and another\n"
                                     "\n"
                                     "    \n"
                                     "  kept ; not a comment here   \n"
                                     "x*y\n" +
                                         longLine + "\n" + "last");
    std::ifstream in(folder.file("in.txt"));
    std::stringstream out;
    EXPECT_TRUE(kestro::engine::STRIP_COMMENTS(in, out));
    EXPECT_FALSE(in.is_open());
    // Leading blanks stay, and a comment sign counts only at the start of a line. The
    // 120-character line is cut to 99, 98 of "a" and the "b", and the last line gains the line end
    // it lacked.
    std::string expected = "  kept ; not a comment here\nx*y\n" + std::string(98, 'a') + "b\nlast\n";
    std::string copied;
    std::getline(out, copied, '\0');  // reads from the start: OUT was rewound
    EXPECT_EQ(copied, expected);
}

}  // namespace
