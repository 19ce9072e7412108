#pragma once
// The data of a run after input, their statistics, and the coordinates they
// are held in: less a false origin, so that large map coordinates keep their
// digits as 32-bit reals.
#include <cstdint>
#include <vector>

namespace kestro::engine {

struct Rectangle {
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;  // reduced coordinates
};

struct FalseOrigin {
    double x = 0, y = 0;  // 0 where the offset is off
};

// Adds the false origin back and rounds to a 32-bit real, as every report
// and summary coordinate is written.
float withOrigin(float reduced, double offset);

// The record of a file that lies farthest from the false origin, for a
// message: how far (the larger of |x| and |y| less the origin, in 64 bits),
// its line and its coordinates as read.
struct FarthestRecord {
    double reach = -1;  // -1 before any record
    long line = 0;
    double x = 0, y = 0;
    void consider(double reducedX, double reducedY, long recordLine, double readX, double readY);
};

// The data after input: n points, coordinates less the false origin.
struct DataSet {
    std::vector<float> X, Y, Z;
    // The coordinates less the false origin in 64 bits, X and Y before their
    // rounding: a kriging system measures its 32-bit values against them.
    std::vector<double> X64, Y64;
    std::int64_t recordCount = 0;  // records that read as numbers, whatever their value
    FalseOrigin origin;            // offsets; 0 where not used
    bool xOffsetOn = false, yOffsetOn = false;
    Rectangle rectangle{1E20f, -1E20f, 1E20f, -1E20f};  // over every kept record
    float valueMin = 1E20f, valueMax = -1E20f;          // kept values before merging
    FarthestRecord farthest;                            // of the kept records
    long firstLine = 0;  // of the first kept record, which fixes the false origin
    std::int64_t size() const { return static_cast<std::int64_t>(Z.size()); }
    bool hasCoordinates64() const { return X64.size() == X.size() && Y64.size() == Y.size(); }
};

struct DataStatistics {
    float MEAN = 0, VAR = 0;
    float colourLow = 0, colourHigh = 0;  // value range of the map colours
};

}  // namespace kestro::engine
