#pragma once
// The report's records of the variogram estimate, each ended by '\n'.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/fit/lag_table.hpp"

namespace kestro::engine {

// The message box shown when too few lag classes are left to fit a model.
inline constexpr std::string_view kTooFewLagsMessage =
    "No. of Lags < 4, Cannot fit Variogram, increase/decrease max. distance";

// The lag table (h, gamma, weight, and the fitted value per kept class) and the RMSE.
std::string variogramEstimateSection(const fit::LagTable& table, std::span<const double> fitted,
                                     double RMSE);

// The window and report record when only m classes could be kept.
std::string tooFewLagsRecord(std::int32_t m);

}  // namespace kestro::engine
