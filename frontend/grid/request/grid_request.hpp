#pragma once
// The grid dialog's request to gridfence: the checks before it starts, the
// request file "gengrid", and what became of the run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::frontend {

inline constexpr std::string_view kGridRequestFileName = "gengrid";
// gridfence reads this many characters of each file name and cuts the rest.
inline constexpr std::size_t kMaximumGridFileNameLength = 200;

namespace grid_text {
inline constexpr std::string_view noBoundary = "No bound file is specified yet";
inline constexpr std::string_view generating = "Please wait ...generating grid";
inline constexpr std::string_view generated = "grid generated";
inline constexpr std::string_view notGenerated = "grid not generated";
}  // namespace grid_text

struct GridRequest {
    std::string spacing;  // as typed
    std::string gridFile;
    std::string boundaryFile;
};

// The message that stops the request before gridfence starts: no boundary
// file, a spacing that is not a positive number, or a name gridfence
// cannot take whole. Nothing when it may run.
std::optional<std::string> gridRequestError(const GridRequest& request);

// Whether a spacing text is one positive number (blanks around it, and what
// follows a blank or a comma after it, are allowed, as gridfence reads it).
bool isPositiveSpacing(std::string_view spacing);

// The three lines of "gengrid": spacing as typed, grid file, boundary file.
std::vector<std::string> gridRequestLines(const GridRequest& request);

// What gridfence printed, for a message: progress records and its prompt
// to press Enter left out, the rest line by line.
std::string gridfenceReport(std::string_view printed);

// The message after a run that did not write the grid file; `howItEnded` as
// programEndText words it ("ended with exit code 1", "crashed", ...).
std::string gridFailureMessage(const std::string& gridFile, std::string_view howItEnded, std::string_view printed);

}  // namespace kestro::frontend
