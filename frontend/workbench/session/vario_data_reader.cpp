#include "frontend/workbench/session/vario_data_reader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "frontend/common/text/input_files.hpp"
#include "frontend/common/text/item_reader.hpp"

namespace kestro::workbench {
namespace {

// The forms run time's error numbers that follow "Bad File, Error # ".
constexpr int kNoError = 0;
constexpr int kIllegalFunctionCall = 5;
constexpr int kFileNotFound = 53;
constexpr int kReadPastEnd = 62;
constexpr int kFileAccessError = 75;

enum class RecordRead { Complete, FileEnded, EndedInside };

// The next `count` items; FileEnded when no item is left, EndedInside when
// the file ends within the record.
RecordRead nextRecord(frontend::ItemReader& reader, std::size_t count, std::vector<double>& record) {
    record.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> item = reader.number();
        if (!item) return i == 0 ? RecordRead::FileEnded : RecordRead::EndedInside;
        record.push_back(*item);
    }
    return RecordRead::Complete;
}

std::size_t columnIndex(double column) { return static_cast<std::size_t>(std::nearbyint(column)) - 1; }

// The error number of a fault and, where the number alone would not say
// it, the fault in words.
struct DataFault {
    int error = kNoError;
    std::string detail;
};

// A line the reader could not take (too long, or a failed read) ends the
// file for it; that is a fault of its own, not the end of the data.
DataFault lineFault(const frontend::ItemReader& reader, const std::filesystem::path& file) {
    if (reader.fault().empty()) return {};
    return {kFileAccessError, frontend::dataFileFaultText(file.string(), reader.fault())};
}

// The records of the file, or the first fault.
struct RecordCount {
    std::int32_t count = 0;
    DataFault fault;
};

RecordCount countRecords(const std::filesystem::path& file, std::size_t columns) {
    if (const std::optional<std::string_view> what = frontend::notAFile(file))
        return {0, {kFileAccessError, frontend::dataFileNotAFileText(file.string(), *what)}};
    RecordCount result;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {0, {kFileNotFound, {}}};
    frontend::ItemReader reader(in);
    std::vector<double> record;
    for (;;) {
        const RecordRead read = nextRecord(reader, columns, record);
        if (const DataFault fault = lineFault(reader, file); fault.error != kNoError) return {result.count, fault};
        if (read == RecordRead::FileEnded) return result;
        if (read == RecordRead::EndedInside) return {result.count, {kReadPastEnd, {}}};
        ++result.count;
    }
}

struct ReadPlan {
    std::size_t recordLength = 0, x = 0, y = 0, z = 0;
    bool logTransform = false;
    std::int32_t count = 0;
    std::vector<std::int32_t> index;  // filled when thinning
};

// The reading pass; no fault, or the first one.
DataFault readPoints(const std::filesystem::path& file, const ReadPlan& plan, PointStore& store,
                     const VarioDataCallbacks& callbacks) {
    const bool thin = !plan.index.empty();
    const auto size = static_cast<std::size_t>(thin ? kThinnedStoreSize : plan.count);
    store.loaded = false;
    store.count = 0;
    store.x.assign(size, 0.0);
    store.y.assign(size, 0.0);
    store.z.assign(size, 0.0f);
    std::ifstream in(file, std::ios::binary);
    if (!in) return {kFileNotFound, {}};
    frontend::ItemReader reader(in);
    std::vector<double> record;
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < plan.count; ++i) {
        callbacks.progress(i + 1);
        if (nextRecord(reader, plan.recordLength, record) != RecordRead::Complete) {
            if (DataFault fault = lineFault(reader, file); fault.error != kNoError) return fault;
            return {kReadPastEnd, {}};
        }
        if (thin && !(plan.index[static_cast<std::size_t>(i)] <= kThinnedPointCount && kept < kThinnedPointCount))
            continue;
        double value = record[plan.z];
        if (plan.logTransform) {
            if (!(value > 0.0)) return {kIllegalFunctionCall, {}};
            value = std::log(value);
        }
        const auto k = static_cast<std::size_t>(kept);
        store.x[k] = record[plan.x];
        store.y[k] = record[plan.y];
        store.z[k] = static_cast<float>(value);
        store.count = ++kept;
    }
    return {};
}

}  // namespace

void shuffleIndex(std::vector<std::int32_t>& index, std::int32_t n, const std::function<double()>& uniform) {
    for (std::int32_t i = n; i >= 1; --i) {
        // Limited to 1..i also for a generator that gives 1.
        const std::int32_t j = std::clamp(static_cast<std::int32_t>(std::floor(uniform() * i)) + 1, 1, i);
        std::swap(index[static_cast<std::size_t>(i - 1)], index[static_cast<std::size_t>(j - 1)]);
    }
}

int readVariogramData(const std::filesystem::path& file, const VarioDataColumns& columns, PointStore& store,
                      const VarioDataCallbacks& callbacks) {
    const double ncol = columns.columnCount;
    if (ncol > kMostReaderColumns) {
        callbacks.message("Error, Max No. Column = 50");
        return 1;
    }
    if (columns.xColumn > ncol || columns.yColumn > ncol || columns.valueColumn > ncol) {
        callbacks.message("Error, Column x, y, z > No. Column");
        return 1;
    }
    if (!(columns.xColumn >= 1 && columns.yColumn >= 1 && columns.valueColumn >= 1)) {
        callbacks.message("Error, Data column has not been specified");
        return 1;
    }
    ReadPlan plan;
    plan.recordLength = static_cast<std::size_t>(std::nearbyint(ncol));
    plan.x = columnIndex(columns.xColumn);
    plan.y = columnIndex(columns.yColumn);
    plan.z = columnIndex(columns.valueColumn);
    plan.logTransform = columns.logTransform;

    // The status line takes the error number; the message box also the
    // fault in words, when there are any.
    const auto fail = [&](const DataFault& fault) {
        const std::string text = "Bad File, Error # " + std::to_string(fault.error);
        callbacks.warning(text);
        callbacks.message(fault.detail.empty() ? text : text + '\n' + fault.detail);
        callbacks.progress(0);
        return 1;
    };
    const RecordCount counted = countRecords(file, plan.recordLength);
    if (counted.fault.error != kNoError) return fail(counted.fault);
    plan.count = counted.count;
    callbacks.progressMaximum(plan.count);
    callbacks.warning("Reading Data");
    if (plan.count > kThinnedPointCount) {
        if (!callbacks.askYesNo("No. of data > 5000 It is recomended to use the local variogram. "
                                "Do you still want to continue?"))
            return 1;
        plan.index.resize(static_cast<std::size_t>(plan.count));
        for (std::int32_t i = 0; i < plan.count; ++i) plan.index[static_cast<std::size_t>(i)] = i + 1;
        shuffleIndex(plan.index, plan.count, callbacks.uniform);
    }
    if (const DataFault fault = readPoints(file, plan, store, callbacks); fault.error != kNoError) return fail(fault);
    callbacks.progress(0);
    callbacks.warning("Data Read");
    if (plan.logTransform) callbacks.warning("Log transform data");
    store.loaded = true;
    return 0;
}

}  // namespace kestro::workbench
