/*
 * Turns the request text into a PairstatRequest and judges whether its numbers can be used.
 * readRequest takes the values from one reader in file order and returns at the first failure with
 * only the error set. Numbers arrive as 64-bit reals and are checked before they are narrowed to
 * 32 bits. Range rules are left to requestProblem, so a caller needs both steps before it works
 * with the columns and lags.
 */
#include "auxiliary/pairstat/lib/pairstat_request.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <sstream>

#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::pairstat {
namespace {

// The first line as the data file's name: a byte-order mark and trailing
// blanks removed.
std::string fileNameFrom(std::string line) {
    numeric::dropByteOrderMark(line);
    // Blanks inside the name stay; a line of nothing but blanks has no last character to find and
    // becomes empty.
    const auto last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    return line;
}

// A value read as a real that must be a whole 32-bit number.
bool toInteger(double value, std::int32_t& result) {
    // NaN fails the first comparison; infinity passes it but fails the range test, so the cast
    // only sees values it can hold. 3.0 gives 3, while 2.5 and 3000000000 are refused and leave
    // the result untouched.
    if (!(value == std::trunc(value)) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    result = static_cast<std::int32_t>(value);
    return true;
}

std::string lineProblem(const numeric::FreeFormatReader& reader, numeric::ReadStatus status, int line,
                        const char* expected) {
    // A read fault comes first, whatever the line and expected text say. Callers that read a
    // number but reject its value pass ReadStatus::Error to get the "expected" wording.
    if (numeric::isReadFault(status)) return "Error reading file variogen: " + reader.faultText();
    std::ostringstream text;
    text << "Error reading file variogen, line " << line << ": "
         << (status == numeric::ReadStatus::EndOfFile ? "the file ends before " : "expected ")
         << expected;
    return text.str();
}

}  // namespace

RequestResult readRequest(std::istream& in) {
    RequestResult result;
    PairstatRequest request;
    numeric::FreeFormatReader reader(in);
    std::string firstLine;
    auto status = reader.readLine(firstLine);
    // Only a read fault returns here, and lineProblem answers that before it uses the expected
    // text, which can therefore be empty.
    if (numeric::isReadFault(status)) {
        result.error = lineProblem(reader, status, 1, "");
        return result;
    }
    request.dataFile = fileNameFrom(firstLine);
    // Measured after trimming, so trailing blanks do not count: 200 characters pass, 201 are
    // refused.
    if (request.dataFile.size() > kFileNameLength) {
        result.error = "Error in variogen, line 1: the data file name has " + std::to_string(request.dataFile.size()) +
                       " characters, more than the " + std::to_string(kFileNameLength) +
                       " a name may have; move the data file to a shorter path or rename it";
        return result;
    }

    std::array<double, 4> columns{};
    status = reader.readReals(columns);
    if (status != numeric::ReadStatus::Ok) {
        result.error = lineProblem(reader, status, 2, "four whole numbers: columns, x, y and value column");
        return result;
    }
    if (!toInteger(columns[0], request.columnCount) || !toInteger(columns[1], request.xColumn) ||
        !toInteger(columns[2], request.yColumn) || !toInteger(columns[3], request.valueColumn)) {
        result.error = lineProblem(reader, numeric::ReadStatus::Error, 2,
                                   "whole numbers for the columns, x, y and value column");
        return result;
    }

    std::array<double, 1> missing{};
    status = reader.readReals(missing);
    if (status != numeric::ReadStatus::Ok) {
        result.error = lineProblem(reader, status, 3, "the missing-value code");
        return result;
    }
    // This must precede the cast, because converting a double beyond the range of float is
    // undefined behaviour. The cast still rounds: -98.9999999 is stored as -99.
    if (!numeric::fitsReal32(missing[0])) {
        result.error = lineProblem(reader, numeric::ReadStatus::Error, 3, "a missing-value code that is a 32-bit real");
        return result;
    }
    request.missingValue = static_cast<float>(missing[0]);

    std::array<double, 2> lags{};
    status = reader.readReals(lags);
    std::int32_t lagCount = 0;
    if (status != numeric::ReadStatus::Ok) {
        result.error = lineProblem(reader, status, 4, "the maximum distance and the number of lags");
        return result;
    }
    if (!numeric::fitsReal32(lags[0])) {
        result.error = lineProblem(reader, numeric::ReadStatus::Error, 4, "a maximum distance that is a 32-bit real");
        return result;
    }
    if (!toInteger(lags[1], lagCount)) {
        result.error = lineProblem(reader, numeric::ReadStatus::Error, 4, "a whole number of lags");
        return result;
    }
    request.maximumDistance = static_cast<float>(lags[0]);
    // Only the upper limit is applied here: 5000 becomes 2000, while 0 or -3 stays as read for
    // requestProblem to refuse.
    request.lagCount = std::min(lagCount, kMaximumLagCount);

    std::array<double, 1> tolerance{};
    status = reader.readReals(tolerance);
    if (status != numeric::ReadStatus::Ok) {
        result.error = lineProblem(reader, status, 5, "the lag tolerance in percent");
        return result;
    }
    if (!numeric::fitsReal32(tolerance[0])) {
        result.error = lineProblem(reader, numeric::ReadStatus::Error, 5, "a lag tolerance that is a 32-bit real");
        return result;
    }
    request.lagTolerance = static_cast<float>(tolerance[0]);

    // Set only once every line has passed, so a partly filled request never reaches the caller.
    result.request = request;
    return result;
}

// Reports the first problem only. The column count is tested before the three columns because it
// is their upper limit: with 3 columns, a value column of 4 is refused.
std::string requestProblem(const PairstatRequest& request) {
    std::ostringstream text;
    if (request.lagCount < 1) {
        text << "Error in variogen: the number of lags is " << request.lagCount
             << "; request 1 lag or more";
    } else if (request.columnCount < 1 || request.columnCount > kMaximumColumnCount) {
        text << "Error in variogen: the number of columns is " << request.columnCount
             << "; it must lie from 1 to " << kMaximumColumnCount;
    } else {
        const std::array<std::pair<const char*, std::int32_t>, 3> columns{
            {{"x", request.xColumn}, {"y", request.yColumn}, {"value", request.valueColumn}}};
        for (const auto& [name, column] : columns) {
            if (column < 1 || column > request.columnCount) {
                text << "Error in variogen: the " << name << " column is " << column
                     << "; it must lie from 1 to the number of columns, " << request.columnCount;
                break;
            }
        }
    }
    return text.str();
}

}  // namespace kestro::pairstat
