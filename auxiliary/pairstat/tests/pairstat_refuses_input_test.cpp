// The built pairstat on data it cannot use: numbers that no 32-bit real
// holds, no usable record, every record at one location, data spread wider
// than 32-bit reals, files that are no text of lines, and folders, named
// pipes or devices (/dev/urandom) given as inputs. Each stops with exit code
// 1 and a message in plain words; the fitter's own records never show, no
// file it writes holds an infinity or NaN, and nothing runs away in time or
// memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace kestro::pairstat {
namespace {

namespace fs = std::filesystem;
using kestro::files::testing::TempFolder;

const std::string kPairstat = KESTRO_BIN_DIR "/pairstat";
const char* const kRequest = "points.txt\n3 1 2 3\n-99\n0 5\n50\n";

// Twelve points on a 4 x 3 lattice, a header line first.
std::string points() {
    std::string text = "x y z\n";
    for (int i = 0; i < 12; ++i)
        text += std::to_string(i % 4) + " " + std::to_string(i / 4) + " " + std::to_string((i * 7) % 5) + "\n";
    return text;
}

// The points with `record` as line 4 (after the header and two points).
std::string pointsWith(const std::string& record) {
    std::string text = points();
    std::size_t position = 0;
    for (int line = 0; line < 3; ++line) position = text.find('\n', position) + 1;
    return text.insert(position, record + "\n");
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Case {
    const char* name;
    std::function<void(const TempFolder&)> prepare;  // after the good request and points are written
    int exitCode;
    std::string message;                             // a line the run shows; empty for a good run
};

std::vector<Case> cases() {
    const auto data = [](std::string text) {
        return [text](const TempFolder& folder) { folder.write("points.txt", text); };
    };
    const auto linkTo = [](std::string name, std::string target) {
        return [name, target](const TempFolder& folder) {
            fs::remove(folder.file(name));
            fs::create_symlink(target, folder.file(name));
        };
    };
    const std::string notFit = " does not fit a 32-bit real (at most 3.4028235e+38 in magnitude); correct the "
                               "record, or give it a value at or below the missing-value code to drop it";
    const std::string noRecord = " Error, the data file points.txt has no record with a value above the "
                                 "missing-value code; check the data file, its columns and the missing-value code";
    const std::string characterDevice =
        " Error, the data file points.txt is a character device, not a file; choose the data file itself";
    const std::string oneLocation = " Error, all kept records of the data file points.txt lie at one location; a "
                                    "variogram needs at least two distinct points";
    return {
        {"a value of 1e39", data(pointsWith("5 5 1e39")), 1,
         " Error in data file points.txt, line 4: the value in column 3 (1e+39)" + notFit},
        {"a value of 1e300", data(pointsWith("5 5 1e300")), 1,
         " Error in data file points.txt, line 4: the value in column 3 (1e+300)" + notFit},
        {"a value written inf", data(pointsWith("5 5 inf")), 1,
         " Error in data file points.txt, line 4: the value in column 3 (inf)" + notFit},
        {"a value written NaN", data(pointsWith("5 5 NaN")), 1,
         " Error in data file points.txt, line 4: the value in column 3 (nan)" + notFit},
        {"an x of -1E400", data(pointsWith("-1E400 5 2")), 1,
         " Error in data file points.txt, line 4: the x coordinate in column 1 (-inf)" + notFit},
        // Below the code a record is missing, whatever its size: dropped before it is judged.
        {"a missing value of -1e39", data(pointsWith("inf 5 -1e39")), 0, ""},
        {"an empty data file", data(""), 1, noRecord},
        {"only words", data("x y z\nno numbers here\n"), 1, noRecord},
        {"every value missing", data("0 0 -99\n1 1 -100\n2 0 -1e39\n"), 1, noRecord},
        // The data file is read only as a file: a device such as /dev/urandom
        // would be read for ever, /dev/zero has no line end.
        {"the data file /dev/null", linkTo("points.txt", "/dev/null"), 1, characterDevice},
        {"the data file /dev/urandom", linkTo("points.txt", "/dev/urandom"), 1, characterDevice},
        {"one record", data("x y z\n4 2 7\n"), 1, oneLocation},
        {"every record at one location", data("4 2 7\n4 2 1\n4.0 2.0e0 3\n4 2 9\n"), 1, oneLocation},
        {"data spread wider than 32 bits", data("-3e38 0 1\n3e38 0 2\n0 1 3\n0 -3e38 -3e38\n1 1 3e38\n"), 1,
         " Error, the distances or semivariances of the data do not fit 32-bit reals; rescale the coordinates or "
         "the values (for example to other units)"},
        {"the data file /dev/zero", linkTo("points.txt", "/dev/zero"), 1, characterDevice},
        {"a data line of 2 MB", data(pointsWith(std::string(2'000'000, '5'))), 1,
         " Error reading file points.txt: line 4 is longer than 1048576 characters; the data file must be a "
         "text file of records, one a line"},
        {"the data file a folder",
         [](const TempFolder& folder) {
             fs::remove(folder.file("points.txt"));
             fs::create_directory(folder.file("points.txt"));
         },
         1, " Error, the data file points.txt is a folder, not a file; choose the data file itself"},
        {"the data file a named pipe",
         [](const TempFolder& folder) {
             fs::remove(folder.file("points.txt"));
             ::mkfifo(folder.file("points.txt").c_str(), 0644);
         },
         1, " Error, the data file points.txt is a named pipe (FIFO), not a file; choose the data file itself"},
        {"the request a folder",
         [](const TempFolder& folder) {
             fs::remove(folder.file("variogen"));
             fs::create_directory(folder.file("variogen"));
         },
         1, " Error, variogen in this folder is a folder, not a file; remove it"},
        {"the request /dev/zero", linkTo("variogen", "/dev/zero"), 1,
         " Error reading file variogen: line 1 is longer than 1048576 characters"},
        {"a missing-value code of 1e39",
         [](const TempFolder& folder) { folder.write("variogen", "points.txt\n3 1 2 3\n1e39\n0 5\n50\n"); }, 1,
         " Error reading file variogen, line 3: expected a missing-value code that is a 32-bit real"},
    };
}

class PairstatRefusesInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kPairstat)) return;
    }
};

TEST_F(PairstatRefusesInput, EachCaseEndsWithAPlainMessageAndNoFileHoldsInfinityOrNaN) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("variogen", kRequest);
        folder.write("points.txt", points());
        c.prepare(folder);
        const files::testing::ProgramEnd run = files::testing::runProgramIn(
            kPairstat, folder.path(),
            {.environment = {"KESTRO_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"}, .errorsInOutput = true});
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.message.empty()) {
            EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(run.output.find(c.message + "\n Press Enter to continue."), std::string::npos) << run.output;
            EXPECT_FALSE(folder.exists("variogram"));
            EXPECT_FALSE(folder.exists("variofitted"));
        }
        for (const char* record : {"MARQ", "DEL IN SUBROUTINE", "LEQU"})
            EXPECT_EQ(run.output.find(record), std::string::npos) << run.output;
        for (const char* written : {"variogram", "variofitted"}) {
            const std::string text = lowerCase(folder.read(written));
            EXPECT_EQ(text.find("nan"), std::string::npos) << written;
            EXPECT_EQ(text.find("inf"), std::string::npos) << written;
        }
        if (files::testing::kMemoryIsMeasured) {
            EXPECT_LT(run.peakKilobytes, 100 * 1024);
        }
    }
}

}  // namespace
}  // namespace kestro::pairstat
