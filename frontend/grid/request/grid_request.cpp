/*
 * Checks a grid request, lays it out as lines and words the failure of a run, all on plain texts
 * without a window or a file. gridRequestError comes first and stops at the first fault, so that
 * gridRequestLines is given only texts that each fit on one line. After a failed run
 * gridFailureMessage puts the ending, and what gridfenceReport keeps of the printed text, into one
 * message. There is no shared state; the helpers return views into the caller's text, which must
 * outlive them.
 */
#include "frontend/grid/request/grid_request.hpp"

#include "platform/numeric/free_format_reader.hpp"

namespace kestro::frontend {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// gridfence's prompt after a failure; it means nothing once it has ended.
constexpr std::string_view kPausePrompt = "Press Enter to continue.";

// gridfence takes one value from each line, so a line break inside a text would push the following
// values onto the wrong lines.
bool hasLineEnd(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

std::optional<std::string> nameError(std::string_view name, std::string_view which) {
    if (hasLineEnd(name))
        return "The " + std::string(which) + " name holds a line break; choose the file again.";
    // Exactly 200 passes and 201 is refused, because a name cut short would point to another file.
    if (name.size() > kMaximumGridFileNameLength)
        return "The " + std::string(which) + " name is longer than 200 characters, which the grid generator " +
               "cannot read; choose a shorter name or a folder nearer the top.";
    return std::nullopt;
}

// A progress record: "+", the percentage in four columns, " %".
bool isProgressRecord(std::string_view line) {
    // "+  50 %" matches by its first character and its last two; the number between them is not
    // checked.
    return !line.empty() && line.front() == '+' && line.size() >= 2 && line.substr(line.size() - 2) == " %";
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What a console line shows: records drawn over each other after a carriage
// return leave the last one that is not empty.
std::string_view lastShown(std::string_view line) {
    // For "\r+   1 %\r+  50 %" the pieces are empty, "+   1 %" and "+  50 %", and the last one
    // stays. The empty piece after a closing carriage return does not wipe out the text before it.
    std::string_view shown;
    while (true) {
        const std::size_t end = line.find('\r');
        const std::string_view piece = trimmed(line.substr(0, end));
        if (!piece.empty()) shown = piece;
        if (end == std::string_view::npos) return shown;
        line.remove_prefix(end + 1);
    }
}

}  // namespace

bool isPositiveSpacing(std::string_view spacing) {
    std::size_t start = 0;
    while (start < spacing.size() && isBlank(spacing[start])) ++start;
    // Cuts out the first value: " 25 " gives "25", and "25, 30" stops at the comma and gives "25".
    // A blank text gives an empty piece.
    std::size_t end = start;
    while (end < spacing.size() && !isBlank(spacing[end]) && spacing[end] != ',') ++end;
    // gridfence's own number syntax; a value beyond the range is refused.
    double value = 0;
    return numeric::parseReal(spacing.substr(start, end - start), value) && value > 0;
}

std::optional<std::string> gridRequestError(const GridRequest& request) {
    if (request.boundaryFile.empty()) return std::string(grid_text::noBoundary);
    // The line break needs its own test: in "25 \n7" the value ends at the blank, so the spacing
    // alone would pass and the request would gain a line.
    if (!isPositiveSpacing(request.spacing) || hasLineEnd(request.spacing))
        return "The distance between interpolation points \"" + request.spacing +
               "\" is not a positive number; enter the grid spacing in data units.";
    if (request.gridFile.empty()) return std::string("No grid file is specified yet; choose one with the \">\" button.");
    if (auto error = nameError(request.gridFile, "grid file")) return error;
    return nameError(request.boundaryFile, "boundary file");
}

std::vector<std::string> gridRequestLines(const GridRequest& request) {
    // The order is fixed by gridfence, which reads by position; the texts are not trimmed or
    // rewritten.
    return {request.spacing, request.gridFile, request.boundaryFile};
}

std::string gridfenceReport(std::string_view printed) {
    std::string report;
    while (!printed.empty()) {
        const std::size_t end = printed.find('\n');
        std::string_view line = printed.substr(0, end);
        // The rest is cut off before the line is examined, so `continue` below cannot loop; a last
        // line without a line end leaves nothing and ends the loop.
        printed = end == std::string_view::npos ? std::string_view() : printed.substr(end + 1);
        line = lastShown(line);
        if (line.empty() || isProgressRecord(line) || line == kPausePrompt) continue;
        // The line end goes between kept lines only, so the report neither starts nor ends with
        // one.
        if (!report.empty()) report += '\n';
        report += line;
    }
    return report;
}

std::string gridFailureMessage(const std::string& gridFile, std::string_view howItEnded, std::string_view printed) {
    std::string message = "The grid generator did not write the grid file " + gridFile;
    message += " (it " + std::string(howItEnded) + ").";
    // Output made up only of progress records and the prompt gives an empty report, and so counts
    // as having printed nothing.
    const std::string report = gridfenceReport(printed);
    message += report.empty() ? std::string(" It printed nothing.") : "\nIt printed:\n" + report;
    message += "\nThe main window's grid settings are unchanged.";
    return message;
}

}  // namespace kestro::frontend
