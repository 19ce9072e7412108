#pragma once
// Bins every point pair into lag classes and turns the classes into the lag
// table: mean distance, mean semivariance, the variance of the pairs'
// semivariances and the pair count of every class with enough pairs.
#include <cstdint>
#include <vector>

#include "auxiliary/pairstat/lib/data_intake.hpp"
#include "engine/fit/lag_table.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::pairstat {

// The lag table of the engine's fit: h, g, v and the pair count of every
// class with enough pairs; w is set from them for the fits (lagWeights).
using fit::LagTable;

// A class needs at least this many pairs to enter the table; fewer give a
// semivariance too noisy to fit.
inline constexpr std::int32_t kMinimumPairsPerClass = 3;
// The default maximum distance is this fraction of the largest pair distance.
inline constexpr float kDefaultDistanceFraction = 0.8f;

// True when every point lies where the first one does, as the binning
// measures it (a pair distance at or below the coincidence limit): there is
// then no distance to bin. True for no point or one.
bool allAtOneLocation(const PointSet& points);

// True when every mean distance, mean semivariance and variance of the table
// is a finite number; data spread wider than 32-bit reals hold give infinite
// distances or semivariances.
bool isFinite(const LagTable& table);

// The default maximum distance: kDefaultDistanceFraction times the largest
// distance between two of the points, as a 32-bit real.
float defaultMaximumDistance(const PointSet& points);

// Writes the progress records to `window` ("Finding  max. distance ..." when
// the default distance is needed, "Calculating  ...", one record per point).
// lagCount from 1 to kMaximumLagCount; lagCount + 2 classes are binned.
LagTable pairVariogram(float maximumDistance, std::int32_t lagCount, float tolerancePercent,
                       const PointSet& points, ui::TextWindow& window);

}  // namespace kestro::pairstat
