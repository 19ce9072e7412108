#pragma once
// The grid generator's whole run: read "gengrid" and the boundary file in a
// folder, write the grid file, and tell the console what happens.
#include <filesystem>
#include <string_view>

namespace kestro::gridfence {

// Where the run's console text goes; the program passes the real console.
class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // One whole record, without its line end.
    virtual void writeLine(std::string_view line) = 0;
    // A progress record that replaces the previous progress record.
    virtual void writeProgress(std::string_view record) = 0;
};

enum class RunStatus {
    Ok,
    RequestNotFound,
    RequestNotAFile,
    RequestUnreadable,
    RequestSpacingUnreadable,
    RequestSpacingInvalid,
    RequestNamesMissing,
    RequestNameTooLong,
    BoundaryNotFound,
    BoundaryNotAFile,
    BoundaryUnreadable,
    BoundaryNotFinite,
    TooManyVertices,
    TooFewVertices,      // fewer than three distinct vertices
    NoArea,              // every vertex on one line
    NoNodeInside,        // no lattice node inside the boundary or on it
    GridFileIsInput,     // the grid file is "gengrid" or the boundary file
    GridFileRefused,     // a folder, FIFO or other special file at its name
    GridFileUnnamed,     // line 2 of gengrid is empty
    GridFileProtected,   // a file the user may not write
    GridTooLargeForDisk, // more than the free space of its file system
    LatticeTooLarge,
    GridFileNotCreated,
    GridFileNotWritten,
};

// Runs in `folder` (the relative file names of "gengrid" are taken from
// there). Every failure has written its message before this returns, and no
// grid file has been created or changed.
RunStatus runGridfence(const std::filesystem::path& folder, ConsoleSink& console);

}  // namespace kestro::gridfence
