#include "lib/boundary_file.hpp"

#include <array>
#include <fstream>
#include <system_error>

#include "numeric/free_format_reader.hpp"

namespace kestro::gridfence {

namespace {

BoundaryFile readVertices(numeric::FreeFormatReader& reader) {
    BoundaryFile result;
    // Kept across reads: a record that a slash ends early keeps the values
    // of the one before it.
    std::array<double, 2> vertex{0.0, 0.0};
    for (;;) {
        const numeric::ReadStatus status = reader.readReals(vertex);
        if (status == numeric::ReadStatus::EndOfFile) break;
        if (status == numeric::ReadStatus::Error) continue;
        if (result.boundary.size() == kMaximumVertices) {
            result.status = BoundaryStatus::TooManyVertices;
            result.boundary = Boundary{};
            return result;
        }
        result.boundary.x.push_back(vertex[0]);
        result.boundary.y.push_back(vertex[1]);
    }
    result.status = BoundaryStatus::Ok;
    return result;
}

}  // namespace

BoundaryFile readBoundary(std::istream& in) {
    numeric::FreeFormatReader reader(in);
    return readVertices(reader);
}

BoundaryFile readBoundaryFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error)) {
        return BoundaryFile{};
    }
    numeric::FreeFormatReader reader(path.string());
    if (!reader.isOpen()) return BoundaryFile{};
    return readVertices(reader);
}

}  // namespace kestro::gridfence
