/*
 * Takes a run from the name of its data file to sorted points with distinct locations, or stops it
 * with a message that says what to correct. DATA_INPUT drives the rest: it checks the file, counts
 * the records, rewinds, reads them into run.data, sorts them and merges duplicates. The count
 * comes first because it sizes the arrays, decides between local and global variograms and limits
 * the neighbour numbers. The helpers for counting and reading return what they found, and
 * DATA_INPUT turns that into a stop or goes on.
 */
#include "core/data/data_input.hpp"

#include <cmath>
#include <span>
#include <utility>

#include "core/data/sort_permute.hpp"
#include "core/output/report_head.hpp"
#include "core/settings/control_file.hpp"
#include "numeric/free_format_writer.hpp"
#include "numeric/input_file.hpp"
#include "numeric/real32_range.hpp"

namespace kestro::engine {

using numeric::FreeFormatLine;
using numeric::ReadStatus;

namespace {

// The first of x, y and the value that no 32-bit real holds, in that order.
std::optional<UnfitValue> unfitValue(std::span<const double> record, const DataColumns& columns, long line) {
    // The array order decides which fault is reported when a record has several.
    const std::pair<std::int32_t, const char*> judged[] = {
        {columns.ICOL_X, "x coordinate"}, {columns.ICOL_Y, "y coordinate"}, {columns.ICOL_Z, "value"}};
    for (const auto& [column, name] : judged) {
        // Column numbers count from 1, the record's entries from 0.
        const double value = record[static_cast<std::size_t>(column - 1)];
        if (!numeric::fitsReal32(value)) return UnfitValue{line, column, name, value};
    }
    return std::nullopt;
}

}  // namespace

CountPass countRecords(numeric::FreeFormatReader& reader, const DataColumns& columns, float VALMIS) {
    std::vector<double> record(static_cast<std::size_t>(columns.NUMCOL), 0.0);
    CountPass count;
    while (true) {
        const ReadStatus status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == ReadStatus::EndOfFile || numeric::isReadFault(status)) {
            count.end = status;
            return count;
        }
        if (status != ReadStatus::Ok) continue;
        // Counted before the VALMIS test, so records that the read pass drops are included.
        ++count.records;
        // As the read pass compares it: a NaN is not at or below VALMIS and is judged.
        const auto value = static_cast<float>(record[static_cast<std::size_t>(columns.ICOL_Z - 1)]);
        // Records at or below VALMIS are never judged, so a missing-value code too large for a
        // 32-bit real does not stop the run, nor do odd coordinates beside it.
        if (value <= VALMIS) continue;
        count.unfit = unfitValue(record, columns, reader.lineNumber());
        if (count.unfit) return count;
    }
}

// Fits the neighbour limits to the number of records. With 40 records a MINPTS of 50 becomes 40,
// and a MAXPTS of 40 or more becomes 41, while a MAXPTS of 39 stays.
void adjustNeighbourLimits(RunValues& values, std::int64_t recordCount) {
    if (values.MINPTS > recordCount) values.MINPTS = static_cast<std::int32_t>(recordCount);
    if (values.MAXPTS >= recordCount) values.MAXPTS = static_cast<std::int32_t>(recordCount + 1);
}

namespace {

// The offset that brings a large first coordinate near 10000; 0 when none.
bool originFor(double coordinate, double& offset) {
    // The negated test also turns away a NaN; offset is not written in that case.
    if (!(std::fabs(coordinate) > static_cast<double>(kLargeCoordinate))) return false;
    // The shift follows the sign: 5200000 gives the offset 5190000 and -5200000 gives -5190000, so
    // the reduced first coordinate is 10000 or -10000.
    offset = coordinate > 0 ? coordinate - kOriginShift : coordinate + kOriginShift;
    return true;
}

void widen(Rectangle& box, float x, float y) {
    box.xLow = std::min(box.xLow, x);
    box.xHigh = std::max(box.xHigh, x);
    box.yLow = std::min(box.yLow, y);
    box.yHigh = std::max(box.yHigh, y);
}

}  // namespace

