// The message after an engine run that did not succeed: a run stopped from
// outside says it was stopped (never that it crashed or failed), one that
// stopped on an error quotes the engine, and the report is named only when
// this run wrote it.
#include <gtest/gtest.h>

#include <signal.h>

#include "frontend/run_settings/rules/engine_failure.hpp"

using kestro::frontend::engineFailureMessage;
using kestro::frontend::engineSummaryMessage;

namespace {

TEST(EngineFailure, AStoppedRunSaysItWasStopped) {
    const std::optional<std::filesystem::path> report = std::filesystem::path("/out/report.txt");
    const struct {
        const char* name;
        bool signalled;
        int code;
        std::string errors;
        std::optional<std::filesystem::path> report;
        std::string message;
    } cases[] = {
        {"a stop signal", true, SIGTERM, "", report,
         "The kriging run was stopped by the signal SIGTERM. Its report is /out/report.txt."},
        {"a closed pipe, no report yet", true, SIGPIPE, "", std::nullopt,
         "The kriging run was stopped by the signal SIGPIPE."},
        {"the window closed", false, 1,
         "QStandardPaths: XDG_RUNTIME_DIR not set\nKestroEngine: Run stopped: its window was closed during the run\n",
         report, "The kriging run was stopped: its window was closed during the run. Its report is /out/report.txt."},
        {"an error", false, 1, "KestroEngine: data file : a.txt\nKestroEngine: ERROR - data file does not exist,\n",
         report, "The kriging run failed:\ndata file : a.txt\nERROR - data file does not exist,\nIts report is "
                 "/out/report.txt."},
        {"a fault", true, SIGSEGV, "", report,
         "The kriging run failed: the kriging program crashed. Its report is /out/report.txt."},
        {"an exit code and nothing said", false, 3, "", std::nullopt,
         "The kriging run failed: the kriging program ended with exit code 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engineFailureMessage(c.signalled, c.code, c.errors, c.report), c.message);
    }
}

// A run that completed: the engine's summary of failed points, when it wrote
// one, is shown with the report's name; the platform's own lines are not.
TEST(EngineFailure, ACompletedRunShowsTheEnginesSummaryOnly) {
    const std::filesystem::path report = "/out/report.txt";
    EXPECT_EQ(engineSummaryMessage("QStandardPaths: XDG_RUNTIME_DIR not set\n"
                                   "KestroEngine: 3 of 9 prediction points could not be kriged;\n"
                                   "KestroEngine: a small nugget usually helps.\n",
                                   report),
              "The kriging run finished, but:\n3 of 9 prediction points could not be kriged;\na small nugget usually "
              "helps.\nIts report is /out/report.txt.");
    EXPECT_EQ(engineSummaryMessage("QStandardPaths: XDG_RUNTIME_DIR not set\n", report), "");
}

}  // namespace
