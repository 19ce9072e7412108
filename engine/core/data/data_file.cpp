/*
 * Turns a file of records into sorted arrays with one point per location, reading the file twice.
 * The count pass finds how many records there are and stops at the first number that cannot be
 * kept; the read pass filters again, reduces the coordinates by the false origin and fills the
 * arrays. Both passes fold the numbers they read into a fingerprint, so a caller can tell whether
 * the file changed in between. The caller sets recordCount and rewinds the reader between the
 * passes, then calls sortData before mergeDuplicates, which compares neighbours only.
 */
#include "engine/core/data/data_file.hpp"

#include <bit>
#include <cmath>
#include <span>
#include <utility>

#include "engine/core/data/sort_permute.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {

using numeric::ReadStatus;

namespace {

// The first of x, y and the value that no 32-bit real holds, in that order;
// then the value when `valueField` cannot write it.
std::optional<UnfitValue> unfitValue(std::span<const double> record, const DataColumns& columns, long line,
                                     const numeric::FixedField& valueField) {
    const std::pair<std::int32_t, const char*> judged[] = {
        {columns.ICOL_X, "x coordinate"}, {columns.ICOL_Y, "y coordinate"}, {columns.ICOL_Z, "value"}};
    for (const auto& [column, name] : judged) {
        const double value = record[static_cast<std::size_t>(column - 1)];
        if (!numeric::fitsReal32(value)) return UnfitValue{line, column, name, value};
    }
    // Judged as it is kept and written: as a 32-bit real.
    const double value = record[static_cast<std::size_t>(columns.ICOL_Z - 1)];
    // The last field marks a value that fits a 32-bit real but is too wide for the output field.
    if (!valueField.holds(static_cast<float>(value))) return UnfitValue{line, columns.ICOL_Z, "value", value, true};
    return std::nullopt;
}

// Adds a record's numbers, bit for bit, to what a reading has seen (64-bit FNV-1a).
void addRecord(RecordsRead& read, std::span<const double> record) {
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    ++read.records;
    for (const double value : record) {
        auto bits = std::bit_cast<std::uint64_t>(value);
        // Bytes are taken from the low end by shifting, so the result does not depend on the
        // machine's byte order. It does depend on the order of the numbers, and tells 0.0 from
        // -0.0.
        for (int byte = 0; byte < 8; ++byte, bits >>= 8) read.fingerprint = (read.fingerprint ^ (bits & 0xFF)) * kPrime;
    }
}

}  // namespace

CountPass countRecords(numeric::FreeFormatReader& reader, const DataColumns& columns, float VALMIS,
                       const numeric::FixedField& valueField) {
    std::vector<double> record(static_cast<std::size_t>(columns.NUMCOL), 0.0);
    CountPass count;
    while (true) {
        const ReadStatus status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == ReadStatus::EndOfFile || numeric::isReadFault(status)) {
            count.end = status;
            return count;
        }
        // A record that does not read as numbers is skipped and enters neither the count nor the
        // fingerprint.
        if (status != ReadStatus::Ok) continue;
        // Added before the VALMIS test, so the count includes missing values and is an upper bound
        // on the records kept.
        addRecord(count.read, record);
        // As the read pass compares it: a NaN is not at or below VALMIS and is judged.
        const auto value = static_cast<float>(record[static_cast<std::size_t>(columns.ICOL_Z - 1)]);
        // The value is narrowed to VALMIS's own precision first. A code of -999.9 in the file is
        // slightly above -999.9f as a double and would otherwise pass as a real value.
        if (value <= VALMIS) continue;
        count.unfit = unfitValue(record, columns, reader.lineNumber(), valueField);
        if (count.unfit) return count;
    }
}

namespace {

// The offset that brings a large first coordinate near 10000; 0 when none.
bool originFor(double coordinate, double& offset) {
    // Written as a negated comparison so that a NaN also gets no offset; the caller's offset is
    // then left untouched.
    if (!(std::fabs(coordinate) > static_cast<double>(kLargeCoordinate))) return false;
    // A first coordinate of 435000 gives the offset 425000 and is itself reduced to 10000; -435000
    // gives -425000 and becomes -10000.
    offset = coordinate > 0 ? coordinate - kOriginShift : coordinate + kOriginShift;
    return true;
}

void widen(Rectangle& box, float x, float y) {
    box.xLow = std::min(box.xLow, x);
    box.xHigh = std::max(box.xHigh, x);
    box.yLow = std::min(box.yLow, y);
    box.yHigh = std::max(box.yHigh, y);
}

// The arrays take this many records more than the count.
constexpr std::int64_t kSpareRecords = 5;

}  // namespace

// Each record takes 28 bytes: three 32-bit reals and two 64-bit ones. The spare records are those
// readRecords reserves, so the two must change together.
double dataArrayBytes(std::int64_t records) {
    return (3.0 * sizeof(float) + 2.0 * sizeof(double)) * static_cast<double>(records + kSpareRecords);
}

