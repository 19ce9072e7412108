#include "frontend/columns/count/column_count.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frontend/common/text/input_files.hpp"
#include "frontend/common/text/item_reader.hpp"
#include "platform/numeric/bounded_line.hpp"

namespace kestro::frontend {

namespace {

ColumnScan failed(ScanStatus status, int errorNumber, std::string problem = {}) {
    ColumnScan scan;
    scan.status = status;
    scan.errorNumber = errorNumber;
    scan.problem = std::move(problem);
    return scan;
}

}  // namespace

std::size_t countItems(std::string_view text) {
    std::istringstream in{std::string(text)};
    ItemReader reader(in);
    std::size_t count = 0;
    while (reader.number()) ++count;
    return count;
}

ColumnScan scanDataLines(std::istream& in) {
    ColumnScan scan;
    long lineNumber = 0;
    for (std::string& line : scan.lines) {
        const numeric::BoundedLine read = numeric::readBoundedLine(in, line);
        ++lineNumber;
        if (read.result == numeric::LineRead::End) return failed(ScanStatus::TooFewLines, kReadPastEndError);
        if (read.result != numeric::LineRead::Line) {
            const int errorNumber = read.result == numeric::LineRead::TooLong ? kFileAccessError : kDeviceError;
            return failed(ScanStatus::Unreadable, errorNumber, numeric::lineFaultText(lineNumber, read));
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    // Line 1 is shown only, so a header does not disturb the count.
    scan.itemCount = countItems(scan.lines[1] + '\n' + scan.lines[2] + '\n' + scan.lines[3]);
    scan.columns = static_cast<int>(scan.itemCount / 3);
    scan.status = ScanStatus::Ok;
    return scan;
}

ColumnScan scanDataFile(const std::filesystem::path& path) {
    if (const std::optional<std::string_view> what = notAFile(path))
        return failed(ScanStatus::NotAFile, kFileAccessError, std::string(*what));
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return failed(ScanStatus::NotFound, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(ScanStatus::Unreadable, kFileAccessError);
    return scanDataLines(in);
}

std::string scanFailureMessage(const ColumnScan& scan, std::string_view name) {
    if (scan.status == ScanStatus::NotFound) return "File : " + std::string(name) + " not found";
    const std::string message = "Bad File, Error occured # " + std::to_string(scan.errorNumber);
    if (scan.status == ScanStatus::NotAFile) return message + '\n' + dataFileNotAFileText(name, scan.problem);
    if (!scan.problem.empty()) return message + '\n' + dataFileFaultText(name, scan.problem);
    return message;
}

ProposedColumns proposeColumns(int columns, double x, double y, double z) {
    ProposedColumns proposed{x, y, z};
    if (proposed.x <= 0) proposed.x = 1;
    if (proposed.y <= 0) proposed.y = 2;
    if (proposed.z <= 0 || proposed.z > columns) proposed.z = columns;
    return proposed;
}

std::optional<std::string_view> chosenColumnsError(double count, double x, double y, double z) {
    if (x > count || y > count || z > count) return scan_text::columnBeyondCount;
    return std::nullopt;
}

}  // namespace kestro::frontend
