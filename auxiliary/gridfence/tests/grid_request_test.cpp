// Reading "gengrid": the spacing, the two file names and what goes wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/grid_request.hpp"
#include "auxiliary/gridfence/testing/grid_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::gridfence::GridRequest;
using kestro::gridfence::parseGridRequest;
using kestro::gridfence::RequestStatus;

// The spacings are compared exactly, which works because values such as 2.5 and 15 have exact
// binary forms; a case with 0.1 would depend on how the reader rounds.
TEST(GridRequest, ReadsSpacingAndNames) {
    struct Case {
        std::string name;
        std::string text;
        double spacing;
        std::string gridFile;
        std::string boundaryFile;
    };
    // Two short of the 200-character limit, so that adding "xy" lands exactly on it. With its
    // trailing blanks that line is longer than 200, which shows that the limit applies to the name
    // after trimming.
    const std::string longName(198, 'a');
    const std::vector<Case> cases{
        {"as the front end writes it, CR LF", "25\r\ngrid.txt\r\nC:bound.txt\r\n", 25.0, "grid.txt", "C:bound.txt"},
        {"LF, no line end at the close", "2.5\nout/grid.txt\nfield.bnd", 2.5, "out/grid.txt", "field.bnd"},
        {"comma and blanks after the spacing", " 1.5E1 , \ngrid.txt\nb.txt\n", 15.0, "grid.txt", "b.txt"},
        {"blanks inside a name kept, trailing ones dropped", "5\nmy grid.txt   \n my boundary.txt \r\n", 5.0,
         "my grid.txt", " my boundary.txt"},
        {"names of 200 characters, with trailing blanks", "5\n" + longName + "  \n" + longName + "xy   \r\n", 5.0,
         longName, longName + "xy"},
        {"an empty line before the spacing", "\n7\ng.txt\nb.txt\n", 7.0, "g.txt", "b.txt"},
    };
    for (const Case& c : cases) {
        const GridRequest request = parseGridRequest(c.text);
        // Stops at the first request that is refused, because the fields checked below are only
        // meaningful with status Ok.
        ASSERT_EQ(request.status, RequestStatus::Ok) << c.name;
        EXPECT_EQ(request.spacing, c.spacing) << c.name;
        EXPECT_EQ(request.gridFileName, c.gridFile) << c.name;
        EXPECT_EQ(request.boundaryFileName, c.boundaryFile) << c.name;
    }
}

// Separates a spacing that is no number ("ten", or empty text) from one that reads well but cannot
// be used (0 or -5), and both from faults in the names.
TEST(GridRequest, RefusesWhatCannotBeUsed) {
    struct Case {
        std::string text;
        RequestStatus status;
    };
    // In the last case the 198 letters and two blanks fill the first 200 characters and "tail"
    // lies beyond them. A reader that cut there and trimmed the blanks would get a plausible but
    // different name, so the whole line has to be examined before the name is accepted.
    const std::vector<Case> cases{
        {"", RequestStatus::SpacingUnreadable},
        {"ten\ngrid.txt\nb.txt\n", RequestStatus::SpacingUnreadable},
        {"0\ngrid.txt\nb.txt\n", RequestStatus::SpacingInvalid},
        {"-5\ngrid.txt\nb.txt\n", RequestStatus::SpacingInvalid},
        {"0.0E0\r\ngrid.txt\r\nb.txt\r\n", RequestStatus::SpacingInvalid},
        {"5\n", RequestStatus::NamesMissing},
        {"5\ngrid.txt\n", RequestStatus::NamesMissing},
        // Never cut short: that would name another file.
        {"5\n" + std::string(201, 'g') + "\nb.txt\n", RequestStatus::NameTooLong},
        {"5\ngrid.txt\n" + std::string(198, 'b') + "  tail\n", RequestStatus::NameTooLong},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the request text itself is printed in quotes to identify a
        // failure; the remaining cases still run.
        EXPECT_EQ(parseGridRequest(c.text).status, c.status) << '"' << c.text << '"';
    }
    // Beyond the 64-bit range: whichever way the reader takes it, not usable.
    EXPECT_NE(parseGridRequest("1E999\ngrid.txt\nb.txt\n").status, RequestStatus::Ok);
}

// The caller passes only the folder and the reader adds the name "gengrid" itself. The order
// matters: NotFound has to be checked while the new folder is still empty, before the file is
// written.
TEST(GridRequest, ReadsTheFileInTheFolder) {
    kestro::files::testing::TempFolder folder;
    EXPECT_EQ(kestro::gridfence::readGridRequest(folder.path()).status, RequestStatus::NotFound);
    folder.write("gengrid", "10\r\ngrid.txt\r\nbound.txt\r\n");
    const GridRequest request = kestro::gridfence::readGridRequest(folder.path());
    ASSERT_EQ(request.status, RequestStatus::Ok);
    EXPECT_EQ(request.spacing, 10.0);
    EXPECT_EQ(request.gridFileName, "grid.txt");
    EXPECT_EQ(request.boundaryFileName, "bound.txt");
}

}  // namespace
