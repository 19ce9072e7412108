#pragma once
// The request file "gengrid": spacing, grid file name, boundary file name.
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace kestro::gridfence {

inline constexpr std::string_view kRequestFileName = "gengrid";
// The longest file name lines 2 and 3 may give; a longer one is refused
// rather than cut, which would name another file.
inline constexpr std::size_t kMaximumFileNameLength = 200;

enum class RequestStatus {
    Ok,
    NotFound,          // no "gengrid" in the folder
    NotAFile,          // a folder, named pipe, ... at its name (problem says which)
    Unreadable,        // it cannot be opened or read, or a line is too long (problem says which)
    SpacingUnreadable, // line 1 is not a number
    SpacingInvalid,    // a number, but not a positive finite one
    NamesMissing,      // no line for the grid file or the boundary file name
    NameTooLong,       // a name longer than kMaximumFileNameLength (problem says which, and its length)
};

struct GridRequest {
    RequestStatus status = RequestStatus::NotFound;
    double spacing = 0.0;
    std::string gridFileName;
    std::string boundaryFileName;
    std::string problem;  // NotAFile: what stands there; Unreadable: why, naming the line; NameTooLong: which
};

// Reads "gengrid" from `folder`.
GridRequest readGridRequest(const std::filesystem::path& folder);

// Reads the request from a stream (lines ended by LF or CR LF), each line at
// most numeric::kLongestLine characters.
GridRequest readGridRequest(std::istream& in);

// Parses the request text itself.
GridRequest parseGridRequest(std::string_view text);

// A file-name line as it is used: a line-end carriage return and trailing
// blanks removed.
std::string fileNameFromLine(std::string_view line);

}  // namespace kestro::gridfence
