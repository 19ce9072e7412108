/*
 * Supplies the points to predict at, from a regular grid or from a file of coordinates, and
 * derives a search radius and cell count. A regular grid stores no points: its counts are worked
 * out once and each point is computed from its row and column. File points are checked, shifted to
 * the false origin and written to a scratch file, which has to be rewound between writing and
 * reading back.
 */
#include "engine/core/prediction/prediction_points.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <tuple>

#include "engine/core/output/output_records.hpp"
#include "engine/core/search/cell_index.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {

namespace {

// The quotient of the 32-bit span and spacing is kept in 64 bits: rounded to
// 32 bits, 10 / 0.1 would become exactly 100 and add a column at 10, beyond
// the limit the spacing never quite reaches. A zero spacing or an infinite
// span gives a count that is not finite.
double countFromQuotient(float low, float high, float step) {
    if (step < 0.0f) return 0.0;
    const double quotient = static_cast<double>(high - low) / static_cast<double>(step);
    if (!std::isfinite(quotient)) return quotient;
    if (quotient < 0.0) return 0.0;  // reversed limits
    // With 0..10 and 0.1 the quotient is just under 100, so the floor gives 99 and the count 100,
    // the last column lying at about 9.9. Equal limits give one column.
    return std::floor(quotient) + 1.0;
}

}  // namespace

RegularGrid regularGridCounts(const Rectangle& rectangle, float DSTINC) {
    RegularGrid grid;
    grid.columns = countFromQuotient(rectangle.xLow, rectangle.xHigh, DSTINC);
    grid.rows = countFromQuotient(rectangle.yLow, rectangle.yHigh, DSTINC);
    // Tested before the product, because 0 columns times infinitely many rows is not a number and
    // would pass the comparison with kMostGridPoints.
    if (!std::isfinite(grid.columns) || !std::isfinite(grid.rows)) {
        grid.fit = GridFit::NotFinite;
        return grid;
    }
    grid.points = grid.columns * grid.rows;
    if (grid.points > kMostGridPoints) {
        grid.fit = GridFit::TooManyPoints;
        return grid;
    }
    // Both counts are at most kMostGridPoints here, unless the other is 0.
    if (grid.points > 0.0)
        grid.counts = {static_cast<std::int64_t>(grid.rows), static_cast<std::int64_t>(grid.columns)};
    return grid;
}

// Row 0 is the top edge and rows go down, columns go right from xLow. Multiplying by the index,
// rather than adding the spacing repeatedly, keeps rounding from building up along a row.
GridPoint regularGridPoint(const Rectangle& rectangle, float DSTINC, std::int64_t rowIndex,
                           std::int64_t columnIndex) {
    return {rectangle.xLow + static_cast<float>(columnIndex) * DSTINC,
            rectangle.yHigh - static_cast<float>(rowIndex) * DSTINC};
}

// Eight times the side of a square that holds MAXPTS data at mean density: 16 points wanted from
// 400 over 100 by 100 give 8 x 20 = 160. The result is not finite when pointCount is 0.
float defaultRadius(std::int32_t MAXPTS, const Rectangle& data, std::int64_t pointCount) {
    const float area = (data.xHigh - data.xLow) * (data.yHigh - data.yLow);
    return 8.0f * std::sqrt(static_cast<float>(MAXPTS) * area / static_cast<float>(pointCount));
}

// Cells come out about half a radius wide: range 100 and RADIUS 20 give 10.0001. The slight
// stretch keeps a whole quotient from being cut to the number below.
std::int32_t cellCount(float range, float RADIUS) {
    return truncateWithin(4.0f * range * 1.00001f / (2.0f * RADIUS), 1, kMaxCellIndexSide);
}

// tmpfile returns null when it cannot create the file; the failure then shows at the first write,
// rewind or read, each of which tests m_file.
PointScratch::PointScratch() : m_fileOwner(std::tmpfile()), m_file(m_fileOwner.get()) {}

// The total grows by the record's own count, not by one, and only once the write has succeeded.
bool PointScratch::write(const Record& record) {
    if (!m_file || std::fwrite(&record, sizeof record, 1, m_file) != 1) return false;
    m_count += record.count;
    return true;
}

// The flush brings out a write error still held in the buffer, and the stream needs this step
// between writing and reading.
bool PointScratch::rewind() {
    return m_file && std::fflush(m_file) == 0 && std::fseek(m_file, 0, SEEK_SET) == 0;
}

// The end of the file, a read error and a missing file all come back as an empty optional.
std::optional<PointScratch::Record> PointScratch::read() {
    Record record;
    if (!m_file || std::fread(&record, sizeof record, 1, m_file) != 1) return std::nullopt;
    return record;
}

GridFileResult readGridFile(const std::string& path, const FalseOrigin& origin,
                            PointScratch& scratch) {
    using Outcome = GridFileResult::Outcome;
    GridFileResult result;
    // Starts inside out so that the first point sets all four sides; a file without points leaves
    // it that way.
    result.box = {1.0e20f, -1.0e20f, 1.0e20f, -1.0e20f};
    // Cleared so that an earlier call's error is not reported as the reason for this one.
    errno = 0;
    numeric::FreeFormatReader reader(path);
    if (!reader.isOpen()) {
        result.faultText = files::systemErrorText(errno);
        return result;
    }
    double xy[2] = {0.0, 0.0};
    for (;;) {
        const auto status = reader.readReals(xy, numeric::NonFinite::Read);
        if (status == numeric::ReadStatus::EndOfFile) break;
        if (numeric::isReadFault(status)) {
            result.outcome = Outcome::ReadFault;
            result.faultText = reader.faultText();
            return result;
        }
        // A record that cannot be read as numbers is skipped and takes no point number.
        if (status == numeric::ReadStatus::Error) continue;
        // x is tested before y, so the first bad axis is the one reported. Both the value as given
        // and the shifted one must fit, and a misfit takes precedence over a value the output
        // field cannot hold.
        for (const auto& [axis, value, offset] : {std::tuple{'x', xy[0], origin.x}, std::tuple{'y', xy[1], origin.y}}) {
            const bool fits = numeric::fitsReal32(value) && numeric::fitsReal32(value - offset);
            if (!fits || !kCoordinateField.holds(value)) {
                result.outcome = fits ? Outcome::Unwritable : Outcome::Unfit;
                result.line = reader.lineNumber();
                result.axis = axis;
                result.value = value;
                return result;
            }
        }
        result.farthest.consider(xy[0] - origin.x, xy[1] - origin.y, reader.lineNumber(), xy[0], xy[1]);
        PointScratch::Record record;
        record.point = ++result.points;
        record.x = xy[0];
        record.y = xy[1];
        // Subtracted in 64 bits before narrowing: 5000000.3 less an origin of 5000000 keeps its
        // 0.3, while narrowing first would have made it 5000000.5.
        record.reducedX = static_cast<float>(xy[0] - origin.x);
        record.reducedY = static_cast<float>(xy[1] - origin.y);
        if (!scratch.write(record)) {
            result.outcome = Outcome::ScratchFailed;
            return result;
        }
        result.box.xLow = std::min(result.box.xLow, record.reducedX);
        result.box.xHigh = std::max(result.box.xHigh, record.reducedX);
        result.box.yLow = std::min(result.box.yLow, record.reducedY);
        result.box.yHigh = std::max(result.box.yHigh, record.reducedY);
    }
    result.outcome = Outcome::Read;
    return result;
}

}  // namespace kestro::engine