ReadPassResult readRecords(numeric::FreeFormatReader& reader, const DataColumns& columns, float VALMIS,
                           bool lognormal, DataSet& data) {
    // One buffer serves every record; its length tells readReals how many numbers to expect.
    std::vector<double> record(static_cast<std::size_t>(columns.NUMCOL), 0.0);
    const auto column = [&](std::int32_t oneBased) { return record[static_cast<std::size_t>(oneBased - 1)]; };
    // Sized from recordCount, which the caller must have set. As that count includes dropped
    // records, the arrays need not grow while the file stays the same.
    data.X.reserve(static_cast<std::size_t>(data.recordCount + 5));
    data.Y.reserve(static_cast<std::size_t>(data.recordCount + 5));
    data.Z.reserve(static_cast<std::size_t>(data.recordCount + 5));
    bool first = true;
    while (true) {
        // Read as the count pass read them, so both passes keep the same records.
        const ReadStatus status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == ReadStatus::EndOfFile || numeric::isReadFault(status)) return {};
        if (status != ReadStatus::Ok) continue;
        double x = column(columns.ICOL_X);
        double y = column(columns.ICOL_Y);
        float z = static_cast<float>(column(columns.ICOL_Z));
        // This is the opposite of the count pass's test for ordinary numbers, and it also drops a
        // NaN.
        if (!(z > VALMIS)) continue;
        // Only a record that is kept may fix the origin, since a dropped one can carry meaningless
        // coordinates. Later records use the same offsets, which keeps distances between points
        // unchanged.
        if (first) {
            data.xOffsetOn = originFor(x, data.origin.x);
            data.yOffsetOn = originFor(y, data.origin.y);
            first = false;
        }
        // The reduction is done in 64 bits, before the cast to float below; in the other order the
        // small digits of a large coordinate would already be lost.
        if (data.xOffsetOn) x -= data.origin.x;
        if (data.yOffsetOn) y -= data.origin.y;
        if (lognormal) {
            // Ends the reading at this record, before it is stored; the line number is the only
            // field set in the result, and DATA_INPUT stops the run on it.
            if (!(z > 0)) return {reader.lineNumber()};
            z = std::log(z);
        }
        // With lognormal on, z is already a logarithm here, and so are the two extremes.
        data.valueMin = std::min(data.valueMin, z);
        data.valueMax = std::max(data.valueMax, z);
        data.X.push_back(static_cast<float>(x));
        data.Y.push_back(static_cast<float>(y));
        data.Z.push_back(z);
        widen(data.rectangle, data.X.back(), data.Y.back());
    }
}

void sortData(DataSet& data) {
    const std::int64_t n = data.size();
    if (n < 2) return;
    // Y and Z move with the keys in X, so that each position still describes one point.
    const CompanionArray byX[] = {data.Y.data(), data.Z.data()};
    SORT_PERMUTE(0, n - 1, data.X.data(), byX);
    const CompanionArray byY[] = {data.X.data(), data.Z.data()};
    // The first sort leaves points of equal x in no order that is relied on; each such run is now
    // sorted by y, which brings points at the same location side by side.
    for (std::int64_t start = 0; start < n;) {
        std::int64_t end = start;
        while (end + 1 < n && data.X[static_cast<std::size_t>(end + 1)] == data.X[static_cast<std::size_t>(start)]) ++end;
        if (end > start) SORT_PERMUTE(start, end, data.Y.data(), byY);
        start = end + 1;
    }
}

namespace {
// Stored coordinates this close are one location (in effect: equal).
constexpr float kSameLocation = 1E-12f;
}  // namespace

// Expects sorted data, because only neighbours are compared. The location and mean of each merged
// group are returned for the report; single points pass through unchanged.
std::vector<MergedDuplicate> mergeDuplicates(DataSet& data) {
    std::vector<MergedDuplicate> groups;
    auto& X = data.X;
    auto& Y = data.Y;
    auto& Z = data.Z;
    const std::size_t n = Z.size();
    // Compares a with the entry after it, so a + 1 must be below n; the loop below tests that
    // first.
    const auto linked = [&](std::size_t a) {
        return std::fabs(X[a] - X[a + 1]) < kSameLocation && std::fabs(Y[a] - Y[a + 1]) < kSameLocation;
    };
    std::size_t kept = 0;
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end + 1 < n && linked(end)) ++end;
        float value = Z[start];
        if (end > start) {
            // A 64-bit sum keeps a long run of duplicates from gathering rounding error; values
            // 10, 11 and 15 at one location give 12.
            double sum = 0;
            for (std::size_t k = start; k <= end; ++k) sum += Z[k];
            value = static_cast<float>(sum / static_cast<double>(end - start + 1));
            groups.push_back({X[start], Y[start], value});
        }
        // Writing in place works because kept is never ahead of start.
        X[kept] = X[start];
        Y[kept] = Y[start];
        Z[kept] = value;
        ++kept;
        start = end + 1;
    }
    // Cuts off the leftover entries behind the last kept point, so the three arrays stay equally
    // long.
    X.resize(kept);
    Y.resize(kept);
    Z.resize(kept);
    return groups;
}

