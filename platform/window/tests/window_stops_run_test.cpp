// The built engine and pairstat stopped from their real windows, on a
// virtual display of the test's own, as a desktop user stops them: the close
// box during the run answered "Yes" to "Stop it and close the window?", and
// the engine's I/O error box, while which no temporary file may wait in the
// folder. Each leaves the earlier outputs byte for byte and no temporary
// file; the engine's report is in place and ends with how the run stopped,
// and standard error says so too (the front end quotes it).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/files/stop_signals.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"
// Last: Xlib's macros (None, Status, ...) must not meet the other headers.
#include "platform/window/testing/virtual_display.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;
using kestro::files::testing::TempFolder;
using kestro::window::testing::VirtualDisplay;

const fs::path kBin = KESTRO_BIN_DIR;
const fs::path kExamples = fs::path(KESTRO_SOURCE_DIR) / "examples";

std::string readText(const fs::path& path) { return kestro::files::testing::fileBytes(path); }

// The example's control file with some keys changed.
std::string exampleControl(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text = readText(kExamples / "control.txt");
    for (const auto& [key, value] : changes)
        text = std::regex_replace(text, std::regex("(^|\\n)" + key + "=[^\\r\\n]*"), "$1" + key + "= " + value);
    return text;
}

// The last line of a report that holds text.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of("\n ");
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    const std::size_t first = start == std::string::npos ? 0 : start + 1;
    return text.substr(first, end + 1 - first);
}

TEST(WindowStopsRun, TheCloseBoxAndAnErrorBoxLeaveTheEarlierFilesAndNoTemporaryFile) {
    VirtualDisplay display;
    if (!display.available()) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* program : {"KestroEngine", "pairstat"})
        if (!kestro::files::testing::builtProgramPresent(kBin / program)) return;

    // Files of the folder a row compares before and after: every one but the
    // report (checked by itself) and the control file.
    const auto outputs = [](const fs::path& folder) {
        auto files = kestro::files::testing::regularFilesBelow(folder);
        files.erase("report.txt");
        files.erase("control.txt");
        return files;
    };
    // The close box, once the run is under way; "Yes" to the question.
    std::string closingProblem;
    const auto closeWindow = [&](const char* title) {
        return [&, title](pid_t program) {
            const auto frame = display.waitForWindow(program, title);
            if (!frame) return void(closingProblem = "no window");
            display.close(*frame);
            const auto question = display.waitForWindow(program, title, *frame);
            if (!question) return void(closingProblem = "no question");
            display.type(*question, XK_y);
        };
    };
    // The error box: what the folder holds while it waits, then OK.
    std::vector<std::string> hiddenWhileBoxWaits;
    fs::path folderOfRow;
    const auto answerErrorBox = [&](pid_t program) {
        const auto box = display.waitForWindow(program, "KESTRO");
        if (!box) return void(closingProblem = "no error box");
        hiddenWhileBoxWaits = kestro::files::testing::hiddenFilesIn(folderOfRow);
        display.type(*box, XK_Return);
    };

    const std::string closed(kestro::files::kClosedWindowStop);
    struct Row {
        std::string name;
        std::string program;
        std::function<void(TempFolder&)> setUp;  // the inputs, and the earlier outputs of a complete run
        std::function<void(pid_t)> stop;
        const char* temporary;  // the output whose temporary file shows the run under way
        long fileSizeLimit;
        std::string errorLine;  // of standard error
        bool report;            // the engine's report, ending with errorLine's text
    };
    const auto engineFolder = [](TempFolder& folder) {
        fs::copy_file(kExamples / "soil_carbon.txt", folder.file("soil_carbon.txt"));
        folder.write("control.txt", exampleControl({{"jigraph", "0"}, {"jimap", "0"}}));
        ProgramOptions options{.arguments = {"control.txt"}, .environment = {"KESTRO_HEADLESS=1"}};
        EXPECT_EQ(kestro::files::testing::runProgramIn(kBin / "KestroEngine", folder.path(), options).exitCode, 0);
        // A million points: a run long enough to be stopped.
        folder.write("control.txt", exampleControl({{"jigraph", "0"}, {"jimap", "0"}, {"dstinc", "1"}}));
    };
    const auto pairstatFolder = [](TempFolder& folder) {
        std::string points;
        for (int i = 0; i < 20000; ++i)
            points += std::to_string(i % 150) + " " + std::to_string(i / 150) + " " + std::to_string((i * 7) % 13) +
                      "\n";
        folder.write("points.txt", points);
        folder.write("variogen", "points.txt\n3 1 2 3\n-99\n0 30\n50\n");
        ProgramOptions options{.environment = {"KESTRO_HEADLESS=1"}};
        EXPECT_EQ(kestro::files::testing::runProgramIn(kBin / "pairstat", folder.path(), options).exitCode, 0);
    };
    const Row rows[] = {
        {"the engine's close box", "KestroEngine", engineFolder, closeWindow("KestroEngine"), "kriged.txt", -1,
         "KestroEngine: " + closed, true},
        {"pairstat's close box", "pairstat", pairstatFolder, closeWindow("pairstat"), "variofitted", -1,
         "pairstat: " + closed, false},
        {"the engine's I/O error box", "KestroEngine", engineFolder, answerErrorBox, "kriged.txt", 64 * 1024,
         "KestroEngine: I/O error: kriged.txt: writing the kriged output file (OUTFIL) failed (File too large)",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        row.setUp(folder);
        folderOfRow = folder.path();
        const auto earlier = outputs(folder.path());
        closingProblem.clear();
        hiddenWhileBoxWaits = {"(no box)"};

        ProgramOptions options;
        if (row.program == "KestroEngine") options.arguments = {"control.txt"};
        options.environment = {display.variable(), "QT_QPA_PLATFORM=xcb", "KESTRO_HEADLESS=0"};
        options.fileSizeLimit = row.fileSizeLimit;
        options.ignoreFileSizeSignal = row.fileSizeLimit >= 0;
        // pairstat's temporary file stays empty until the end of its pair loop.
        const std::uintmax_t underWay = row.program == "pairstat" ? 0 : 16 * 1024;
        options.signalWhen = row.fileSizeLimit >= 0
                                 ? std::function<bool()>([] { return true; })
                                 : kestro::files::testing::temporaryFileHolds(folder.path(), row.temporary, underWay);
        options.stopAction = row.stop;
        const ProgramEnd end = kestro::files::testing::runProgramIn(kBin / row.program, folder.path(), options);
        ASSERT_FALSE(end.timedOut) << closingProblem;
        EXPECT_EQ(closingProblem, "");
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find(row.errorLine), std::string::npos) << end.errors;
        if (row.fileSizeLimit >= 0) {
            EXPECT_EQ(hiddenWhileBoxWaits, std::vector<std::string>{});
        }
        EXPECT_EQ(outputs(folder.path()), earlier);
        EXPECT_EQ(kestro::files::testing::hiddenFilesIn(folder.path()), std::vector<std::string>{});
        if (row.report) {
            const std::string report = folder.read("report.txt");
            EXPECT_NE(report.find("Soil carbon, example field"), std::string::npos);
            const std::string said = row.errorLine.substr(row.errorLine.find(": ") + 2);
            EXPECT_NE(lastLine(report).find(said.substr(0, 60)), std::string::npos) << lastLine(report);
        }
    }
}

}  // namespace
