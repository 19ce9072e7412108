#pragma once
// The boundary file: one x, y vertex per free-format record.
#include <filesystem>
#include <istream>

#include "lib/polygon.hpp"

namespace kestro::gridfence {

// The most vertices a boundary file may hold; exactly this many is accepted.
inline constexpr std::size_t kMaximumVertices = 3000;

enum class BoundaryStatus {
    Ok,
    NotFound,          // no such file (or not a file that can be read)
    TooManyVertices,   // more than kMaximumVertices records read as vertices
};

struct BoundaryFile {
    BoundaryStatus status = BoundaryStatus::NotFound;
    Boundary boundary;
};

// Records that do not read as two numbers are skipped; a record holding one
// number takes its y from the next line; the end of the file ends the list.
BoundaryFile readBoundaryFile(const std::filesystem::path& path);
BoundaryFile readBoundary(std::istream& in);

}  // namespace kestro::gridfence
