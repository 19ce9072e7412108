#include "lib/grid_request.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

#include "numeric/free_format_reader.hpp"

namespace kestro::gridfence {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::string fileNameFromLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaximumFileNameLength) line = line.substr(0, kMaximumFileNameLength);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return std::string(line);
}

GridRequest parseGridRequest(std::string_view text) {
    GridRequest request;
    std::vector<std::string> lines = splitLines(text);

    // The spacing is one free-format value; the reader is given the lines
    // without their carriage returns so a CR LF file reads like an LF one.
    std::string spacingText;
    for (const std::string& line : lines) spacingText += withoutCarriageReturn(line) + '\n';
    std::istringstream spacingStream(spacingText);
    numeric::FreeFormatReader reader(spacingStream);
    std::array<double, 1> spacing{std::numeric_limits<double>::quiet_NaN()};
    if (reader.readReals(spacing) != numeric::ReadStatus::Ok) {
        request.status = RequestStatus::SpacingUnreadable;
        return request;
    }
    request.spacing = spacing[0];
    if (!(std::isfinite(request.spacing) && request.spacing > 0.0)) {
        request.status = RequestStatus::SpacingInvalid;
        return request;
    }

    // The names are the two lines after the one the spacing came from.
    const std::size_t nameLine = static_cast<std::size_t>(reader.lineNumber());
    if (lines.size() < nameLine + 2) {
        request.status = RequestStatus::NamesMissing;
        return request;
    }
    request.gridFileName = fileNameFromLine(lines[nameLine]);
    request.boundaryFileName = fileNameFromLine(lines[nameLine + 1]);
    request.status = RequestStatus::Ok;
    return request;
}

GridRequest readGridRequest(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kRequestFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return GridRequest{};
    std::ifstream file(path, std::ios::binary);
    if (!file) return GridRequest{};
    std::ostringstream contents;
    contents << file.rdbuf();
    return parseGridRequest(contents.str());
}

}  // namespace kestro::gridfence
