// A symbolic link at an output's name is followed only where the system's
// protected-symlinks rule would follow it: in a sticky folder every user may
// write (such as /tmp), only the user's own links and those of the folder's
// owner, whether the link stands at the name or among its folders. Another
// user's link there is refused by name and the file it points at keeps its bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/output_target.hpp"
#include "platform/files/regular_input.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/shared_folder.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using SharedFolderLinks = testing::FilesFolder;
using testing::fileBytes;

TEST_F(SharedFolderLinks, FollowedOnlyWhereTheProtectedSymlinksRuleAllows) {
    if (!testing::isSuperuser()) GTEST_SKIP() << "handing a link to another user needs the superuser";
    struct Case {
        testing::LinkSetting setting;
        bool followed;
    };
    std::vector<Case> cases = {{testing::foreignLinkSetting(), false},
                               // Sticky, but only its owner may write there.
                               {{testing::kNobody, ::geteuid(),
                                 fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                     fs::perms::sticky_bit},
                                true}};
    for (const testing::LinkSetting& setting : testing::followedLinkSettings()) cases.push_back({setting, true});
    write("target.txt", "earlier\n");
    int number = 0;
    for (const Case& c : cases) {
        const fs::path link = path() / ("folder" + std::to_string(++number)) / "kriged.txt";
        SCOPED_TRACE(testing::linkSettingText(c.setting));
        ASSERT_TRUE(testing::plantLink(path() / "target.txt", link, c.setting));
        const OutputTarget target = inspectOutputTarget(link);
        EXPECT_EQ(target.kind, c.followed ? TargetKind::RegularFile : TargetKind::ForeignLink);
        EXPECT_EQ(target.path, c.followed ? path() / "target.txt" : link);
        {
            ReplacingFile file(link);
            EXPECT_EQ(file.isOpen(), c.followed);
            file.write("new\n");
            EXPECT_EQ(file.commit(), c.followed);
        }
        EXPECT_EQ(fileBytes("target.txt"), c.followed ? "new\n" : "earlier\n");
        EXPECT_TRUE(testing::isSymlink(link));
        write("target.txt", "earlier\n");
    }
}

// Every link on the way counts: the user's own link that leads to another
// user's link in a shared folder ends there.
TEST_F(SharedFolderLinks, AnotherUsersLinkFurtherOnTheWayIsRefusedToo) {
    if (!testing::isSuperuser()) GTEST_SKIP() << "handing a link to another user needs the superuser";
    write("target.txt", "earlier\n");
    ASSERT_TRUE(testing::plantLink(path() / "target.txt", path() / "shared/planted", testing::foreignLinkSetting()));
    fs::create_symlink("shared/planted", "report.txt");
    const OutputTarget target = inspectOutputTarget("report.txt");
    EXPECT_EQ(target.kind, TargetKind::ForeignLink);
    EXPECT_EQ(target.path, "shared/planted");
    EXPECT_FALSE(isWritableTarget(target.kind));
    ReplacingFile file("report.txt");
    EXPECT_EQ(file.status(), ReplacingFile::Status::Refused);
    EXPECT_EQ(fileBytes("target.txt"), "earlier\n");
}

// The same rule for the links among the folders of a name: another user's
// link in a shared folder is refused wherever it stands on the way, directly
// or reached through the user's own link, and named; where the rule follows
// it, the name is resolved through it. A file that must be read as a file
// meets the same rule.
TEST_F(SharedFolderLinks, AnotherUsersLinkAmongTheFoldersIsRefusedToo) {
    if (!testing::isSuperuser()) GTEST_SKIP() << "handing a link to another user needs the superuser";
    fs::create_directories("victim/sub");
    write("victim/sub/report.txt", "earlier\n");
    struct Case {
        const char* name;
        testing::LinkSetting setting;
        bool followed;
    };
    std::vector<Case> cases = {{"shared/out/sub/report.txt", testing::foreignLinkSetting(), false},
                               {"own/sub/report.txt", testing::foreignLinkSetting(), false},
                               {"shared/out/../out/sub/report.txt", testing::foreignLinkSetting(), false}};
    for (const testing::LinkSetting& setting : testing::followedLinkSettings())
        cases.push_back({"shared/out/sub/report.txt", setting, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + testing::linkSettingText(c.setting));
        fs::remove_all("shared");
        fs::remove("own");
        ASSERT_TRUE(testing::plantLink(path() / "victim", path() / "shared/out", c.setting));
        fs::create_symlink("shared/out", "own");
        const OutputTarget target = inspectOutputTarget(c.name);
        if (c.followed) {
            EXPECT_EQ(target.kind, TargetKind::RegularFile);
            EXPECT_EQ(target.path, path() / "victim/sub/report.txt");
        } else {
            EXPECT_EQ(target.kind, TargetKind::ForeignLink);
            EXPECT_EQ(target.path, "shared/out");
            EXPECT_TRUE(target.linkIsAFolder);
        }
        {
            ReplacingFile file(c.name);
            EXPECT_EQ(file.isOpen(), c.followed);
            file.write("new\n");
            EXPECT_EQ(file.commit(), c.followed);
            RegularInput input(c.name);
            EXPECT_EQ(input.status(), c.followed ? RegularInput::Status::Opened : RegularInput::Status::Refused);
        }
        EXPECT_EQ(fileBytes("victim/sub/report.txt"), c.followed ? "new\n" : "earlier\n");
        write("victim/sub/report.txt", "earlier\n");
    }
}

}  // namespace
}  // namespace kestro::files
