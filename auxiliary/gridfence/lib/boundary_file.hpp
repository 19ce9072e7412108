#pragma once
// The boundary file: one x, y vertex per free-format record.
#include <filesystem>
#include <istream>
#include <string>

#include "auxiliary/gridfence/lib/polygon.hpp"

namespace kestro::gridfence {

// The most vertices a boundary file may hold; exactly this many is accepted.
inline constexpr std::size_t kMaximumVertices = 3000;

enum class BoundaryStatus {
    Ok,
    NotFound,          // no such file
    NotAFile,          // a folder, named pipe, ... at the name (problem says which)
    Unreadable,        // it cannot be opened or read, or a line is too long (problem says which)
    NotFinite,         // a vertex that is not a finite number (line says where)
    TooManyVertices,   // more than kMaximumVertices records read as vertices
};

struct BoundaryFile {
    BoundaryStatus status = BoundaryStatus::NotFound;
    Boundary boundary;
    std::string problem;  // NotAFile: what stands there; Unreadable: why, naming the line
    long line = 0;        // NotFinite: the line of the vertex
};

// Records that do not read as two numbers are skipped; a record holding one
// number takes its y from the next line; the end of the file ends the list.
// Reading stops at the first vertex that is not a finite number ("inf",
// "nan", or beyond the 64-bit range).
BoundaryFile readBoundaryFile(const std::filesystem::path& path);
BoundaryFile readBoundary(std::istream& in);

}  // namespace kestro::gridfence
