#pragma once
// The checks that Save and Run make before the control file is written, in
// their order. The first that fails stops with its message; two of them ask
// a question whose answer may stop. While checking, the values shared with
// the variogram workbench are stored as each step reaches them, so a stop
// leaves those stored before it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/run_settings/rules/kriging_settings.hpp"
#include "frontend/state/shared/shared_values.hpp"

namespace kestro::frontend {

// The numbers the control file takes beyond the text boxes' own.
struct ControlValues {
    int punctual = 0, local = 0, setRadius = 0, setLimits = 0, lognormal = 0, trend = 0;
    int compute = 0, plotVariogram = 0, plotMap = 0, gridFile = 0, convex = 0;
    double minPoints = 0, maxPoints = 0, lagTolerance = 0;
    // As stored in the shared values when the check passed.
    int modelNumber = 0;
    double lagCount = 0;
    double maxLagDistance = 0;
    int weightType = 0;
};

struct SettingsCheck {
    bool passed = false;
    // The message to show (OK only) when a check failed; empty when the
    // check passed or a question's answer stopped it.
    std::string message;
    ControlValues values;
};

// Asks a question with Yes and No; true for Yes.
using AskYesNo = std::function<bool(std::string_view question)>;

SettingsCheck checkSettings(const KrigingSettings& settings, SharedValues& shared, const AskYesNo& askYesNo);

// The columns as typed: the message when the x, y or data column is not set
// (0 or below) or the data column lies beyond the number of columns.
std::optional<std::string_view> dataColumnProblem(std::string_view numcol, std::string_view colx,
                                                  std::string_view coly, std::string_view colz);

// The messages and questions, as the user sees them.
namespace check_text {
inline constexpr std::string_view noDataFile = "Error, No data file selected";
inline constexpr std::string_view minPoints = "Error, Min interpolation points must be > 4";
inline constexpr std::string_view maxPoints = "Error, Max Interpolation points must be < 300";
inline constexpr std::string_view minAboveMax = "Error, Min no. interpolation >= Max no";
inline constexpr std::string_view tooFewForLocal =
    "Warning too few interpolation points for local variogram, increase no. of points ?";
inline constexpr std::string_view doubleModelLocal =
    "For local variogram we advise using simple variogram model. Do you still want to use this model?";
inline constexpr std::string_view tooManyLags = "No. lags should be < 400";
inline constexpr std::string_view noDataColumn = "Error, Data column has not been specified";
inline constexpr std::string_view dataColumnAboveCount = "Error, Data Column > No. column";
inline constexpr std::string_view boundaryWithoutGrid =
    "Error, no grid has been generated from the field boundary yet: generate it with GO in the Grid Generator, "
    "or choose another interpolation area";
// Text typed into a list that names none of its items.
inline constexpr std::string_view modelNotInList =
    "Error, Variogram model holds a name that is not in its list; choose a model from the list";
inline constexpr std::string_view weightingNotInList =
    "Error, Weighting holds a name that is not in its list; choose a weighting from the list";
}  // namespace check_text

}  // namespace kestro::frontend
