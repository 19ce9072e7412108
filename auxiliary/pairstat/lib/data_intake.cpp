#include "data_intake.hpp"

#include "numeric/random.hpp"

namespace kestro::pairstat {

std::int64_t countRecords(numeric::FreeFormatReader& reader, std::int32_t columnCount) {
    std::vector<double> record(static_cast<std::size_t>(columnCount));
    std::int64_t count = 0;
    for (;;) {
        const auto status = reader.readReals(record);
        if (status == numeric::ReadStatus::EndOfFile) return count;
        if (status == numeric::ReadStatus::Ok) ++count;
    }
}

float keepProbability(std::int64_t recordCount) {
    if (recordCount <= kThinningTarget) return 1.0f;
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
        const auto status = reader.readReals(record);
        if (status == numeric::ReadStatus::EndOfFile) break;
        if (status != numeric::ReadStatus::Ok) continue;
        if (!(static_cast<float>(record[valueIndex]) > request.missingValue)) continue;
        if (thinning && !(generator.next() < probability)) continue;
        points.x.push_back(record[xIndex]);
        points.y.push_back(record[yIndex]);
        points.value.push_back(record[valueIndex]);
    }
    return points;
}

}  // namespace kestro::pairstat
