/*
 * Makes two passes over the data: the first counts the readable records and stops at a number too
 * large for 32 bits, the second collects the points. The count sets the keep probability that the
 * second pass uses, so it must be complete before any point is read. Both passes skip unreadable
 * records and go on, and the caller rewinds the reader between them.
 */
#include "auxiliary/pairstat/lib/data_intake.hpp"

#include <utility>

#include "platform/numeric/random.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::pairstat {

namespace {

// False for nan, so such a value is not passed over as missing but goes on to be judged and
// reported as unfit.
bool atOrBelowCode(double value, float missingValue) { return static_cast<float>(value) <= missingValue; }

}  // namespace

RecordCount countRecords(numeric::FreeFormatReader& reader, const PairstatRequest& request) {
    std::vector<double> record(static_cast<std::size_t>(request.columnCount));
    const std::pair<std::int32_t, const char*> judged[] = {
        {request.xColumn, "x coordinate"}, {request.yColumn, "y coordinate"}, {request.valueColumn, "value"}};
    RecordCount count;
    for (;;) {
        const auto status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == numeric::ReadStatus::EndOfFile || numeric::isReadFault(status)) {
            count.end = status;
            return count;
        }
        if (status != numeric::ReadStatus::Ok) continue;
        // Counted before the missing-value test, so missing records also lower the keep
        // probability: of 20000 records with half of them missing, about 5000 points remain, not
        // 10000.
        ++count.records;
        if (atOrBelowCode(record[static_cast<std::size_t>(request.valueColumn - 1)], request.missingValue)) continue;
        for (const auto& [column, name] : judged) {
            const double value = record[static_cast<std::size_t>(column - 1)];
            if (!numeric::fitsReal32(value)) {
                count.unfit = UnfitValue{reader.lineNumber(), column, name, value};
                return count;
            }
        }
    }
}

float keepProbability(std::int64_t recordCount) {
    if (recordCount <= kThinningTarget) return 1.0f;
    // For 40000 records this gives 10000 / 40000 = 0.25.
    return static_cast<float>(kThinningTarget) / static_cast<float>(recordCount);
}

PointSet readPoints(numeric::FreeFormatReader& reader, const PairstatRequest& request,
                    float probability) {
    // A slash ends a record early and keeps the previous record's values, so
    // the buffer lives across records.
    std::vector<double> record(static_cast<std::size_t>(request.columnCount));
    const auto xIndex = static_cast<std::size_t>(request.xColumn - 1);
    const auto yIndex = static_cast<std::size_t>(request.yColumn - 1);
    const auto valueIndex = static_cast<std::size_t>(request.valueColumn - 1);
    const bool thinning = probability < 1.0f;
    numeric::UniformGenerator generator;
    PointSet points;
    for (;;) {
        // Read as the count read them, so both passes keep the same records.
        const auto status = reader.readReals(record, numeric::NonFinite::Read);
        if (status == numeric::ReadStatus::EndOfFile || numeric::isReadFault(status)) break;
        if (status != numeric::ReadStatus::Ok) continue;
        // Tested before the draw, so a missing record uses up no random number and does not shift
        // the draws of the records after it.
        if (!(static_cast<float>(record[valueIndex]) > request.missingValue)) continue;
        if (thinning && !(generator.next() < probability)) continue;
        points.x.push_back(record[xIndex]);
        points.y.push_back(record[yIndex]);
        points.value.push_back(record[valueIndex]);
    }
    return points;
}

}  // namespace kestro::pairstat
