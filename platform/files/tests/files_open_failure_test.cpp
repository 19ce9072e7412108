// Why a replacement did not open, as a message gives it: what stands at the
// name, or the system's own reason for the failed open, never a guess.
#include <gtest/gtest.h>

#include "platform/files/open_failure.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/files/replacing_stream.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/non_regular_files.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using OpenFailure = testing::FilesFolder;

TEST_F(OpenFailure, TheReasonIsWhatStandsThereOrTheSystemsWord) {
    write("data.txt", "1 2 3\n");
    fs::create_directory("results");
    testing::FifoWithReader fifo("pipe");
    // Without the pipe, its name would be absent and could open as a new file, so the row for it
    // would test something else.
    ASSERT_TRUE(fifo.made());
    struct Case {
        const char* name;
        ReplacingFile::Status status;
        const char* reason;
    };
    // Refused goes with a text about what stands at the name, NotCreated with the system's error
    // text. "data.txt/grid.txt" uses a regular file as a folder, which gives "Not a directory"
    // rather than "No such file or directory".
    const Case cases[] = {
        {"results", ReplacingFile::Status::Refused, "it is a folder, not a file"},
        {"pipe", ReplacingFile::Status::Refused, "it is a named pipe (FIFO), not a file"},
        {"absent/grid.txt", ReplacingFile::Status::NotCreated, "No such file or directory"},
        {"data.txt/grid.txt", ReplacingFile::Status::NotCreated, "Not a directory"},
        {"", ReplacingFile::Status::NotCreated, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplacingFile file(c.name);
        EXPECT_EQ(file.status(), c.status);
        EXPECT_EQ(notOpenedReason(file), c.reason);
        // ReplacingFile takes the name in its constructor and ReplacingStream through open(), yet
        // both must lead to the same reason for the same name.
        ReplacingStream stream;
        stream.open(c.name);
        EXPECT_EQ(notOpenedReason(stream), c.reason);
    }
    // Ten failed opens, two for each of five names, may add nothing to the folder.
    EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt", "pipe", "results"}));
}

}  // namespace
}  // namespace kestro::files
