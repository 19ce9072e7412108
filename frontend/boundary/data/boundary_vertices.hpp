#pragma once
// The vertices of the boundary being digitised (32-bit, as the mouse gives
// them) and the boundary finished for saving.
#include <cstddef>
#include <string_view>
#include <vector>

namespace kestro::frontend {

// The most vertices a digitised boundary may have.
inline constexpr std::size_t kMaximumBoundaryVertices = 200;
// A last vertex closer than this to the first in x and in y (data units)
// closes the polygon and is not saved.
inline constexpr float kClosingDistance = 0.5f;

namespace boundary_text {
inline constexpr std::string_view tooManyVertices = "Error, No. of vertex <200";
inline constexpr std::string_view noBoundary = "No boundary is specified yet";
}  // namespace boundary_text

struct Vertex {
    float x = 0;
    float y = 0;
};

class BoundaryVertices {
public:
    // A right click that starts a boundary, or one given up: no vertex at all.
    void start();
    // A left click while drawing: false, and nothing placed, when the
    // boundary already has the most vertices it may have.
    bool place(Vertex vertex);

    enum class Finish { Ready, NoBoundary };
    // Finishes the boundary for saving. A last vertex that repeats the first
    // is dropped once; saving the same boundary again saves the same
    // vertices. A vertex placed after a save makes the boundary unfinished again.
    Finish finish();

    // Vertices placed since the boundary was started.
    std::size_t clicks() const { return m_placed.size(); }
    // The finished boundary's vertices; 0 while none is finished.
    std::size_t count() const { return m_count; }
    const std::vector<Vertex>& placed() const { return m_placed; }
    // The finished boundary, the closing vertex left out.
    std::vector<Vertex> finished() const;

private:
    std::vector<Vertex> m_placed;
    std::size_t m_count = 0;
};

}  // namespace kestro::frontend
