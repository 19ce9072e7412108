#pragma once
// Whether the points of a kriged output file lie on a regular lattice (a
// rectangle or a grid made with the grid generator), and its steps; found
// from the points themselves, as the file says nothing of how they were made.
#include <cstddef>
#include <optional>
#include <vector>

namespace kestro::frontend {

// The lattice's steps in x and y, in data units: the largest distance
// between neighbouring columns and between neighbouring rows, so that a cell
// of these sides reaches its neighbours also where the printed coordinates
// lie a little apart; and how many columns and rows it has.
struct LatticeSteps {
    double x = 0;
    double y = 0;
    std::size_t columns = 0;
    std::size_t rows = 0;
};

class LatticeFinder {
public:
    void add(double x, double y);
    // The steps when every column from the smallest x to the largest holds
    // a point and the columns lie evenly apart, and likewise the rows; a
    // single column or row takes the other's step. Nothing for points off
    // a lattice, for a single spot and for no points at all.
    std::optional<LatticeSteps> steps() const;

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
};

}  // namespace kestro::frontend
