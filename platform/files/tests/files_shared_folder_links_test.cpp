// A symbolic link at an output's name is followed only where the system's
// protected-symlinks rule would follow it: in a sticky folder every user may
// write (such as /tmp), only the user's own links and those of the folder's
// owner. Another user's link there is refused by name and the file it points
// at keeps its bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/output_target.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/shared_folder.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using SharedFolderLinks = testing::FilesFolder;
using testing::fileBytes;

TEST_F(SharedFolderLinks, FollowedOnlyWhereTheProtectedSymlinksRuleAllows) {
    const uid_t user = ::geteuid();
    const uid_t other = testing::kNobody;
    struct Case {
        const char* name;
        uid_t folderOwner;
        fs::perms folderMode;  // with the sticky bit as fs::perms::sticky_bit
        uid_t linkOwner;
        bool followed;
    };
    constexpr fs::perms kShared = fs::perms::all | fs::perms::sticky_bit;
    const Case cases[] = {
        {"the user's own link in a shared folder", user, kShared, user, true},
        {"another user's link in a shared folder", user, kShared, other, false},
        {"the shared folder's owner's link", other, kShared, other, true},
        {"another user's link in a folder without the sticky bit", user, fs::perms::all, other, true},
        {"another user's link in a sticky folder only its owner writes",
         user, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec | fs::perms::sticky_bit,
         other, true},
    };
    write("target.txt", "earlier\n");
    std::vector<std::string> skipped;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.folderOwner != user || c.linkOwner != user) && !testing::isSuperuser()) {
            skipped.push_back(c.name);
            continue;
        }
        const fs::path folder = path() / ("folder" + std::to_string(++number));
        ASSERT_TRUE(testing::makeSharedFolder(folder, c.folderOwner));
        fs::permissions(folder, c.folderMode);
        const fs::path link = folder / "kriged.txt";
        ASSERT_TRUE(testing::makeLinkOwnedBy(path() / "target.txt", link, c.linkOwner));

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
    if (!skipped.empty()) GTEST_SKIP() << skipped.size() << " cases need the superuser to hand a link to another user";
}

// Every link on the way counts: the user's own link that leads to another
// user's link in a shared folder ends there.
TEST_F(SharedFolderLinks, AnotherUsersLinkFurtherOnTheWayIsRefusedToo) {
    if (!testing::isSuperuser()) GTEST_SKIP() << "handing a link to another user needs the superuser";
    write("target.txt", "earlier\n");
    ASSERT_TRUE(testing::makeSharedFolder(path() / "shared"));
    ASSERT_TRUE(testing::makeLinkOwnedBy(path() / "target.txt", path() / "shared/planted", testing::kNobody));
    fs::create_symlink("shared/planted", "report.txt");
    const OutputTarget target = inspectOutputTarget("report.txt");
    EXPECT_EQ(target.kind, TargetKind::ForeignLink);
    EXPECT_EQ(target.path, "shared/planted");
    EXPECT_FALSE(isWritableTarget(target.kind));
    ReplacingFile file("report.txt");
    EXPECT_EQ(file.status(), ReplacingFile::Status::Refused);
    EXPECT_EQ(fileBytes("target.txt"), "earlier\n");
}

}  // namespace
}  // namespace kestro::files
