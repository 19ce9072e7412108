#pragma once
// Report sections written after the data are read: rectangles, counts, the
// search and kriging settings, failed points, elapsed time and disclaimer.
// Each function returns the section's lines, each ended by '\n', so a caller
// can send the same text to the report and to the text window.
#include <cstdint>
#include <string>

#include "engine/core/data/data_set.hpp"

namespace kestro::engine {

std::string rectanglesSection(const Rectangle& data, const Rectangle& interpolation,
                              const FalseOrigin& origin);
std::string dataCountSection(std::int64_t pointCount);
std::string anisotropySection(std::int32_t ISOMOD, bool geos, float PHI, float PSIN, float PCOS);
std::string radiusSection(float RADIUS);
std::string neighbourLimitsSection(std::int32_t MINPTS, std::int32_t MAXPTS);
std::string punctualSection();
std::string blockSection(float XSIDE, float YSIDE, float withinBlockVariance);
std::string gridFileCountSection(std::int64_t pointCount);
std::string regularGridSection(float DSTINC, std::int64_t rows, std::int64_t columns,
                               std::int64_t pointCount);
std::string failedKrigingLine(std::int64_t point, double x, double y);
std::string failedSearchLine(std::int64_t point, double x, double y);
std::string elapsedTimeSection(std::int64_t seconds);
std::string disclaimerSection();

}  // namespace kestro::engine
