#include "frontend/workbench/numerics/marquardt_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/gauss_jordan.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"

namespace kestro::workbench {
namespace {

constexpr double kInitialLambda = 0.01;
constexpr double kLambdaPerIteration = 0.1;
constexpr double kLambdaPerRejection = 1.5;
// Central-difference step of a parameter: absolute part plus relative part.
constexpr double kDerivativeStepAbsolute = 1e-6;
constexpr double kDerivativeStepRelative = 1e-5;
// A trial may raise the weighted sum of squares by this fraction and still be
// taken, so that the fit does not stall on rounding.
constexpr double kAcceptanceSlack = 1e-5;
// A free parameter has converged when an accepted step moved it this little.
constexpr double kConvergedChange = 1e-5;
// Cosine between step and gradient above which halving the step must help.
constexpr double kCosineLimit = 0.70711;
constexpr double kStepHalving = 0.5;

// Into the bounds, lower bound first (a value that is not a number stays so).
double clampToBounds(double value, double lower, double upper) {
    if (value <= lower) value = lower;
    if (value >= upper) value = upper;
    return value;
}

double rootMeanSquare(double sumOfSquares, std::size_t rows) {
    return rows == 0 ? 0.0 : std::sqrt(sumOfSquares / static_cast<double>(rows));
}

// One call of the fit: the working vectors and the evaluation of a parameter set.
class FitRun {
public:
    FitRun(LagTable& table, const FitSettings& settings, BoundHandling bounds, const FitObserver& observer)
        : m_table(table),
          m_settings(settings),
          m_observer(observer),
          m_bounds(bounds),
          m_rows(static_cast<std::size_t>(std::clamp(settings.rows, 0, kLagTableCapacity))),
          m_count(static_cast<std::size_t>(std::clamp(settings.parameterCount, 0, static_cast<int>(kMaxParameters)))),
          m_residual(m_rows),
          m_jacobian(m_rows * kMaxParameters) {
        for (std::size_t i = 0; i < m_count; ++i)
            if (!settings.fixed[i]) m_free.push_back(i);
    }

    FitResult run(ParameterVector& p);

private:
    struct Sums {
        double weighted = 0;
        double plain = 0;
    };
    enum class IterationEnd { Accepted, Converged, RejectionLimit };

    void report(double value);
    Sums evaluate(const ParameterVector& parameters);
    void derivatives(ParameterVector& b);
    void chooseMoving(const ParameterVector& b);
    void solveScaledSystem(double lambda);
    bool stepFollowsGradient() const;
    IterationEnd iterate(int iteration, double& lambda, ParameterVector& b, Sums& current);
    void reportStep(int iteration, double rmse, const ParameterVector& parameters, bool start);
    void publish(ParameterVector& p, const ParameterVector& b, double sumOfSquares, FitResult& result) const;
    double& jacobian(std::size_t row, std::size_t parameter) {
        return m_jacobian[row * kMaxParameters + parameter];
    }

