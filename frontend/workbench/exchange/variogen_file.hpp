#pragma once
// The request "variogen": which data file and columns pairstat reads, and
// how it bins the pairs into lag classes.
#include <string>
#include <vector>

namespace kestro::workbench {

struct VariogramRequest {
    std::string dataFile;
    double columnCount = 0, xColumn = 0, yColumn = 0, valueColumn = 0;
    double missingValue = 0;
    double maxLagDistance = 0;  // 0: pairstat finds its own
    double lagCount = 0;
    double lagTolerance = 0;    // per cent of the lag width
};

// The five lines, without line ends: the data file name as it stands; the
// column count and the x, y and value columns; the missing-value code; the
// maximum distance and the number of lags; the lag tolerance. Numbers are
// number texts, each next item of a line at the next 14-column print zone.
std::vector<std::string> variogenLines(const VariogramRequest& request);

}  // namespace kestro::workbench
