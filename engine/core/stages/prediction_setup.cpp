/*
 * Settles where the run predicts and how it finds neighbours. setUpPredictionPoints takes the
 * points from a grid file, through readPredictionGrid, or from a regular grid over the
 * interpolation rectangle; either way it leaves the point count, the map columns and the rectangle
 * in run.prediction. Then it settles RADIUS, which sets the cell counts, and builds the cell index
 * over the data. Rectangles are held in 32 bits with the data's false origin taken off, so the
 * origin is added back where their limits are shown or checked.
 */
#include "engine/core/stages/prediction_setup.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/data/data_file.hpp"
#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "engine/core/settings/control_file.hpp"
#include "engine/core/stages/coordinate_check.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/input_file.hpp"
#include "platform/numeric/memory_shortage.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {

namespace {

// The map plot takes its column count as a 32-bit integer.
constexpr std::int64_t kMostMapColumns = 2147483647;
// About what the search index holds for each datum while it is built (the
// cell keys, the search grid's copies of x and y, positions and rows) and
// for each of its cells (where the cell starts).
constexpr double kSearchIndexBytesPerPoint = 28.0;
constexpr double kSearchIndexBytesPerCell = sizeof(std::int32_t);

// A coordinate the kriged output's columns of x and y cannot write, for a message.
std::string unwritableCoordinate(char axis, double value) {
    return std::string(1, axis) + " = " + numeric::realText(value) + ", more than the kriged output can write (" +
           fieldRangeText(kCoordinateField) + ")";
}

Rectangle requestedRectangle(const Settings& s, const FalseOrigin& origin) {
    auto reduced = [](float value, double offset) {
        // The subtraction is done in 64 bits and only the difference is narrowed: 500100.5 less an
        // origin of 500000 gives 100.5.
        return static_cast<float>(static_cast<double>(value) - offset);
    };
    return {reduced(s.XLINT, origin.x), reduced(s.XHINT, origin.x), reduced(s.YLINT, origin.y),
            reduced(s.YHINT, origin.y)};
}

// The shortest text that reads back as the same value.
std::string shortest(float value) {
    // 32 characters are ample: a long case such as -1.1754944e-38 takes 14. to_chars writes no
    // terminating null, so the end pointer sets the length.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A count as a whole number while it is one exactly, else in six digits.
std::string countText(double count) {
    constexpr double kLargestExactCount = 1e15;
    // Below 1e15 a double still holds whole numbers exactly and the cast fits 64 bits; above it,
    // 2.5e15 is written as 2.5e+15.
    if (count < kLargestExactCount) return std::to_string(static_cast<std::int64_t>(count));
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", count);
    return text;
}

std::string gridTooLargeMessage(const RunContext& run, const RegularGrid& grid) {
    const Rectangle& r = run.prediction.interpolation;
    const FalseOrigin& origin = run.data.origin;
    auto limits = [](float low, float high, double offset) {
        return shortest(withOrigin(low, offset)) + " to " + shortest(withOrigin(high, offset));
    };
    std::string message = "DSTINC = " + shortest(run.settings().DSTINC) + " over the interpolation rectangle X " +
                          limits(r.xLow, r.xHigh, origin.x) + ", Y " + limits(r.yLow, r.yHigh, origin.y);
    if (grid.fit == GridFit::NotFinite)
        message += " gives no finite number of grid columns and rows";
    else
        message += " gives " + countText(grid.columns) + " columns x " + countText(grid.rows) + " rows = " +
                   countText(grid.points) + " prediction points, more than the kriged output can number (" +
                   countText(kMostGridPoints) + ")";
    return message + "; choose a larger DSTINC or a smaller rectangle (JSETINT, XLINT, XHINT, YLINT, YHINT)";
}

Flow readPredictionGrid(RunContext& run) {
    PredictionRun& prediction = run.prediction;
    const Settings& s = run.settings();
    run.report << numeric::FreeFormatLine().str() << '\n'
               << numeric::FreeFormatLine().text(" Grid File :").text(s.GRIDFILE, kLongNameLength).str()
               << '\n';
    // Cleared first, so that the message below does not carry an error left by an earlier call.
    errno = 0;
    // Owned by the run, as the points are needed after this function returns; endRun releases
    // them.
    prediction.gridPoints = std::make_unique<PointScratch>();
    if (!prediction.gridPoints->isOpen())
        return ioErrorStop(run, "cannot create a temporary file for the grid file's points: " +
                                    files::systemErrorText(errno));
    if (const numeric::InputFile input = numeric::inspectInputFile(s.GRIDFILE);
        input.kind == numeric::InputKind::Refused)
        return ioErrorStop(run, s.GRIDFILE + " is " + std::string(input.what) +
                                    ", not a file; set GRIDFILE to the grid file itself");
    // The points themselves go to the temporary file; the result carries their count and box or,
    // after a fault, what the messages below need.
    const GridFileResult grid = readGridFile(s.GRIDFILE, run.data.origin, *prediction.gridPoints);
    // Each outcome but Read returns, so the code after the switch can rely on a completed read.
    // Coordinates that do not fit stop the run as a setting problem, the other faults as input or
    // output errors.
    switch (grid.outcome) {
    case GridFileResult::Outcome::Read: break;
    case GridFileResult::Outcome::NotOpened:
        return ioErrorStop(run, s.GRIDFILE + ": cannot open the grid file (GRIDFILE): " + grid.faultText +
                                    "; a relative name must hold in the output directory too");
    case GridFileResult::Outcome::ReadFault:
        return ioErrorStop(run, s.GRIDFILE + ": " + grid.faultText +
                                    "; the grid file (GRIDFILE) must be a text file of x, y pairs, one a line");
    case GridFileResult::Outcome::Unfit:
        return settingStop(run, s.GRIDFILE + ", line " + std::to_string(grid.line) + ": the " + grid.axis +
                                    " coordinate (" + numeric::realText(grid.value) +
                                    ") does not fit a 32-bit real (at most " +
                                    numeric::realText(numeric::kLargestReal32) +
                                    " in magnitude); correct the grid file (GRIDFILE)");
    case GridFileResult::Outcome::Unwritable:
        return settingStop(run, s.GRIDFILE + ", line " + std::to_string(grid.line) + ": " +
                                    unwritableCoordinate(grid.axis, grid.value) +
                                    "; shift the coordinates of the grid file (GRIDFILE) and the data");
    case GridFileResult::Outcome::ScratchFailed:
        return ioErrorStop(run, "a temporary file of the grid file's points could not be written; check "
                                "the free space of the temporary folder");
    }
    // A file can be read without a fault and still yield no pair, so this needs a test of its own.
    if (grid.points == 0)
        return settingStop(run, s.GRIDFILE + ": no line of the grid file (GRIDFILE) reads as an x, y pair, "
                                             "so there is no point to predict at; check the grid file");
    if (checkCoordinatePlaces(run, &grid) == Flow::Stop) return Flow::Stop;
    // Writing left the position after the last point, and the points are next read from the first.
    prediction.gridPoints->rewind();
    prediction.fromGridFile = true;
    prediction.pointCount = grid.points;
    // A grid file gives no column count, so the map takes the whole part of the root: 1,000 points
    // give 31.6 and so 31 columns. Taking the minimum as a double keeps the conversion to 32 bits
    // in range.
    const double root = std::sqrt(static_cast<double>(grid.points));
    prediction.mapColumns = static_cast<std::int32_t>(std::min(root, static_cast<double>(kMostMapColumns)));
    // Too few points to span the field: keep the data rectangle for the report and the map.
    prediction.interpolation = grid.points < run.data.size() / 2 ? run.data.rectangle : grid.box;
    return Flow::Continue;
}

}  // namespace

Flow setUpPredictionPoints(RunContext& run) {
    PredictionRun& prediction = run.prediction;
    const Settings& s = run.settings();
    DataSet& data = run.data;

    // For a grid file this is provisional: readPredictionGrid replaces it with the file's box or
    // the data rectangle. The halving there is in whole numbers: with 99 data points, 49 grid
    // points use their own box and 48 do not.
    prediction.interpolation =
        run.switches.setInterval ? requestedRectangle(s, data.origin) : data.rectangle;
    if (run.switches.gridFile) {
        if (readPredictionGrid(run) == Flow::Stop) return Flow::Stop;
    } else {
        const RegularGrid grid = regularGridCounts(prediction.interpolation, s.DSTINC);
        if (grid.fit != GridFit::Fits) return settingStop(run, gridTooLargeMessage(run, grid));
        // The grid's points lie within the rectangle, written as the passes write them.
        const Rectangle& r = prediction.interpolation;
        // x and y each run between two limits, so testing the four limits covers the points
        // between them. The limits are widened to 64 bits before the origin is added, which keeps
        // the sum from being rounded to 32.
        for (const auto& [axis, value] : {std::pair{'x', double(r.xLow) + data.origin.x},
                                          std::pair{'x', double(r.xHigh) + data.origin.x},
                                          std::pair{'y', double(r.yLow) + data.origin.y},
                                          std::pair{'y', double(r.yHigh) + data.origin.y}})
            if (!kCoordinateField.holds(value))
                return settingStop(run, "the interpolation rectangle reaches " + unwritableCoordinate(axis, value) +
                                            "; set a smaller one (JSETINT, XLINT, XHINT, YLINT, YHINT) or shift the "
                                            "coordinates");
        if (checkCoordinatePlaces(run, nullptr) == Flow::Stop) return Flow::Stop;
        prediction.grid = grid.counts;
        prediction.pointCount = prediction.grid.points();
        // Limited in 64 bits before narrowing: 3,000,000,000 columns become 2,147,483,647 rather
        // than wrapping.
        prediction.mapColumns =
            static_cast<std::int32_t>(std::min<std::int64_t>(prediction.grid.columns, kMostMapColumns));
    }
    run.report << rectanglesSection(data.rectangle, prediction.interpolation, data.origin);

    // A reference, so the default radius lands in run.values, where reportKrigingSettings later
    // reads it.
    float& RADIUS = run.values.RADIUS;
    if (!run.switches.setRadius) RADIUS = defaultRadius(run.values.MAXPTS, data.rectangle, data.size());
    const float xRange = data.rectangle.xHigh - data.rectangle.xLow;
    const float yRange = data.rectangle.yHigh - data.rectangle.yLow;
    // The index covers the data rectangle, not the interpolation rectangle, because it holds the
    // data points and not the points to predict.
    const CellBounds bounds{data.rectangle.xLow, data.rectangle.xHigh, data.rectangle.yLow,
                            data.rectangle.yHigh};
    const std::int32_t NCX = cellCount(xRange, RADIUS), NCY = cellCount(yRange, RADIUS);
    // With 1,000,000 data points and 500 x 400 cells this is 28 x 1,000,000 + 4 x 200,000 =
    // 28,800,000 bytes. The product starts from a double, so NCX x NCY cannot overflow 32 bits.
    const double indexBytes = kSearchIndexBytesPerPoint * static_cast<double>(data.size()) +
                              kSearchIndexBytesPerCell * static_cast<double>(NCX) * NCY;
    numeric::holdOrThrow("the search index of " + numeric::groupedCount(data.size()) + " data points", indexBytes,
                         kFewerRecordsAdvice,
                         [&] {
                             buildCellIndex(data.X, data.Y, data.Z, bounds, NCX, NCY, prediction.index, data.X64,
                                            data.Y64);
                         });
    prediction.shape = searchShapeFrom(s, run.switches);

    run.report << dataCountSection(data.size());
    return Flow::Continue;
}

}  // namespace kestro::engine