    LagTable& m_table;
    const FitSettings& m_settings;
    const FitObserver& m_observer;
    const BoundHandling m_bounds;
    const std::size_t m_rows;
    const std::size_t m_count;
    std::vector<std::size_t> m_free;
    std::vector<std::size_t> m_moving;  // the free parameters this iteration's step moves
    std::vector<double> m_residual;  // weighted residuals of the last evaluation
    std::vector<double> m_jacobian;  // weighted model derivatives, row-major
    ParameterVector m_gradient{};
    ParameterVector m_scale{};
    ParameterVector m_scaledGradient{};
    ParameterVector m_step{};
    SquareMatrix m_normal{};
    int m_lastFault = kNoArithmeticError;
};

void FitRun::report(double value) {
    const int fault = arithmeticErrorOf(value);
    if (fault == kNoArithmeticError || fault == m_lastFault) return;
    m_lastFault = fault;
    if (m_observer.warning) m_observer.warning(arithmeticErrorText(fault));
}

FitRun::Sums FitRun::evaluate(const ParameterVector& parameters) {
    Sums sums;
    for (std::size_t j = 0; j < m_rows; ++j) {
        const double model = variogramModel(parameters, m_table.h[j], m_settings.modelNumber);
        report(model);
        m_table.fitted[j] = model;
        const double difference = m_table.gamma[j] - model;
        m_residual[j] = difference * m_table.w[j];
        sums.weighted += m_residual[j] * m_residual[j];
        sums.plain += difference * difference;
    }
    report(sums.weighted);
    report(sums.plain);
    return sums;
}

// Central differences of the weighted model for every free parameter, the
// gradient they give with the current residuals, and the normal matrix.
void FitRun::derivatives(ParameterVector& b) {
    for (std::size_t i : m_free) {
        const double saved = b[i];
        const double delta = kDerivativeStepAbsolute + kDerivativeStepRelative * std::fabs(saved);
        m_gradient[i] = 0.0;
        for (std::size_t j = 0; j < m_rows; ++j) {
            b[i] = saved + delta;
            const double above = variogramModel(b, m_table.h[j], m_settings.modelNumber);
            b[i] = saved - delta;
            const double below = variogramModel(b, m_table.h[j], m_settings.modelNumber);
            const double derivative = (above - below) * m_table.w[j] / (2.0 * delta);
            // A derivative that is not finite keeps the value of the last pass.
            report(derivative);
            if (std::isfinite(derivative)) jacobian(j, i) = derivative;
            m_gradient[i] += m_residual[j] * jacobian(j, i);
        }
        b[i] = saved;
    }
    for (std::size_t i : m_free) {
        for (std::size_t k = 0; k <= i; ++k) {
            double sum = 0.0;
            for (std::size_t j = 0; j < m_rows; ++j) sum += jacobian(j, i) * jacobian(j, k);
            m_normal[i][k] = sum;
            m_normal[k][i] = sum;
        }
        m_scale[i] = m_normal[i][i] > 0.0 ? std::sqrt(m_normal[i][i]) : 1.0;
    }
}

// With BoundHandling::Held a free parameter on a bound whose gradient points
// out of the box is held there for this iteration: left in the system, its
// step would be clamped away while the others' steps still counted on it,
// and the fit could stop short of the bounded minimum.
void FitRun::chooseMoving(const ParameterVector& b) {
    const FitBounds& bounds = m_settings.bounds;
    m_moving.clear();
    for (std::size_t i : m_free) {
        if (m_bounds == BoundHandling::InTheSystem) {
            m_moving.push_back(i);
            continue;
        }
        const bool outOfLower = b[i] <= bounds.lower[i] && m_gradient[i] < 0.0;
        const bool outOfUpper = b[i] >= bounds.upper[i] && m_gradient[i] > 0.0;
        if (!outOfLower && !outOfUpper) m_moving.push_back(i);
    }
}

// The scaled step (A + lambda I) s = D^-1 g with A = D^-1 N D^-1.
void FitRun::solveScaledSystem(double lambda) {
    SquareMatrix scaled{};
    m_scaledGradient = {};
    m_step = {};
    for (std::size_t i : m_moving)
        for (std::size_t k : m_moving) scaled[i][k] = m_normal[i][k] / (m_scale[k] * m_scale[i]);
    for (std::size_t i : m_moving) {
        m_scaledGradient[i] = m_gradient[i] / m_scale[i];
        m_step[i] = m_scaledGradient[i];
    }
    for (std::size_t i = 0; i < m_count; ++i) scaled[i][i] = 1.0 + lambda;
    solve_gauss_jordan(scaled, static_cast<int>(m_count), m_step);
    for (std::size_t i : m_moving) report(m_step[i]);
}

void FitRun::reportStep(int iteration, double rmse, const ParameterVector& parameters, bool start) {
    if (!m_observer.step) return;
    FitStep step;
    step.iteration = iteration;
    step.rmse = rmse;
    step.parameters = parameters;
    step.iterationText = std::to_string(iteration);
    step.rmseText = start ? frontend::bareNumberText(rmse) : formatNumber(rmse);
    if (!start)
        for (std::size_t i = 0; i < m_count; ++i) step.parameterTexts.push_back(formatNumber(parameters[i]));
    m_observer.step(step);
}

// Whether halving the current step can still help: the scaled step and the
// scaled gradient point close enough to the same way.
bool FitRun::stepFollowsGradient() const {
    double gradientSquares = 0.0, stepSquares = 0.0, product = 0.0;
    for (std::size_t i : m_moving) {
        gradientSquares += m_scaledGradient[i] * m_scaledGradient[i];
        stepSquares += m_step[i] * m_step[i];
        product += m_scaledGradient[i] * m_step[i];
    }
    const double magnitudes = gradientSquares * stepSquares;
    return magnitudes > 0.0 && product / std::sqrt(magnitudes) > kCosineLimit;
}

// One iteration: new derivatives, then trials with a growing lambda (a new
// step) or a halved step until one is accepted or too many were rejected.
FitRun::IterationEnd FitRun::iterate(int iteration, double& lambda, ParameterVector& b, Sums& current) {
    const FitBounds& bounds = m_settings.bounds;
    lambda *= kLambdaPerIteration;
    derivatives(b);
    chooseMoving(b);
    bool newSystem = true;
    double stepFactor = 1.0;
    for (int rejected = 0;; ++rejected) {
        if (rejected > kRejectionLimit) return IterationEnd::RejectionLimit;
        if (newSystem) {
            solveScaledSystem(lambda);
            stepFactor = 1.0;
        }
        ParameterVector trial = b;
        for (std::size_t i : m_moving) {
            trial[i] = clampToBounds(b[i] + stepFactor * m_step[i] / m_scale[i], bounds.lower[i], bounds.upper[i]);
        }
        const Sums sums = evaluate(trial);
        // Written without a division, so that an exact or an infinite
        // current sum needs no special case.
        if (sums.weighted - current.weighted < kAcceptanceSlack * current.weighted) {
            reportStep(iteration, rootMeanSquare(sums.plain, m_rows), trial, false);
            std::size_t converged = 0;
            for (std::size_t i : m_free)
                if (std::fabs(trial[i] - b[i]) <= kConvergedChange) ++converged;
            b = trial;
            current = sums;
            const bool done = converged == m_free.size() || current.weighted == 0.0;
            return done ? IterationEnd::Converged : IterationEnd::Accepted;
        }
        lambda *= kLambdaPerRejection;
        newSystem = !stepFollowsGradient();
        if (!newSystem) stepFactor *= kStepHalving;
    }
}

FitResult FitRun::run(ParameterVector& p) {
    ParameterVector b = p;  // the last accepted parameters
    for (std::size_t i : m_free)
        b[i] = clampToBounds(b[i], m_settings.bounds.lower[i], m_settings.bounds.upper[i]);
    Sums current = evaluate(b);
    reportStep(0, rootMeanSquare(current.plain, m_rows), b, true);

    int iteration = 0;
    int lastAccepted = 0;
    double lambda = kInitialLambda;
    // An exact start leaves nothing to gain.
    IterationEnd end = current.weighted == 0.0 ? IterationEnd::Converged : IterationEnd::Accepted;
    while (end == IterationEnd::Accepted && iteration < kIterationLimit) {
        ++iteration;
        end = iterate(iteration, lambda, b, current);
        if (end != IterationEnd::RejectionLimit) lastAccepted = iteration;
    }
    // After the rejection limit the fitted column holds the last rejected
    // trial: evaluate the accepted parameters again.
    if (end == IterationEnd::RejectionLimit) current = evaluate(b);

    FitResult result;
    if (iteration >= kIterationLimit) {
        result.status = FitStatus::IterationLimit;
    } else if (end == IterationEnd::RejectionLimit) {
        result.status = FitStatus::RejectionLimit;
    } else {
        result.status = FitStatus::Converged;
    }
    result.iterations = lastAccepted;
    result.weightedSse = current.weighted;
    publish(p, b, current.plain, result);
    return result;
}

void FitRun::publish(ParameterVector& p, const ParameterVector& b, double sumOfSquares, FitResult& result) const {
    const FitBounds& bounds = m_settings.bounds;
    result.warning = fitStatusText(result.status);
    for (std::size_t i = 0; i < m_count; ++i) {
        p[i] = b[i];
        result.rowLabels[i] = rowStatusLabel(m_settings.fixed[i], p[i], bounds.lower[i], bounds.upper[i]);
    }
    result.sse = sumOfSquares;
    result.rmse = rootMeanSquare(result.sse, m_rows);
    // An exact fit has no logarithm: its AIC is 0, as everywhere in the workbench.
    result.aic = result.sse > 0.0
                     ? static_cast<double>(m_rows) * std::log(result.sse) + 2.0 * static_cast<double>(m_count)
                     : 0.0;
    result.rmseText = formatNumber(result.rmse);
    result.aicText = formatNumber(result.aic);
}

// Whether a free parameter ended on one of its bounds.
bool endsOnABound(const ParameterVector& p, const FitSettings& settings) {
    const auto count =
        static_cast<std::size_t>(std::clamp(settings.parameterCount, 0, static_cast<int>(kMaxParameters)));
    for (std::size_t i = 0; i < count; ++i) {
        if (settings.fixed[i]) continue;
        if (p[i] <= settings.bounds.lower[i] || p[i] >= settings.bounds.upper[i]) return true;
    }
    return false;
}

}  // namespace

FitResult marquardtRun(LagTable& table, ParameterVector& p, const FitSettings& settings, BoundHandling bounds,
                       const FitObserver& observer) {
    return FitRun(table, settings, bounds, observer).run(p);
}

FitResult marquardtFit(LagTable& table, ParameterVector& p, const FitSettings& settings, const FitObserver& observer) {
    const ParameterVector start = p;
    FitResult result = marquardtRun(table, p, settings, BoundHandling::InTheSystem, observer);
    if (!endsOnABound(p, settings)) return result;
    // Stopped on a bound, where it can stop short: try again from the same
    // start holding such parameters, and keep the better of the two.
    LagTable heldTable = table;
    ParameterVector held = start;
    const FitResult heldResult = marquardtRun(heldTable, held, settings, BoundHandling::Held, observer);
    const bool heldIsBetter = heldResult.weightedSse < result.weightedSse ||
                              (std::isnan(result.weightedSse) && !std::isnan(heldResult.weightedSse));
    if (!heldIsBetter) return result;
    table.fitted.swap(heldTable.fitted);
    p = held;
    return heldResult;
}

}  // namespace kestro::workbench
