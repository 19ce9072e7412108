/*
 * Turns a boundary file or stream into a list of vertices, or into a status telling why there is
 * none. readBoundaryFile settles a missing or refused path before it opens anything, then both
 * entry points pass a reader to readVertices, which does the parsing. When reading fails, the
 * vertices gathered so far are dropped, so a boundary is never handed back half read.
 */
#include "auxiliary/gridfence/lib/boundary_file.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/input_file.hpp"

namespace kestro::gridfence {

namespace {

BoundaryFile readVertices(numeric::FreeFormatReader& reader) {
    BoundaryFile result;
    // Kept across reads: a record that a slash ends early keeps the values
    // of the one before it.
    std::array<double, 2> vertex{0.0, 0.0};
    for (;;) {
        const numeric::ReadStatus status = reader.readReals(vertex, numeric::NonFinite::Read);
        // The normal way out. A file without one usable record also ends here, as Ok with no
        // vertices; judging the count is left to the caller.
        if (status == numeric::ReadStatus::EndOfFile) break;
        // Tested before the plain Error below: a fault ends the reading, while an Error costs only
        // that one record.
        if (numeric::isReadFault(status)) {
            result.status = BoundaryStatus::Unreadable;
            result.problem = reader.faultText();
            result.boundary = Boundary{};
            return result;
        }
        if (status == numeric::ReadStatus::Error) continue;
        if (!std::isfinite(vertex[0]) || !std::isfinite(vertex[1])) {
            result.status = BoundaryStatus::NotFinite;
            result.line = reader.lineNumber();
            result.boundary = Boundary{};
            return result;
        }
        // Tested before the push, so 3000 vertices followed by the end of the file pass, and the
        // 3001st finite one is refused. Skipped records do not count.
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
    BoundaryFile result;
    const numeric::InputFile input = numeric::inspectInputFile(path);
    // The default status is NotFound, so the untouched result already says it.
    if (input.kind == numeric::InputKind::Absent) return result;
    if (input.kind == numeric::InputKind::Refused) {
        result.status = BoundaryStatus::NotAFile;
        result.problem = std::string(input.what);
        return result;
    }
    numeric::FreeFormatReader reader(path.string());
    if (!reader.isOpen()) {
        result.status = BoundaryStatus::Unreadable;
        result.problem = std::string("it cannot be opened: ") + std::strerror(errno);
        return result;
    }
    return readVertices(reader);
}

}  // namespace kestro::gridfence
