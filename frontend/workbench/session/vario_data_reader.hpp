#pragma once
// The workbench's in-process data reader: the x, y and value columns of a
// data file into a point store, the values optionally log-transformed, and a
// file of more than 5000 records thinned to a random 5000 after the user
// agrees.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestro::workbench {

inline constexpr int kMostReaderColumns = 50;
inline constexpr std::int32_t kThinnedPointCount = 5000;
// Room the store takes when it is thinned; only kThinnedPointCount are filled.
inline constexpr std::int32_t kThinnedStoreSize = 5100;

struct PointStore {
    std::vector<double> x, y;
    std::vector<float> z;
    std::int32_t count = 0;
    bool loaded = false;
};

// The main window's columns (as numbers) and its log-normal box.
struct VarioDataColumns {
    double columnCount = 0, xColumn = 0, yColumn = 0, valueColumn = 0;
    bool logTransform = false;
};

struct VarioDataCallbacks {
    std::function<void(const std::string&)> message;      // a message box
    std::function<bool(const std::string&)> askYesNo;     // Yes: true
    std::function<void(const std::string&)> warning;      // the status line
    std::function<void(int maximum)> progressMaximum;     // the progress bar's
    std::function<void(int value)> progress;
    std::function<double()> uniform;                      // a random number in [0, 1)
};

// Reads `file` into `store`; 0 on success, 1 on a failure (after its
// message) or when the user declines to read a large file.
int readVariogramData(const std::filesystem::path& file, const VarioDataColumns& columns, PointStore& store,
                      const VarioDataCallbacks& callbacks);

// Permutes index[0..n-1] in place, from the top down: each entry swaps with
// one drawn uniformly from those not yet placed.
void shuffleIndex(std::vector<std::int32_t>& index, std::int32_t n, const std::function<double()>& uniform);

}  // namespace kestro::workbench
