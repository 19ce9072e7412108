/*
 * Turns boundary vertices into lines of text, one a vertex, and passes them to the line writer,
 * whose message is returned unchanged.
 */
#include "frontend/boundary/data/boundary_file.hpp"

#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/number_text.hpp"
#include "frontend/common/text/print_line.hpp"

namespace kestro::frontend {

std::vector<std::string> boundaryFileLines(const std::vector<Vertex>& vertices) {
    std::vector<std::string> lines;
    lines.reserve(vertices.size());
    for (const Vertex& vertex : vertices)
        lines.push_back(PrintLine().text(singleNumberText(vertex.x)).nextZone().text(singleNumberText(vertex.y)).str());
    return lines;
}

std::optional<std::string> writeBoundaryFile(const std::filesystem::path& path, const std::vector<Vertex>& vertices) {
    return writeLineFile(path, boundaryFileLines(vertices));
}

std::string withDefaultExtension(const std::string& name, const std::string& extension) {
    const std::filesystem::path path(name);
    // An empty name or one ending in a slash names no file to extend. Whatever follows the last
    // dot counts as an extension, so "field.v2" stays as it is.
    if (name.empty() || name.back() == '/' || path.has_extension()) return name;
    return name + "." + extension;
}

}  // namespace kestro::frontend