ReadPassResult readRecords(numeric::FreeFormatReader& reader, const DataColumns& columns, float VALMIS,
                           bool lognormal, DataSet& data) {
    std::vector<double> record(static_cast<std::size_t>(columns.NUMCOL), 0.0);
    const auto column = [&](std::int32_t oneBased) { return record[static_cast<std::size_t>(oneBased - 1)]; };
    for (std::vector<float>* array : {&data.X, &data.Y, &data.Z})
        array->reserve(static_cast<std::size_t>(data.recordCount + kSpareRecords));
    for (std::vector<double>* array : {&data.X64, &data.Y64})
        array->reserve(static_cast<std::size_t>(data.recordCount + kSpareRecords));
    bool first = true;
    ReadPassResult result;
    while (true) {
        // Read as the count pass read them, so both passes keep the same records.
        const ReadStatus status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == ReadStatus::EndOfFile || numeric::isReadFault(status)) {
            result.end = status;
            return result;
        }
        if (status != ReadStatus::Ok) continue;
        // Folded in before any filtering, as in countRecords; otherwise the two fingerprints would
        // differ for an unchanged file.
        addRecord(result.read, record);
        double x = column(columns.ICOL_X);
        double y = column(columns.ICOL_Y);
        float z = static_cast<float>(column(columns.ICOL_Z));
        if (!(z > VALMIS)) continue;
        // The first kept record settles the offsets for the whole data set, so this must happen
        // before any coordinate is reduced or stored.
        if (first) {
            data.xOffsetOn = originFor(x, data.origin.x);
            data.yOffsetOn = originFor(y, data.origin.y);
            data.firstLine = reader.lineNumber();
            first = false;
        }
        // Takes both the reduced coordinates and those read from the file, so it must come before
        // the subtractions below overwrite x and y.
        data.farthest.consider(data.xOffsetOn ? x - data.origin.x : x, data.yOffsetOn ? y - data.origin.y : y,
                               reader.lineNumber(), x, y);
        // Subtracting in double before narrowing saves digits: 32-bit reals lie 0.5 apart near
        // 5200000 but only about 0.001 apart near 10000.
        if (data.xOffsetOn) x -= data.origin.x;
        if (data.yOffsetOn) y -= data.origin.y;
        if (lognormal) {
            if (!(z > 0)) {
                result.nonPositiveLine = reader.lineNumber();
                return result;
            }
            z = std::log(z);
        }
        // Taken after the logarithm, so with lognormal on the extremes are those of the
        // logarithms.
        data.valueMin = std::min(data.valueMin, z);
        data.valueMax = std::max(data.valueMax, z);
        data.X.push_back(static_cast<float>(x));
        data.Y.push_back(static_cast<float>(y));
        data.Z.push_back(z);
        data.X64.push_back(x);
        data.Y64.push_back(y);
        // The box is widened by the stored 32-bit coordinates, not the 64-bit ones, so it encloses
        // the points exactly as X and Y hold them.
        widen(data.rectangle, data.X.back(), data.Y.back());
    }
}

void sortData(DataSet& data) {
    const std::int64_t n = data.size();
    if (n < 2) return;
    // Data made without their 64-bit coordinates (by hand, in tests) have none to move.
    const std::size_t companions = data.hasCoordinates64() ? 4 : 2;
    // The 64-bit arrays stand last, so cutting the list to two companions leaves them out.
    const CompanionArray byXArrays[] = {data.Y.data(), data.Z.data(), data.X64.data(), data.Y64.data()};
    const std::span<const CompanionArray> byX(byXArrays, companions);
    sortKeysAndCompanions(0, n - 1, data.X.data(), byX);
    const CompanionArray byYArrays[] = {data.X.data(), data.Z.data(), data.X64.data(), data.Y64.data()};
    const std::span<const CompanionArray> byY(byYArrays, companions);
    // Walks the runs of equal x and sorts each by y. For x = 1, 2, 2, 3 only positions 1 to 2 are
    // sorted again.
    for (std::int64_t start = 0; start < n;) {
        std::int64_t end = start;
        while (end + 1 < n && data.X[static_cast<std::size_t>(end + 1)] == data.X[static_cast<std::size_t>(start)]) ++end;
        if (end > start) sortKeysAndCompanions(start, end, data.Y.data(), byY);
        start = end + 1;
    }
}

double sortBytes(std::int64_t points) { return 2.0 * sizeof(std::int64_t) * static_cast<double>(points); }

namespace {
// Stored coordinates this close are one location (in effect: equal).
constexpr float kSameLocation = 1E-12f;
}  // namespace

// Compacts the arrays in place: kept never passes start, so no point is overwritten before it is
// read. Values 2, 4, 9 with the first two at one location become 3, 9.
std::vector<MergedDuplicate> mergeDuplicates(DataSet& data) {
    std::vector<MergedDuplicate> groups;
    auto& X = data.X;
    auto& Y = data.Y;
    auto& Z = data.Z;
    const std::size_t n = Z.size();
    const bool full = data.hasCoordinates64();
    // Reads entry a + 1, so the caller checks first that it exists.
    const auto linked = [&](std::size_t a) {
        return std::fabs(X[a] - X[a + 1]) < kSameLocation && std::fabs(Y[a] - Y[a + 1]) < kSameLocation;
    };
    std::size_t kept = 0;
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end + 1 < n && linked(end)) ++end;
        float value = Z[start];
        if (end > start) {
            // Summed in double to limit rounding. When Z holds logarithms, this is the mean of the
            // logarithms.
            double sum = 0;
            for (std::size_t k = start; k <= end; ++k) sum += Z[k];
            value = static_cast<float>(sum / static_cast<double>(end - start + 1));
            groups.push_back({X[start], Y[start], value});
        }
        X[kept] = X[start];
        Y[kept] = Y[start];
        Z[kept] = value;
        if (full) {
            data.X64[kept] = data.X64[start];
            data.Y64[kept] = data.Y64[start];
        }
        ++kept;
        start = end + 1;
    }
    X.resize(kept);
    Y.resize(kept);
    Z.resize(kept);
    if (full) {
        data.X64.resize(kept);
        data.Y64.resize(kept);
    }
    return groups;
}

}  // namespace kestro::engine
