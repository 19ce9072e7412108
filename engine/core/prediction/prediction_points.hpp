#pragma once
// Where the engine predicts: the interpolation rectangle, the regular grid or
// the points of a grid file, the default search radius and the cell counts.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/data/data_set.hpp"

namespace kestro::engine {

struct GridCounts {
    std::int64_t rows = 0, columns = 0;
    // Within range for every grid that fits (see RegularGrid).
    std::int64_t points() const { return rows * columns; }
};

// The kriged output numbers its points in 10 columns (I10).
inline constexpr double kMostGridPoints = 9'999'999'999.0;

enum class GridFit {
    Fits,           // counts set; a reversed rectangle gives no points
    NotFinite,      // a count is infinite or not a number
    TooManyPoints,  // more points than the kriged output can number
};

struct RegularGrid {
    GridFit fit = GridFit::Fits;
    GridCounts counts;          // zero unless the grid fits
    double columns = 0, rows = 0, points = 0;  // as computed, before any conversion
};

// Columns: integer part of (XHINT - XLINT)/DSTINC, the 32-bit span divided
// in 64 bits, plus 1 (so 0 to 10 by 0.1 gives 100 columns); rows likewise.
// Counted in floating point, so no count can overflow; converted to
// integers only when the grid fits. A reversed rectangle or a negative
// spacing gives no points.
RegularGrid regularGridCounts(const Rectangle& rectangle, float DSTINC);

// The point of a regular grid, row by row from the top.
struct GridPoint {
    float x = 0, y = 0;  // reduced coordinates
};
GridPoint regularGridPoint(const Rectangle& rectangle, float DSTINC, std::int64_t rowIndex,
                           std::int64_t columnIndex);

// RADIUS = 8 sqrt(MAXPTS x area / n), in 32-bit arithmetic.
float defaultRadius(std::int32_t MAXPTS, const Rectangle& data, std::int64_t pointCount);

// Integer part of 4 x range x 1.00001 / (2 x RADIUS), limited to 1..500.
std::int32_t cellCount(float range, float RADIUS);

// Records of prediction points kept outside memory until they are read back:
// an anonymous temporary file of the system's temporary folder, removed by the
// system when it is closed or the program ends, whatever the way.
class PointScratch {
public:
    struct Record {
        std::int64_t point = 0;
        float reducedX = 0, reducedY = 0;
        double x = 0, y = 0;  // with the false origin
        // More than 1: the regular grid's points point .. point + count - 1,
        // none of which any datum can reach (their coordinates are the first's).
        std::int64_t count = 1;
    };
    PointScratch();
    bool isOpen() const { return m_file != nullptr; }
    bool write(const Record& record);
    bool rewind();
    std::optional<Record> read();
    // Points written, a run counting each of its points.
    std::int64_t count() const { return m_count; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_fileOwner;
    std::FILE* m_file = nullptr;
    std::int64_t m_count = 0;
};

// Reads a grid file's x, y records (unreadable records skipped) into `scratch`
// with consecutive numbers, and returns the box around them (reduced
// coordinates; 1E20/-1E20 when there is none). Reading stops at the first
// coordinate that no 32-bit real holds, as read or less the false origin,
// and at the first that the kriged output's coordinate field cannot write.
struct GridFileResult {
    enum class Outcome {
        Read,           // every record read
        NotOpened,      // the file cannot be opened
        ReadFault,      // a line too long or a failed read (the text says which)
        Unfit,          // a coordinate that does not fit a 32-bit real
        Unwritable,     // a coordinate the kriged output cannot write
        ScratchFailed,  // the temporary file of points cannot be written
    };
    Outcome outcome = Outcome::NotOpened;
    std::int64_t points = 0;
    Rectangle box;
    FarthestRecord farthest;  // of the points read
    std::string faultText;  // ReadFault: the reader's account, naming the line; NotOpened: the system's reason
    long line = 0;          // Unfit, Unwritable: the line, the axis ('x' or 'y') and the value as read
    char axis = 'x';
    double value = 0;
};
GridFileResult readGridFile(const std::string& path, const FalseOrigin& origin,
                            PointScratch& scratch);

}  // namespace kestro::engine
