// The line writer's print zones, and files written whole with CR LF.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/print_line.hpp"

using namespace kestro::frontend;

namespace {

TEST(PrintLine, ItemsFollowDirectlyOrStartAtTheNextZone) {
    EXPECT_EQ(PrintLine().text("numcol=").number(3).str(), "numcol= 3 ");
    EXPECT_EQ(PrintLine().text("title= '").text("a").text("'").str(), "title= 'a'");
    // Zones start at columns 1, 15, 29, ...
    EXPECT_EQ(PrintLine().number(100).nextZone().number(30).nextZone().number(-2.5).str(),
              " 100 " + std::string(9, ' ') + " 30 " + std::string(10, ' ') + "-2.5 ");
    EXPECT_EQ(PrintLine().text("data.txt").nextZone().text("x").str(), "data.txt      x");
    // An item that fills its zone is followed by an empty one.
    EXPECT_EQ(PrintLine().text("12345678901234").nextZone().text("x").str(),
              "12345678901234" + std::string(14, ' ') + "x");
    // A comma before the first item leaves the first zone empty.
    EXPECT_EQ(PrintLine().nextZone().text("x").str(), std::string(14, ' ') + "x");
}

class LineFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("kestro_line_file_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
};

TEST_F(LineFileTest, WritesEachLineWithCarriageReturnAndLineFeed) {
    const auto path = folder / "out.txt";
    EXPECT_FALSE(writeLineFile(path, {"$kcf", "", "$end"}));
    EXPECT_EQ(read(path), "$kcf\r\n\r\n$end\r\n");
    // Replaced, not appended to.
    EXPECT_FALSE(writeLineFile(path, {"x"}));
    EXPECT_EQ(read(path), "x\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(LineFileTest, AFailedWriteNamesTheFileAndKeepsTheEarlierOne) {
    const auto path = folder / "kept.txt";
    ASSERT_FALSE(writeLineFile(path, {"earlier"}));
    if (geteuid() != 0) {
        // A folder we may not write to.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const auto error = writeLineFile(path, {"later"});
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(path.string()), std::string::npos);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    // A folder that does not exist fails for everyone, root included.
    const auto missing = folder / "no such folder" / "x.txt";
    const auto error = writeLineFile(missing, {"later"});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(missing.string()), std::string::npos);
    EXPECT_EQ(read(path), "earlier\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(LineFileTest, AFolderInTheWayIsNotReplaced) {
    const auto path = folder / "control.txt";
    std::filesystem::create_directories(path / "inside");
    const auto error = writeLineFile(path, {"x"});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(path.string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    // No partial file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
