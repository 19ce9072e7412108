// The digitiser without a window: the data file's x and y columns, the plot
// scale, the vertices with their closing-vertex rule and limit, and the
// boundary file's bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/boundary/data/boundary_file.hpp"
#include "frontend/boundary/data/boundary_vertices.hpp"
#include "frontend/boundary/data/data_points.hpp"
#include "frontend/boundary/data/plot_scale.hpp"
#include "platform/files/testing/program_run.hpp"

using namespace kestro::frontend;

namespace {

TEST(XyColumns, TheChecksBeforeReading) {
    const struct {
        double count, x, y;
        std::optional<std::string_view> error;
    } cases[] = {
        {51, 1, 2, xy_text::tooManyColumns},
        {50, 1, 2, std::nullopt},
        {3, 4, 2, xy_text::columnBeyondCount},
        {3, 1, 4, xy_text::columnBeyondCount},
        {3, 0, 2, xy_text::noColumn},          // no column to read x from
        {0, 0, 0, xy_text::noColumn},
        {3, 3, 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(chooseXyColumns(c.count, c.x, c.y).error, c.error) << c.count << c.x << c.y;
    const XyColumns columns = chooseXyColumns(4, 3, 1).columns;
    EXPECT_EQ(columns.count, 4u);
    EXPECT_EQ(columns.x, 3u);
    EXPECT_EQ(columns.y, 1u);
}

TEST(XyData, AHeaderOfWordsIsSkippedAndEveryRecordPlotted) {
    const DataPoints points = readXyText("easting northing carbon\n10 20 1.5\n30 5 2\n-4 7 3\n", {3, 1, 2});
    EXPECT_TRUE(points.header);
    EXPECT_EQ(points.x, (std::vector<double>{10, 30, -4}));
    EXPECT_EQ(points.y, (std::vector<double>{20, 5, 7}));
    EXPECT_EQ(points.extents.xmin, -4);
    EXPECT_EQ(points.extents.xmax, 30);
    EXPECT_EQ(points.extents.ymin, 5);
    EXPECT_EQ(points.extents.ymax, 20);
}

TEST(XyData, RecordsAreItemsNotLines) {
    // Four items a record, x in the third and y in the first; records run
    // across line ends and separators mix; (0, 0) is not plotted, a point
    // with only one coordinate 0 is.
    const DataPoints points = readXyText("5 0 1\n9\n0,4,0,9\n6 1 0 2\n7 1 3 9 8\n", {4, 3, 1});
    EXPECT_FALSE(points.header);
    EXPECT_EQ(points.x, (std::vector<double>{1, 0, 3}));
    EXPECT_EQ(points.y, (std::vector<double>{5, 6, 7}));
    // The last record is cut short by the end of the file: not plotted.
    EXPECT_EQ(points.records, 4u);
}

TEST(XyData, ANumericFirstLineIsData) {
    const DataPoints points = readXyText("1 2 3\n4 5 6\n", {3, 1, 2});
    EXPECT_FALSE(points.header);
    EXPECT_EQ(points.size(), 2u);
}

TEST(XyData, ProgressCountsThePointsStored) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    readXyText("x y\n1 1\n0 0\n2 2\n", {2, 1, 2}, [&](std::size_t stored, std::size_t maximum) {
        calls.emplace_back(stored, maximum);
    });
    // Four records with the header: a bar of 6 steps.
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 6}, {2, 6}}));
}

TEST(XyData, TheExampleFile) {
    const XyFileRead read =
        readXyFile(std::filesystem::path(KESTRO_SOURCE_DIR) / "examples" / "soil_carbon.txt", {3, 1, 2});
    ASSERT_EQ(read.failure, "");
    EXPECT_TRUE(read.points.header);
    EXPECT_EQ(read.points.size(), 400u);
    EXPECT_EQ(readXyFile("/no such folder/data.txt", {3, 1, 2}).failure, "File : /no such folder/data.txt not found");
}

