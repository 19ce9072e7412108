#pragma once
// The boundary file the digitiser writes and gridfence reads: one vertex a
// line, x as number text in the first print zone, y from column 15, each
// line ended by CR LF.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/boundary/data/boundary_vertices.hpp"

namespace kestro::frontend {

std::vector<std::string> boundaryFileLines(const std::vector<Vertex>& vertices);

// Writes the file whole or not at all; a message naming it when it cannot.
std::optional<std::string> writeBoundaryFile(const std::filesystem::path& path, const std::vector<Vertex>& vertices);

// A name chosen in a file dialog with the extension added when it has none,
// as the dialogs of the forms program do ("field" gives "field.txt").
std::string withDefaultExtension(const std::string& name, const std::string& extension);

}  // namespace kestro::frontend
