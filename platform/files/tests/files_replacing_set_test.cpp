// The files of one run put in place as a set: all of them, or, when any
// cannot be written or put in place, none, the earlier files back under
// their names and nothing of ours left beside them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using ReplacingSet = testing::FilesFolder;
using Files = std::map<std::string, std::string>;

// The temporary file a replacement of `name` is being written to.
fs::path temporaryOf(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("." + name + ".part", 0) == 0) return entry.path();
    return {};
}

TEST_F(ReplacingSet, EveryFileIsPutInPlaceTogether) {
    write("report.txt", "earlier report\n");
    write("kriged.txt", "earlier output\n");
    fs::create_hard_link("kriged.txt", "other-name.txt");
    ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
    ReplacingFile output("kriged.txt");
    ReplacingFile summary("out.kov");
    report.write("new report\n");
    output.write("new output\n");
    summary.write("new summary\n");
    // A report's lines reach its temporary file as they are written.
    EXPECT_EQ(testing::fileBytes(temporaryOf("report.txt")), "new report\n");
    ReplacingFile* const set[] = {&output, &summary, &report};
    const SetCommit commit = commitTogether(set);
    EXPECT_TRUE(commit.committed());
    EXPECT_EQ(commit.leftovers, std::vector<fs::path>{});
    // The other link keeps the earlier file; no file is kept aside.
    EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"kriged.txt", "new output\n"},
                                                         {"other-name.txt", "earlier output\n"},
                                                         {"out.kov", "new summary\n"},
                                                         {"report.txt", "new report\n"}}));
}

TEST_F(ReplacingSet, AFileThatCannotBePutInPlaceLeavesTheEarlierSet) {
    const Files earlier = {{"out.kov", "earlier summary\n"}, {"parameter.txt", "earlier parameters\n"},
                           {"report.txt", "earlier report\n"}};
    struct Case {
        const char* name;
        std::function<void()> fault;  // done after the writes, before the commit
        int failedFile;               // the index of the file that fails
        int errorNumber;
    };
    const Case cases[] = {
        // Its temporary file gone: the rename fails after the parameter file is in place.
        {"a rename that fails", [] { fs::remove(temporaryOf("out.kov")); }, 1, ENOENT},
        // Found out before any file is touched.
        {"a folder put at a name", [] { fs::create_directory("kriged.txt"); }, 2, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, bytes] : earlier) write(name, bytes);
        {
            ReplacingFile parameters("parameter.txt");
            ReplacingFile summary("out.kov");
            ReplacingFile output("kriged.txt");
            ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
            for (ReplacingFile* file : {&parameters, &summary, &output, &report}) file->write("new\n");
            c.fault();
            ReplacingFile* const set[] = {&parameters, &summary, &output, &report};
            const SetCommit commit = commitTogether(set);
            EXPECT_EQ(commit.failed, set[c.failedFile]);
            EXPECT_EQ(commit.failed->errorNumber(), c.errorNumber);
            EXPECT_EQ(commit.leftovers, std::vector<fs::path>{});
            // The others stay open: the report takes its last line and goes in place alone.
            report.write("stopped\n");
            EXPECT_TRUE(report.commit());
        }
        Files now = testing::regularFilesBelow(path());
        EXPECT_EQ(now.at("report.txt"), "new\nstopped\n");
        now.erase("report.txt");
        Files earlierOthers = earlier;
        earlierOthers.erase("report.txt");
        EXPECT_EQ(now, earlierOthers);
        std::error_code ignored;
        fs::remove("kriged.txt", ignored);
    }
}

}  // namespace
}  // namespace kestro::files
