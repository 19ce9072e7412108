// A program started with some of its standard streams closed gets /dev/null
// on each of them before it opens anything, so its first file cannot take
// descriptor 0, 1 or 2; a stream that is open is left as it is.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/standard_streams.hpp"

namespace kestro::files {
namespace {

// What a forked child found wrong, as bits of its exit code.
enum Fault : int {
    kNotTheNullDevice = 1,     // a closed stream is open now, but not on /dev/null
    kWrongAccess = 2,          // input not read-only, or output not write-only
    kOpenStreamChanged = 4,    // a stream that was open leads elsewhere now
    kFileTookAStream = 8,      // the next file opened took descriptor 0, 1 or 2
};

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Closes `closed` in a child, calls the function there and reports.
int faultsWhenClosed(const std::vector<int>& closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct stat before[3] {};
        for (int stream = 0; stream < 3; ++stream) ::fstat(stream, &before[stream]);
        for (const int stream : closed) ::close(stream);
        openClosedStandardStreams();
        struct stat null {};
        ::stat("/dev/null", &null);
        int faults = 0;
        for (int stream = 0; stream < 3; ++stream) {
            struct stat now {};
            const bool open = ::fstat(stream, &now) == 0;
            const bool wasClosed = std::find(closed.begin(), closed.end(), stream) != closed.end();
            if (!wasClosed) {
                if (!open || !sameFile(now, before[stream])) faults |= kOpenStreamChanged;
                continue;
            }
            if (!open || !S_ISCHR(now.st_mode) || now.st_rdev != null.st_rdev) faults |= kNotTheNullDevice;
            const int access = ::fcntl(stream, F_GETFL) & O_ACCMODE;
            if (access != (stream == STDIN_FILENO ? O_RDONLY : O_WRONLY)) faults |= kWrongAccess;
        }
        const int file = ::open("/dev/null", O_RDONLY);
        if (file <= STDERR_FILENO) faults |= kFileTookAStream;
        ::_exit(faults);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, ClosedOnesLeadToTheNullDeviceAndOpenOnesStay) {
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {1, 2}, {0, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        std::string name = "closed:";
        for (const int stream : closed) name += " " + std::to_string(stream);
        SCOPED_TRACE(name);
        EXPECT_EQ(faultsWhenClosed(closed), 0);
    }
}

}  // namespace
}  // namespace kestro::files
