#pragma once
// The workbench's bounded, weighted Marquardt fit of a variogram model to the
// lag table. It is the workbench's own, with its own constants, lambda
// schedule and stopping rules, and shares nothing with the engine's fitter.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frontend/workbench/numerics/fit_bounds.hpp"
#include "frontend/workbench/numerics/fit_texts.hpp"
#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

inline constexpr int kIterationLimit = 200;

struct FitSettings {
    int rows = 0;            // rows of the table in use (rowsInUse of `lagCount`)
    int modelNumber = 0;     // 1-9
    int parameterCount = 0;  // 3-5 (modelParameterCount of the model)
    FixedFlags fixed{};      // held parameters keep their value, inside or outside the bounds
    FitBounds bounds;        // initialBounds
};

// One moment the window shows while the fit runs: the start evaluation
// (iteration 0) and every accepted step.
struct FitStep {
    int iteration = 0;
    double rmse = 0;                          // unweighted, over the rows in use
    ParameterVector parameters{};             // the start values, then each accepted step's
    std::string iterationText;                // for `iterationEdit`
    std::string rmseText;  // for `rmseEdit`: the program's number text at the start, formatNumber after
    std::vector<std::string> parameterTexts;  // for the rows' value boxes; empty at the start
};

// Called on the caller's thread inside marquardtFit, so that a window can
// repaint the boxes it shows; either may be left empty.
struct FitObserver {
    std::function<void(const FitStep&)> step;
    // An arithmetic fault met on the way (a model value, sum, derivative or
    // step that is not finite), as arithmeticErrorText gives it; a fault
    // repeated without another in between is told once.
    std::function<void(const std::string&)> warning;
};

struct FitResult {
    FitStatus status = FitStatus::Converged;
    std::string warning;     // fitStatusText(status): the `warningLabel` after the fit
    int iterations = 0;      // count of the last accepted iteration (`iterationEdit` keeps it)
    double sse = 0;          // unweighted sum of squares of the published parameters
    double weightedSse = 0;  // the sum the fit minimises, at the published parameters
    double rmse = 0;
    double aic = 0;        // n ln(SSE) + 2 parameterCount; 0 when the fit is exact
    std::string rmseText;  // formatNumber, for `rmseEdit`
    std::string aicText;   // formatNumber, for `aicEdit`
    // Row statuses (`statusLabel`) of parameters 0..parameterCount-1: "Fixed", "Max", "Min" or empty.
    std::array<std::string, kMaxParameters> rowLabels;
};

// How one run of the fit treats a free parameter that sits on a bound while
// its gradient points out of the box.
enum class BoundHandling {
    InTheSystem,  // it stays in the step's system, and its share of the step is clamped away
    Held,         // it is held on its bound for that iteration, the others step without it
};

// One run of the fit: fits parameters 0..parameterCount-1 of `p` that are not
// fixed, within their bounds, minimising sum of ((gamma - model) x w)^2 over
// the rows in use. Writes `p` and the table's `fitted` column; reads `h`,
// `gamma` and `w`. Ends when every free parameter moved by 1e-5 or less in
// an accepted step, when the weighted sum of squares reaches 0, after the
// 200th iteration, or when one iteration rejects more than 50 trials; it then
// keeps the last accepted parameters, so `p`, `fitted` and the statistics
// always belong to one accepted set.
FitResult marquardtRun(LagTable& table, ParameterVector& p, const FitSettings& settings, BoundHandling bounds,
                       const FitObserver& observer = {});

// The workbench's fit: the run with BoundHandling::InTheSystem, whose result
// it is whenever no free parameter ends on a bound. When one does (where that
// run can stop short of the bounded minimum), a second run with
// BoundHandling::Held starts from the same `p`, and the run with the lower
// weighted sum of squares is kept: its parameters, fitted column, status,
// iteration count and row statuses. The observer sees both runs' steps.
FitResult marquardtFit(LagTable& table, ParameterVector& p, const FitSettings& settings,
                       const FitObserver& observer = {});

}  // namespace kestro::workbench
