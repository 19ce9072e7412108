#include "frontend/columns/count/column_count.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frontend/common/text/item_reader.hpp"

namespace kestro::frontend {

namespace {

// One line whole, without its line end (LF or CR LF); false at the end.
bool readWholeLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

ColumnScan failed(ScanStatus status, int errorNumber) {
    ColumnScan scan;
    scan.status = status;
    scan.errorNumber = errorNumber;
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
    for (std::string& line : scan.lines) {
        if (!readWholeLine(in, line)) {
            return failed(in.bad() ? ScanStatus::Unreadable : ScanStatus::TooFewLines,
                          in.bad() ? kDeviceError : kReadPastEndError);
        }
    }
    // Line 1 is shown only, so a header does not disturb the count.
    scan.itemCount = countItems(scan.lines[1] + '\n' + scan.lines[2] + '\n' + scan.lines[3]);
    scan.columns = static_cast<int>(scan.itemCount / 3);
    scan.status = ScanStatus::Ok;
    return scan;
}

ColumnScan scanDataFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return failed(ScanStatus::NotFound, 0);
    if (std::filesystem::is_directory(status)) return failed(ScanStatus::Unreadable, kFileAccessError);
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(ScanStatus::Unreadable, kFileAccessError);
    return scanDataLines(in);
}

std::string scanFailureMessage(const ColumnScan& scan, std::string_view name) {
    if (scan.status == ScanStatus::NotFound) return "File : " + std::string(name) + " not found";
    return "Bad File, Error occured # " + std::to_string(scan.errorNumber);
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
