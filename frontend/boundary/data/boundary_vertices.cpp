/*
 * Collects the clicked vertices and records how many of them, from the front, form the finished
 * boundary; the closing vertex stays in the placed list.
 */
#include "frontend/boundary/data/boundary_vertices.hpp"

#include <cmath>

namespace kestro::frontend {

void BoundaryVertices::start() {
    m_placed.clear();
    m_count = 0;
}

bool BoundaryVertices::place(Vertex vertex) {
    if (m_placed.size() >= kMaximumBoundaryVertices) return false;
    m_placed.push_back(vertex);
    m_count = 0;
    return true;
}

BoundaryVertices::Finish BoundaryVertices::finish() {
    if (m_count != 0) return Finish::Ready;
    std::size_t count = m_placed.size();
    if (count == 0) return Finish::NoBoundary;
    const Vertex& first = m_placed.front();
    const Vertex& last = m_placed[count - 1];
    // A lone vertex would match itself, hence count > 1. (0, 0), (10, 0), (10, 10), (0.3, 0.2)
    // finishes with 3 vertices.
    if (count > 1 && std::fabs(first.x - last.x) < kClosingDistance && std::fabs(first.y - last.y) < kClosingDistance)
        --count;
    m_count = count;
    return Finish::Ready;
}

std::vector<Vertex> BoundaryVertices::finished() const {
    return {m_placed.begin(), m_placed.begin() + static_cast<std::ptrdiff_t>(m_count)};
}

}  // namespace kestro::frontend
