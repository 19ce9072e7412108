/*
 * Reads the x and y columns of a data file into points with their extents. chooseXyColumns turns
 * three entered numbers into checked column positions, which the reading code then uses without
 * checking again. readXyStream goes over its stream twice, so the stream must be seekable: the
 * first pass looks for a header and counts records, the second stores the points. readXyText and
 * readXyFile both run through it.
 */
#include "frontend/boundary/data/data_points.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "frontend/common/text/input_files.hpp"
#include "frontend/common/text/item_reader.hpp"

namespace kestro::frontend {

namespace {

// Records in the text after the ones already read.
std::size_t countRecords(ItemReader& reader, std::size_t count) {
    std::size_t records = 0;
    while (reader.record(count)) ++records;
    return records;
}

}  // namespace

XyColumnChoice chooseXyColumns(double count, double x, double y) {
    XyColumnChoice choice;
    if (count > kMaximumScannedColumns) {
        choice.error = xy_text::tooManyColumns;
    } else if (x > count || y > count) {
        choice.error = xy_text::columnBeyondCount;
    } else if (!(count >= 1 && x >= 1 && y >= 1)) {
        // A record needs at least one item and the columns a place in it.
        choice.error = xy_text::noColumn;
    } else {
        // The casts drop fractions, and x <= count before them still holds after them: column 2.7
        // of 3.5 becomes column 2 of 3.
        choice.columns = {static_cast<std::size_t>(count), static_cast<std::size_t>(x), static_cast<std::size_t>(y)};
    }
    return choice;
}

void Extents::widen(double x, double y) {
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
}

XyRead readXyStream(std::istream& in, const XyColumns& columns, const ReadProgress& progress) {
    XyRead read;
    DataPoints& points = read.points;
    {
        ItemReader reader(in);
        // A header of words reads as zeros in both columns.
        if (const auto first = reader.record(columns.count)) {
            points.header = (*first)[columns.x - 1] == 0.0 && (*first)[columns.y - 1] == 0.0;
            points.records = 1 + countRecords(reader, columns.count);
        }
        if (!reader.fault().empty()) {
            read.fault = reader.fault();
            return read;
        }
    }
    // The first pass ended by running out of input; seekg fails while the fail bit is set, so the
    // state is cleared first.
    in.clear();
    in.seekg(0);
    ItemReader reader(in);
    if (points.header) reader.skipLine();
    // Room for every record at once: the arrays never grow past the points.
    points.x.reserve(points.records);
    points.y.reserve(points.records);
    // Room for a bar that ends a little after the last record.
    const std::size_t maximum = points.records + 2;
    while (const auto record = reader.record(columns.count)) {
        const double x = (*record)[columns.x - 1];
        const double y = (*record)[columns.y - 1];
        // Words read as zeros, so lines of text drop out here, and so does a point lying exactly
        // at the origin.
        if (x == 0.0 && y == 0.0) continue;
        // An infinite value would stretch the extents without limit.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        points.x.push_back(x);
        points.y.push_back(y);
        points.extents.widen(x, y);
        // Skipped records do not advance the bar: 5 records with 3 kept end at 3 of 7.
        if (progress) progress(points.size(), maximum);
    }
    read.fault = reader.fault();
    return read;
}

DataPoints readXyText(std::string_view text, const XyColumns& columns, const ReadProgress& progress) {
    std::istringstream in{std::string(text)};
    return readXyStream(in, columns, progress).points;
}

XyFileRead readXyFile(const std::filesystem::path& path, const XyColumns& columns, const ReadProgress& progress) {
    const std::string name = path.string();
    XyFileRead result;
    if (const std::optional<std::string_view> what = notAFile(path)) {
        result.failure = dataFileNotAFileText(name, *what);
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.failure = "File : " + name + " not found";
        return result;
    }
    XyRead read = readXyStream(in, columns, progress);
    // A fault part way discards the points read before it, so the result carries a message and no
    // partial data.
    if (!read.fault.empty()) {
        result.failure = dataFileFaultText(name, read.fault);
        return result;
    }
    result.points = std::move(read.points);
    return result;
}

}  // namespace kestro::frontend
