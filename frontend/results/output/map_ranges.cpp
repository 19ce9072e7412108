/*
 * Gives a map drawing its ranges and point count, taking them from the engine's short summary
 * where possible and from a pass over the kriged records otherwise. findRanges makes the choice:
 * it parses a summary that exists, then checks its name, age and ranges before using it. A summary
 * that parses but does not fit leads to the scan, while one that cannot be read ends the search
 * with its failure. Both readers return either a value or a failure, so half-filled ranges do not
 * reach the caller.
 */
#include "frontend/results/output/map_ranges.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

#include "frontend/common/text/input_files.hpp"
#include "frontend/common/text/item_reader.hpp"
#include "frontend/results/output/kriged_output.hpp"

namespace kestro::frontend {

namespace {

// A count as a whole number, clamped while still floating.
std::int64_t countOf(double value) {
    constexpr double kLargestCount = 9.0e15;  // whole doubles are exact below 2^53
    // The negated comparison also catches NaN, which compares false with everything, so NaN, zero
    // and negative counts all give 0.
    if (!(value > 0)) return 0;
    // Clamping comes before the cast, since converting a double outside the integer's range is
    // undefined: 3.7 gives 3 and 1e300 gives 9.0e15.
    return static_cast<std::int64_t>(std::min(std::floor(value), kLargestCount));
}

// Takes the summary's items in file order. Each reading method returns false once it has recorded
// a failure, so calls can be chained and the failure fetched once at the end.
class SummaryItems {
public:
    SummaryItems(std::istream& in, const std::filesystem::path& file) : m_items(in), m_file(file) {}

    bool pair(Extremes& extremes) {
        return number(extremes.minimum) && number(extremes.maximum);
    }
    bool number(double& value) {
        const std::optional<ItemReader::CheckedNumber> item = m_items.checkedNumber();
        if (!item) return fail(ReadFault::EndOfFile);
        if (!item->wellFormed) return fail(ReadFault::NotANumber);
        value = item->value;
        return true;
    }
    bool text(std::string& value) {
        const std::optional<std::string> item = m_items.text();
        if (!item) return fail(ReadFault::EndOfFile);
        const std::size_t first = item->find_first_not_of(' ');
        value = first == std::string::npos ? std::string() : item->substr(first);
        return true;
    }
    const ReadFailure& failure() const { return m_failure; }

private:
    bool fail(ReadFault fault) {
        // A fault reported by the item reader itself outranks the one passed in, so input that
        // stopped for such a reason is not described as merely ending early.
        if (!m_items.fault().empty())
            m_failure = ReadFailure{ReadFault::Unreadable, m_file, m_items.lineNumber(), m_items.fault()};
        else
            m_failure = ReadFailure{fault, m_file, m_items.lineNumber(), {}};
        return false;
    }
    ItemReader m_items;
    std::filesystem::path m_file;
    ReadFailure m_failure;
};

// Strictly older: equal times give false, and so does a time that cannot be read, which leaves the
// summary eligible.
bool olderThan(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    const auto firstTime = std::filesystem::last_write_time(first, error);
    if (error) return false;
    const auto secondTime = std::filesystem::last_write_time(second, error);
    if (error) return false;
    return firstTime < secondTime;
}

}  // namespace

ReadOutcome<SummaryRecord> readSummaryFile(const std::filesystem::path& file) {
    if (const std::optional<std::string_view> what = notAFile(file)) return notAFileFailure(file, *what);
    std::ifstream in(file, std::ios::binary);
    if (!in) return cannotOpen(file);
    SummaryItems items(in, file);
    SummaryRecord summary;
    MapRanges& ranges = summary.ranges;
    double count = 0;
    // The order of these calls is the file's layout. The chain stops at the first item that fails,
    // so the failure returned is that item's.
    if (!items.pair(ranges.x) || !items.pair(ranges.y) || !items.pair(ranges.prediction) ||
        !items.pair(ranges.error) || !items.number(count) || !items.text(summary.fileName))
        return items.failure();
    ranges.pointCount = countOf(count);
    ranges.anyEstimate = !ranges.prediction.empty();
    return summary;
}

ReadOutcome<MapRanges> scanKrigedFile(const std::filesystem::path& file) {
    KrigedOutputReader reader(file);
    MapRanges ranges;
    while (const std::optional<KrigedRecord> record = reader.next()) {
        // The order of the two checks matters: a missing prediction leaves everything untouched,
        // while a failed point is counted and widens x and y before the second check skips its
        // values.
        if (!record->hasPrediction()) continue;
        ++ranges.pointCount;
        ranges.x.widen(record->x);
        ranges.y.widen(record->y);
        if (!record->hasEstimate()) continue;
        ranges.anyEstimate = true;
        ranges.prediction.widen(record->prediction);
        ranges.error.widen(record->standardError);
    }
    // The loop ends the same way at the end of the file and at a fault, so only this check tells a
    // complete scan from a broken one.
    if (reader.failure()) return *reader.failure();
    return ranges;
}

ReadOutcome<FoundRanges> findRanges(const std::filesystem::path& directory, const std::string& fileName) {
    const std::filesystem::path krigedFile = directory / fileName;
    const std::filesystem::path summaryFile = directory / kSummaryFileName;
    std::error_code error;
    // Anything at the name is looked at: what is not a file is refused by name.
    if (std::filesystem::exists(summaryFile, error)) {
        ReadOutcome<SummaryRecord> summary = readSummaryFile(summaryFile);
        if (const ReadFailure* failure = std::get_if<ReadFailure>(&summary)) return *failure;
        const SummaryRecord& record = std::get<SummaryRecord>(summary);
        const bool belongs = record.fileName == fileName && !olderThan(summaryFile, krigedFile);
        // Inverted extremes such as 9.9E10 to -9.9E10 count as empty, and a standard error range
        // of -99 to 0.7 fails on its minimum; both lead to the scan.
        const bool holdsRanges = !record.ranges.prediction.empty() && !record.ranges.error.empty() &&
                                 record.ranges.error.minimum >= 0;
        if (belongs && holdsRanges) return FoundRanges{record.ranges, true};
    }
    ReadOutcome<MapRanges> scanned = scanKrigedFile(krigedFile);
    if (const ReadFailure* failure = std::get_if<ReadFailure>(&scanned)) return *failure;
    return FoundRanges{std::get<MapRanges>(scanned), false};
}

}  // namespace kestro::frontend
