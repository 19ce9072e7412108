#pragma once
// The x and y columns of a data file, read as the boundary digitiser plots
// them: records of `count` items each (across line ends), a header line
// found by its x and y items both reading as 0, records at exactly (0, 0)
// dropped.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/columns/count/column_count.hpp"

namespace kestro::frontend {

namespace xy_text {
// The column scan warns of more than kMaximumScannedColumns; the digitiser refuses them.
inline constexpr std::string_view tooManyColumns = scan_text::tooManyColumns;
inline constexpr std::string_view columnBeyondCount = "Error, Column x, y > No. Column";
inline constexpr std::string_view noColumn = "Error, Data column has not been specified";
}  // namespace xy_text

// Which items of a record hold x and y (1-based), and the record's length.
struct XyColumns {
    std::size_t count = 0;
    std::size_t x = 0;
    std::size_t y = 0;
};

// The main window's column count and x and y columns as numbers; the
// message that stops the reading, or the columns to read.
struct XyColumnChoice {
    std::optional<std::string_view> error;
    XyColumns columns;
};
XyColumnChoice chooseXyColumns(double count, double x, double y);

// The smallest box around the points; empty (min above max) before the first.
struct Extents {
    double xmin = 1.0E21;
    double xmax = -1.0E21;
    double ymin = 1.0E21;
    double ymax = -1.0E21;

    void widen(double x, double y);
    bool empty() const { return xmin > xmax || ymin > ymax; }
};

struct DataPoints {
    std::vector<double> x;
    std::vector<double> y;
    Extents extents;
    bool header = false;
    std::size_t records = 0;  // whole records in the file, the header's included
    std::size_t size() const { return x.size(); }
};

// Called with the points stored so far and the most there can be.
using ReadProgress = std::function<void(std::size_t stored, std::size_t maximum)>;

// Reads the points from a data file open in `in`, in two passes (the first
// counts the records and finds the header, the second stores the points), so
// only the points are held, never the file's text. An item that is not a
// number reads as 0; a last record cut short by the end of the file, and a
// point beyond the range of numbers, are not plotted.
struct XyRead {
    DataPoints points;
    // Empty when the file was read; otherwise the fault, naming the line
    // (a line longer than numeric::kLongestLine, a failed read).
    std::string fault;
};
XyRead readXyStream(std::istream& in, const XyColumns& columns, const ReadProgress& progress = {});

// The same from a text in memory.
DataPoints readXyText(std::string_view text, const XyColumns& columns, const ReadProgress& progress = {});

// The same from a file, opened only when it is a file. `failure` is empty
// when it was read, otherwise the message that names the file: "File : <name>
// not found", or why it is no data file.
struct XyFileRead {
    DataPoints points;
    std::string failure;
};
XyFileRead readXyFile(const std::filesystem::path& path, const XyColumns& columns, const ReadProgress& progress = {});

}  // namespace kestro::frontend
