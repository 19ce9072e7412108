// How a started program ended, in words: a run stopped from outside is never
// called a crash, a fault in the program is.
#include <gtest/gtest.h>

#include <signal.h>

#include "frontend/common/text/program_end.hpp"

using kestro::frontend::programEndText;

namespace {

TEST(ProgramEnd, AStopFromOutsideIsNotACrash) {
    const struct {
        bool signalled;
        int code;
        const char* text;
    } cases[] = {
        {false, 0, "ended with exit code 0"},
        {false, 3, "ended with exit code 3"},
        {true, SIGTERM, "was stopped by the signal SIGTERM"},
        {true, SIGPIPE, "was stopped by the signal SIGPIPE"},
        {true, SIGXCPU, "was stopped by the signal SIGXCPU"},
        {true, SIGSEGV, "crashed"},
        // Cleaned up after as a stop, but the program gave up: a crash.
        {true, SIGABRT, "crashed"},
        {true, SIGKILL, "crashed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(programEndText(c.signalled, c.code), c.text);
    }
}

}  // namespace