namespace {

Flow missingDataFile(RunContext& run) {
    run.stopLine(FreeFormatLine().text("data file : ").text(run.settings().DATFIL, kLongNameLength).str());
    run.stopLine(FreeFormatLine().text("ERROR - data file does not exist,").str());
    return Flow::Stop;
}

// The advice to use a value at or below VALMIS works because countRecords passes over such records
// before judging them.
Flow unfitValueStop(RunContext& run, const UnfitValue& unfit) {
    return settingStop(run, run.settings().DATFIL + ", line " + std::to_string(unfit.line) + ": the " + unfit.name +
                                " in column " + std::to_string(unfit.column) + " (" + numeric::realText(unfit.value) +
                                ") does not fit a 32-bit real (at most " + numeric::realText(numeric::kLargestReal32) +
                                " in magnitude); correct the record, or give it a value at or below VALMIS to "
                                "drop it");
}

// Many records with a global variogram bring a question that the user may decline; few records
// with a local one bring only a notice, and the setting is changed regardless. The branches
// exclude each other, so a switch to local is not undone in the same call.
void chooseVariogramScope(RunContext& run, std::int64_t records) {
    // A reference, so the choice is written straight into the run's values.
    bool& local = run.values.localVariogram;
    if (!local && records > kManyRecordsForGlobal) {
        if (run.session.messageBox(kGlobalToLocalQuestion, "KESTRO", ui::Icon::Question, ui::Buttons::YesNo) ==
            ui::Answer::Yes)
            local = true;
    } else if (local && records < kFewRecordsForLocal) {
        run.session.messageBox(kLocalToGlobalText, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
        local = false;
    }
}

}  // namespace

Flow DATA_INPUT(RunContext& run) {
    const Settings& s = run.settings();
    const numeric::InputFile input =
        s.DATFIL.empty() ? numeric::InputFile{} : numeric::inspectInputFile(s.DATFIL);
    if (input.kind == numeric::InputKind::Absent) return missingDataFile(run);
    run.report << dataFileSection(s.DATFIL);
    if (input.kind == numeric::InputKind::Refused)
        return ioErrorStop(run, s.DATFIL + " is " + std::string(input.what) +
                                    ", not a file; set DATFIL to the data file itself");
    numeric::FreeFormatReader reader(s.DATFIL);
    if (!reader.isOpen()) return ioErrorStop(run, s.DATFIL + ": cannot open the data file (DATFIL) for reading");
    run.windowLine(FreeFormatLine().str());
    run.windowLine("         Reading & Sorting Data ...");

    DataSet& data = run.data;
    const DataColumns columns{s.NUMCOL, s.ICOL_X, s.ICOL_Y, s.ICOL_Z};
    const CountPass count = countRecords(reader, columns, s.VALMIS);
    // A read fault is handled before anything else in the result, since a count cut short by it
    // says nothing about the whole file.
    if (numeric::isReadFault(count.end))
        return ioErrorStop(run, s.DATFIL + ": " + reader.faultText() +
                                    "; the data file (DATFIL) must be a text file of records, one a line");
    if (count.unfit) return unfitValueStop(run, *count.unfit);
    // Must be set before readRecords, which reserves its arrays from it.
    data.recordCount = count.records;
    // The count pass left the reader at the end of the file; the read pass has to start again from
    // the top.
    reader.rewind();
    if (data.recordCount < kFewestRecords) return stopBox(run, kDataFileErrorText);
    chooseVariogramScope(run, data.recordCount);
    adjustNeighbourLimits(run.values, data.recordCount);

    const ReadPassResult read = readRecords(reader, columns, s.VALMIS, run.switches.lognormal, data);
    if (read.nonPositiveLine)
        return settingStop(run, s.DATFIL + ", line " + std::to_string(*read.nonPositiveLine) +
                                    ": a value not above 0 has no logarithm; set LOGNORM to 0 or "
                                    "VALMIS to drop such values");
    // Reached when the file has enough records but the VALMIS filter dropped every one.
    if (data.size() == 0)
        return settingStop(run, s.DATFIL + ": no record has a value above VALMIS; check VALMIS and "
                                           "ICOL_Z in the control file");
    // Each coordinate fits a 32-bit real, yet their difference may not: -3e38 and 3e38 lie 6e38
    // apart, which overflows to infinity. Checked before any sorting is done.
    const Rectangle& box = data.rectangle;
    if (!std::isfinite(box.xHigh - box.xLow) || !std::isfinite(box.yHigh - box.yLow))
        return settingStop(run, s.DATFIL + ": the coordinates spread wider than a 32-bit real holds; "
                                           "shift or rescale them (for example to other units)");
    sortData(data);
    // The merged locations are in reduced coordinates, so the origin is put back for the report.
    for (const MergedDuplicate& group : mergeDuplicates(data))
        run.report << duplicateSection(withOrigin(group.x, data.origin.x), withOrigin(group.y, data.origin.y),
                                       group.averaged);
    // The earlier check counted records before filtering and merging, so a long file can still
    // leave too few points here.
    if (data.size() < kFewestRecords)
        return settingStop(run, s.DATFIL + ": all kept records lie at one location; kriging needs at "
                                           "least two distinct points");
    return Flow::Continue;
}

}  // namespace kestro::engine
