// A grid file written by gridfence is the engine's list of prediction points:
// the engine kriges exactly those points, in the file's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "auxiliary/gridfence/testing/grid_files.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::files::testing::TempFolder;

struct Point {
    double x, y;
};

// Splits at LF only, so the CR of a CR LF file stays at the end of each string; the stream
// extraction used on these lines skips it as white space.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string controlFile() {
    return "$kcf\r\n datfil= 'data.txt'\r\n outdir= '.'\r\n repfil= 'report.txt'\r\n"
           " outfil= 'kriged.txt'\r\n numcol= 3 \r\n icol_x= 1 \r\n icol_y= 2 \r\n icol_z= 3 \r\n"
           " jordkrg= 1 \r\n jpntkrg= 1 \r\n jlockrg= 0 \r\n valmis= -9999 \r\n jsetrad= 1 \r\n"
           " radius= 100 \r\n minpts= 2 \r\n maxpts= 10 \r\n isomod= 1 \r\n modtyp= 1 \r\n"
           " jcomvar= 0 \r\n CO= 0 \r\n C1= 1 \r\n A1= 30 \r\n dstinc= 1 \r\n igrids= 1 \r\n"
           "gridfile='grid.txt'\r\n$end\r\n";
}

// Runs both built programs in one temporary folder, gridfence first because the engine takes
// grid.txt as input, then compares the two outputs line by line.
TEST(GridFileForTheEngine, EveryLatticeNodeIsKrigedInTheFilesOrder) {
    const std::string engine = KESTRO_BIN_DIR "/KestroEngine";
    // Where the engine has not been built the test returns early and counts as passed, so a pass
    // alone does not prove that the programs ran.
    if (!kestro::files::testing::builtProgramPresent(engine)) return;
    TempFolder folder;
    folder.write("gengrid", "5\r\ngrid.txt\r\nfield.txt\r\n");
    folder.write("field.txt", "x y\n0 0\n10 0\n10 10\n0 10\n");
    folder.write("data.txt", "0 0 1\n10 0 2\n10 10 3\n0 10 4\n5 5 2.5\n");
    folder.write("control.txt", controlFile());
    // Each std::system call starts a new shell, so the change of folder has to be part of both
    // commands.
    const std::string in = "cd '" + folder.path().string() + "' && ";
    // With /dev/null as input, the wait for Enter after a failed run ends at once instead of
    // hanging the test. A failed run then exits with 1, and the log is shown.
    ASSERT_EQ(std::system((in + "'" KESTRO_BIN_DIR "/gridfence' </dev/null >gridfence.log").c_str()), 0)
        << folder.read("gridfence.log");
    ASSERT_EQ(std::system((in + "KESTRO_HEADLESS=1 '" + engine + "' control.txt </dev/null >engine.log")
                              .c_str()),
              0)
        << folder.read("engine.log");

    // The square at spacing 5 holds 3 x 3 nodes, rows from the top.
    std::vector<Point> grid;
    // A line without two leading numbers is passed over here; the count of nine below is what
    // exposes a missing or malformed node.
    for (const std::string& line : linesOf(folder.read("grid.txt"))) {
        std::istringstream fields(line);
        Point p{};
        if (fields >> p.x >> p.y) grid.push_back(p);
    }
    ASSERT_EQ(grid.size(), 9u);
    EXPECT_EQ(grid.front().y, 10.0);
    EXPECT_EQ(grid.back().y, 0.0);

    const std::vector<std::string> kriged = linesOf(folder.read("kriged.txt"));
    ASSERT_EQ(kriged.size(), grid.size() + 1);  // header line first
    // Grid entry k belongs to output line k + 1 because of the header, and the engine's own point
    // numbers start at 1, so both offsets are the same.
    for (std::size_t k = 0; k < grid.size(); ++k) {
        std::istringstream fields(kriged[k + 1]);
        long number = 0;
        Point p{};
        double prediction = 0, error = 0;
        ASSERT_TRUE(fields >> number >> p.x >> p.y >> prediction >> error) << kriged[k + 1];
        EXPECT_EQ(number, static_cast<long>(k + 1));
        EXPECT_DOUBLE_EQ(p.x, grid[k].x);
        EXPECT_DOUBLE_EQ(p.y, grid[k].y);
        EXPECT_NE(prediction, -99.0) << kriged[k + 1];
    }
    // The corners and the centre are data: exact hits with the data's values.
    EXPECT_NE(kriged[1].find("4.00000            0.00000"), std::string::npos) << kriged[1];
    // Nodes run from the top row and from the left, so the fifth is row 2, column 2: (5, 5), whose
    // data value is 2.5. The first is (0, 10), with the value 4.
    EXPECT_NE(kriged[5].find("2.50000            0.00000"), std::string::npos) << kriged[5];
}

}  // namespace
