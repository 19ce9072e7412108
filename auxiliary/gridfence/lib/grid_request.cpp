/*
 * Reads the spacing and the two file names of a grid request and reports the first thing wrong
 * with them as a status. The folder and text entry points both hand over to the stream overload,
 * which checks the spacing, then that both names are there, then their lengths. Fields read before
 * a failure stay filled, so the status has to be looked at first.
 */
#include "auxiliary/gridfence/lib/grid_request.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/input_file.hpp"

namespace kestro::gridfence {

std::string fileNameFromLine(std::string_view line) {
    // The carriage return goes first, because it hides the blanks before it: "grid.dat  \r"
    // becomes "grid.dat". Leading and inner blanks stay part of the name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return std::string(line);
}

GridRequest readGridRequest(std::istream& in) {
    GridRequest request;
    numeric::FreeFormatReader reader(in);
    const auto unreadable = [&]() {
        request.status = RequestStatus::Unreadable;
        request.problem = reader.faultText();
        return request;
    };
    // Starts as NaN so that a record which a slash ends before any value fails the range test
    // below instead of passing as a spacing.
    std::array<double, 1> spacing{std::numeric_limits<double>::quiet_NaN()};
    const numeric::ReadStatus spacingRead = reader.readReals(spacing);
    if (numeric::isReadFault(spacingRead)) return unreadable();
    // The end of the file counts here too, so an empty request is reported as an unreadable
    // spacing.
    if (spacingRead != numeric::ReadStatus::Ok) {
        request.status = RequestStatus::SpacingUnreadable;
        return request;
    }
    request.spacing = spacing[0];
    if (!(std::isfinite(request.spacing) && request.spacing > 0.0)) {
        request.status = RequestStatus::SpacingInvalid;
        return request;
    }

    // The names are the two lines after the one the spacing came from.
    std::string names[2];
    for (std::string& name : names) {
        const numeric::ReadStatus nameRead = reader.readLine(name);
        if (numeric::isReadFault(nameRead)) return unreadable();
        if (nameRead != numeric::ReadStatus::Ok) {
            request.status = RequestStatus::NamesMissing;
            return request;
        }
    }
    // A line of blanks becomes an empty name and is let through here; checkGridFile refuses it for
    // the grid file.
    request.gridFileName = fileNameFromLine(names[0]);
    request.boundaryFileName = fileNameFromLine(names[1]);
    const std::pair<const std::string*, const char*> named[] = {
        {&request.gridFileName, "grid file name on line 2 of gengrid"},
        {&request.boundaryFileName, "boundary file name on line 3 of gengrid"},
    };
    for (const auto& [name, which] : named) {
        // Measured after trimming and in bytes, so 200 passes, 201 is refused, and a letter that
        // UTF-8 stores in two bytes counts twice.
        if (name->size() > kMaximumFileNameLength) {
            request.status = RequestStatus::NameTooLong;
            request.problem = std::string("the ") + which + " has " + std::to_string(name->size()) + " characters";
            return request;
        }
    }
    request.status = RequestStatus::Ok;
    return request;
}

GridRequest parseGridRequest(std::string_view text) {
    // The braces matter: with parentheses this line would declare a function named in.
    std::istringstream in{std::string(text)};
    return readGridRequest(in);
}

GridRequest readGridRequest(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kRequestFileName;
    const numeric::InputFile input = numeric::inspectInputFile(path);
    if (input.kind == numeric::InputKind::Absent) return GridRequest{};
    if (input.kind == numeric::InputKind::Refused) {
        GridRequest request;
        request.status = RequestStatus::NotAFile;
        request.problem = std::string(input.what);
        return request;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        GridRequest request;
        request.status = RequestStatus::Unreadable;
        request.problem = std::string("it cannot be opened: ") + std::strerror(errno);
        return request;
    }
    return readGridRequest(file);
}

}  // namespace kestro::gridfence