// The digitiser holds the points it draws, never the file's text: a data
// file of 50 MB read in a process of its own stays below the size of the
// text, where holding the text (even once) would pass it.
TEST(XyData, AFileIsReadWithoutHoldingItsText) {
    if (!kestro::files::testing::kMemoryIsMeasured) GTEST_SKIP() << "the sanitizers' shadow memory hides it";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kestro_xy_data_" + std::to_string(::getpid()) + ".txt");
    // 36-byte records, 50 MB: 1.4 million points of 16 bytes, 22 MB.
    constexpr std::size_t kRecords = 1400000;
    {
        std::ofstream out(file, std::ios::binary);
        for (std::size_t i = 0; i < kRecords; ++i) out << "123456.78912 654321.12345 12.345678\n";
    }
    const double textMegabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    const pid_t child = ::fork();
    if (child == 0) {
        const XyFileRead read = readXyFile(file, {3, 1, 2});
        ::_exit(read.failure.empty() && read.points.size() == kRecords ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    std::filesystem::remove(file);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(static_cast<double>(usage.ru_maxrss) / 1e3, textMegabytes) << textMegabytes << " MB of text";
}

TEST(PlotScaleTest, SquareAboutTheCentreWithATwelfthMargin) {
    const PlotScale wide = plotScale({0, 100, 0, 50});
    EXPECT_NEAR(wide.left, -100.0 / 12, 1e-12);
    EXPECT_NEAR(wide.right, 100 + 100.0 / 12, 1e-12);
    EXPECT_NEAR(wide.bottom, -25 - 100.0 / 12, 1e-12);  // -33.33
    EXPECT_NEAR(wide.top, 75 + 100.0 / 12, 1e-12);      // 83.33
    EXPECT_FLOAT_EQ(wide.markerRadius, 100.0f / 120);

    const PlotScale tall = plotScale({10, 30, -100, 140});
    EXPECT_NEAR(tall.left, 20 - 120 - 20, 1e-12);
    EXPECT_NEAR(tall.right, 20 + 120 + 20, 1e-12);
    EXPECT_NEAR(tall.bottom, -120, 1e-12);
    EXPECT_NEAR(tall.top, 160, 1e-12);

    // One point: a side of one unit about it; no point: about the origin.
    const PlotScale one = plotScale({500000, 500000, 4e6, 4e6});
    EXPECT_NEAR(one.right - one.left, 1 + 2.0 / 12, 1e-6);
    EXPECT_NEAR((one.left + one.right) / 2, 500000, 1e-6);
    EXPECT_GT(one.top, one.bottom);
    const PlotScale none = plotScale(Extents{});
    EXPECT_NEAR(none.left, -0.5 - 1.0 / 12, 1e-12);
    EXPECT_NEAR(none.top, 0.5 + 1.0 / 12, 1e-12);
}

// Five vertices round a square, then a sixth near the first.
BoundaryVertices squareWithSixth(float dx, float dy) {
    BoundaryVertices vertices;
    vertices.start();
    for (Vertex v : {Vertex{10, 10}, Vertex{60, 10}, Vertex{60, 60}, Vertex{35, 80}, Vertex{10, 60}}) vertices.place(v);
    vertices.place({10 + dx, 10 + dy});
    return vertices;
}

TEST(BoundaryVerticesTest, TheClosingVertexRule) {
    const struct {
        float dx, dy;
        std::size_t saved;
    } cases[] = {{0.3f, 0.3f, 5}, {-0.49f, 0.2f, 5}, {0.6f, 0, 6}, {0, -0.5f, 6}, {0, 0, 5}};
    for (const auto& c : cases) {
        BoundaryVertices vertices = squareWithSixth(c.dx, c.dy);
        ASSERT_EQ(vertices.finish(), BoundaryVertices::Finish::Ready);
        EXPECT_EQ(vertices.count(), c.saved) << c.dx << ", " << c.dy;
        EXPECT_EQ(vertices.finished().size(), c.saved);
    }
}

TEST(BoundaryVerticesTest, SavingAgainDropsNoFurtherVertex) {
    BoundaryVertices vertices;
    vertices.start();
    // The last two vertices both lie within the closing distance of the first.
    for (Vertex v : {Vertex{0, 0}, Vertex{50, 0}, Vertex{50, 50}, Vertex{0.2f, 0.2f}, Vertex{0.1f, 0.1f}})
        vertices.place(v);
    vertices.finish();
    EXPECT_EQ(vertices.count(), 4u);
    vertices.finish();
    EXPECT_EQ(vertices.count(), 4u);
    // A vertex placed after a save belongs to the boundary saved next.
    vertices.place({0, 30});
    EXPECT_EQ(vertices.count(), 0u);
    vertices.finish();
    EXPECT_EQ(vertices.count(), 6u);
}

TEST(BoundaryVerticesTest, TheVertexLimit) {
    BoundaryVertices vertices;
    vertices.start();
    for (std::size_t i = 0; i < kMaximumBoundaryVertices; ++i)
        EXPECT_TRUE(vertices.place({static_cast<float>(i), static_cast<float>(i % 7)}));
    EXPECT_FALSE(vertices.place({1000, 1000}));
    EXPECT_EQ(vertices.clicks(), 200u);
    vertices.finish();
    EXPECT_EQ(vertices.finished().size(), 200u);
    EXPECT_EQ(vertices.finished().back().x, 199.0f);
}

TEST(BoundaryVerticesTest, NoBoundaryAndANewStart) {
    BoundaryVertices vertices;
    EXPECT_EQ(vertices.finish(), BoundaryVertices::Finish::NoBoundary);
    for (Vertex v : {Vertex{1, 1}, Vertex{9, 1}, Vertex{9, 9}, Vertex{1, 9}, Vertex{5, 12}}) vertices.place(v);
    vertices.finish();
    // A second boundary replaces the first.
    vertices.start();
    EXPECT_EQ(vertices.count(), 0u);
    for (Vertex v : {Vertex{2, 2}, Vertex{8, 2}, Vertex{8, 8}, Vertex{2, 8}}) vertices.place(v);
    vertices.finish();
    ASSERT_EQ(vertices.finished().size(), 4u);
    EXPECT_EQ(vertices.finished().front().x, 2.0f);
    // One vertex alone is not a ring that closes on itself.
    vertices.start();
    vertices.place({3, 3});
    vertices.finish();
    EXPECT_EQ(vertices.count(), 1u);
}

TEST(BoundaryFile, XInTheFirstZoneYFromColumnFifteen) {
    const std::vector<std::string> lines =
        boundaryFileLines({{125.5f, 62.25f}, {-0.5f, 1234567.0f}, {512345.67f, -33.3f}, {0.1f, 0}});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " 125.5         62.25 ",
                         "-.5            1234567 ",
                         " 512345.7     -33.3 ",
                         " .1            0 ",
                     }));
}

TEST(BoundaryFile, WrittenWithCarriageReturnAndLineFeed) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestro_boundary_file_test_" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(writeBoundaryFile(path, {{10, 20}, {30.5f, -2}}), std::nullopt);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), " 10            20 \r\n 30.5         -2 \r\n");
    std::filesystem::remove(path);
    EXPECT_NE(writeBoundaryFile("/no such folder/boundary.txt", {{1, 2}}), std::nullopt);
}

TEST(BoundaryFile, TheDefaultExtension) {
    const struct {
        const char* name;
        const char* result;
    } cases[] = {
        {"boundary", "boundary.txt"},
        {"/home/ann/field 7/edge", "/home/ann/field 7/edge.txt"},
        {"/home/ann/edge.bnd", "/home/ann/edge.bnd"},
        {"/home/ann.v2/edge", "/home/ann.v2/edge.txt"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(withDefaultExtension(c.name, "txt"), c.result) << c.name;
}

}  // namespace
