// A stop that comes while other threads write a report or create and remove
// temporary files, trial after trial (each in a child process of its own,
// stopped by SIGTERM at whatever moment it lands): the stop line is always
// the report's last line, after whole lines, and no trial leaves a temporary
// file. And a report that the file-size limit cuts short is cut back to its
// last whole lines, so that the stop line fits under the limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/child_process.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using StopRaces = testing::FilesFolder;
using testing::ChildEnd;
using testing::inChild;

// Trials per race: each one a child stopped at a moment of its own.
constexpr int kTrials = 120;
const std::string kStopLine = " Run stopped by the signal SIGTERM";

// The report's lines: "point 0", "point 1", ... in order, each whole, then
// the stop line, and nothing after it. Empty when so; otherwise what is wrong.
std::string reportProblem(const std::string& report) {
    if (report.empty() || report.back() != '\n') return "the report does not end with a whole line";
    std::istringstream lines(report);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    if (all.back() != kStopLine) return "the last line is \"" + all.back() + "\"";
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] != "point " + std::to_string(i)) return "line " + std::to_string(i + 1) + " is \"" + all[i] + "\"";
    return {};
}

// Several reports at once, each written by a thread of its own, so that
// each trial gives the stop as many writes to meet.
constexpr int kWriters = 4;

std::string reportName(int writer) { return "report" + std::to_string(writer) + ".txt"; }

TEST_F(StopRaces, TheStopLineStaysLastWhileOtherThreadsWriteReports) {
    int wrong = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        for (int w = 0; w < kWriters; ++w) write(reportName(w), "earlier report\n");
        const ChildEnd end = inChild(
            [&](const std::function<void()>& ready) {
                std::vector<std::unique_ptr<ReplacingFile>> reports;
                for (int w = 0; w < kWriters; ++w)
                    reports.push_back(
                        std::make_unique<ReplacingFile>(reportName(w), ReplacingFile::OnStop::PutInPlace));
                std::atomic<long> written{0};
                // The stop lands on this thread; the writers' lines go on meanwhile.
                std::vector<std::thread> writers;
                for (int w = 0; w < kWriters; ++w)
                    writers.emplace_back([&, w] {
                        testing::blockStopSignals();
                        for (long i = 0;; ++i) {
                            reports[w]->write("point " + std::to_string(i) + "\n");
                            written.fetch_add(1);
                        }
                    });
                // A different moment in each trial.
                while (written.load() < kWriters * (1 + trial % 64)) {
                }
                ready();
                for (;;) ::pause();
            },
            SIGTERM);
        ASSERT_EQ(end.signal, SIGTERM);
        for (int w = 0; w < kWriters; ++w) {
            const std::string problem = reportProblem(testing::fileBytes(reportName(w)));
            if (!problem.empty() && ++wrong <= 3) ADD_FAILURE() << "trial " << trial << ": " << problem;
        }
        ASSERT_EQ(testing::hiddenFilesIn(path()), std::vector<std::string>{}) << "trial " << trial;
    }
    EXPECT_EQ(wrong, 0) << "reports of " << kTrials << " trials of " << kWriters;
}

// Threads that each create and remove a report and a grid of their own,
// over and over.
TEST_F(StopRaces, NoTrialLeavesATemporaryFileWhileOtherThreadsCreateAndRemoveThem) {
    const std::string stopped = kStopLine + "\n";
    int left = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        for (int w = 0; w < kWriters; ++w) {
            write("grid" + std::to_string(w) + ".txt", "old grid\n");
            write(reportName(w), "earlier report\n");
        }
        const ChildEnd end = inChild(
            [&](const std::function<void()>& ready) {
                std::atomic<long> rounds{0};
                std::vector<std::thread> makers;
                for (int w = 0; w < kWriters; ++w)
                    makers.emplace_back([&, w] {
                        testing::blockStopSignals();
                        for (;;) {
                            ReplacingFile report(reportName(w), ReplacingFile::OnStop::PutInPlace);
                            ReplacingFile grid("grid" + std::to_string(w) + ".txt");
                            grid.write("half a grid\n");
                            rounds.fetch_add(1);
                        }
                    });
                while (rounds.load() < kWriters * (1 + trial % 16)) {
                }
                ready();
                for (;;) ::pause();
            },
            SIGTERM);
        ASSERT_EQ(end.signal, SIGTERM);
        const std::vector<std::string> hidden = testing::hiddenFilesIn(path());
        if (!hidden.empty() && ++left <= 3) ADD_FAILURE() << "trial " << trial << " left " << hidden[0];
        for (const std::string& name : hidden) fs::remove(name);
        std::map<std::string, std::string> files = testing::regularFilesBelow(path());
        for (int w = 0; w < kWriters; ++w) {
            EXPECT_EQ(files["grid" + std::to_string(w) + ".txt"], "old grid\n");
            // The report, when the stop found one, holds the stop line alone.
            const std::string& report = files[reportName(w)];
            EXPECT_TRUE(report == "earlier report\n" || report == stopped) << "trial " << trial << ": " << report;
        }
    }
    EXPECT_EQ(left, 0) << "of " << kTrials << " trials";
}

// The report reaches the file-size limit in the middle of a line: the stop
// (SIGXFSZ) cuts it back to whole lines until its own line fits.
TEST_F(StopRaces, AReportCutShortByTheFileSizeLimitEndsWithTheStopLine) {
    const std::string stopLine = " Run stopped by the signal SIGXFSZ\n";
    const struct {
        const char* name;
        long limit;
        std::size_t lineLength;  // of each line written, line end included
    } cases[] = {
        {"long lines: the line cut short goes", 1000, 60},
        {"short lines: whole lines go too until the stop line fits", 1000, 12},
        {"lines longer than the limit: nothing but the stop line", 100, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("report.txt", "earlier report\n");
        const ChildEnd end = inChild(
            [&](const std::function<void()>&) {
                const rlimit size{static_cast<rlim_t>(c.limit), static_cast<rlim_t>(c.limit)};
                ::setrlimit(RLIMIT_FSIZE, &size);
                ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
                for (int i = 0; i < 1000; ++i) {
                    std::string line = "line " + std::to_string(i) + " ";
                    line.resize(c.lineLength - 1, 'x');
                    report.write(line + "\n");
                }
                ::_exit(4);
            },
            0);
        EXPECT_EQ(end.signal, SIGXFSZ);
        const std::string report = testing::fileBytes("report.txt");
        EXPECT_LE(long(report.size()), c.limit);
        ASSERT_GE(report.size(), stopLine.size());
        EXPECT_EQ(report.substr(report.size() - stopLine.size()), stopLine);
        // Every line before it whole, in order, and as many as leave room for it.
        const std::string before = report.substr(0, report.size() - stopLine.size());
        EXPECT_EQ(before.size() % c.lineLength, 0u) << before;
        for (std::size_t at = 0, i = 0; at < before.size(); at += c.lineLength, ++i)
            EXPECT_EQ(before.substr(at, 5 + std::to_string(i).size()), "line " + std::to_string(i));
        EXPECT_GT(long(report.size() + c.lineLength), c.limit);
        EXPECT_EQ(testing::hiddenFilesIn(path()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kestro::files
