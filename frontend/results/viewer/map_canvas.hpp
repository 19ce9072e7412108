#pragma once
// One map's picture: the squares painted so far, kept so that the picture
// can be painted again at any size, and the QImage backing store they are
// painted into through one transform (data coordinates, y upward). No
// widgets here: the benchmark and the tests paint it directly.
#include <array>
#include <optional>
#include <vector>

#include <QImage>
#include <QRgb>
#include <QTransform>

#include "frontend/common/drawing/colour_table.hpp"
#include "frontend/results/output/lattice_steps.hpp"
#include "frontend/results/output/map_window.hpp"

namespace kestro::frontend {

// The cell of a point without an estimate (the kriging failed there): one
// neutral grey on both maps, in no colour of either table, which runs
// through red, yellow, green, cyan and blue.
inline constexpr int kNoEstimateCell = 0;
inline constexpr QRgb kNoEstimateColour = qRgb(128, 128, 128);

class MapCanvas {
public:
    // Clears the picture for a drawing of `window` with squares of `side`.
    void start(const MapWindow& window, const ColourTable& colours, double side);
    // Points of a regular lattice: each cell is as wide and as high as the
    // lattice's steps in pixels, rounded up, so that neighbours touch or
    // overlap by a pixel at any picture size; nothing goes back to squares
    // of `side`. Everything is painted again.
    void setLattice(std::optional<LatticeSteps> steps);
    // A square with its lower left corner at (x, y) in colour `index` (1-255),
    // or in the colour of no estimate (kNoEstimateCell).
    void add(double x, double y, int index);
    // Paints the squares added since the last flush.
    void flush();
    // A new size in pixels: everything is painted again.
    void resize(QSize pixels);

    const QImage& image() const { return m_image; }
    // Data coordinates to pixels: the window fills the largest square in the
    // middle of the picture, y growing upwards.
    const QTransform& transform() const { return m_transform; }
    std::size_t cellCount() const { return m_cells.size(); }

private:
    struct Cell {
        double x;
        double y;
        int index;
    };
    void clear();
    void paintFrom(std::size_t first);
    // The pixels of a cell with its lower left corner at (x, y).
    QRect cellPixels(double x, double y) const;

    MapWindow m_window;
    double m_side = 0;
    std::optional<LatticeSteps> m_lattice;
    std::array<QRgb, 256> m_colours{};
    std::vector<Cell> m_cells;
    std::size_t m_painted = 0;
    QImage m_image;
    QTransform m_transform;
};

// A legend strip: box i (1 to 255) from x = i to i + 1 in painting colour i,
// on a strip whose left edge is x = 1 and right edge x = 255 (so the last box
// lies just beyond it).
QImage legendImage(QSize pixels, const ColourTable& colours);

}  // namespace kestro::frontend
