/*
 * Minimises a weighted sum of squared deviations by damped least squares. MARQ builds one MarqRun
 * per call; run() checks and prepares the input, then repeats iterate(), which forms and scales
 * the normal equations and lets subiterations() look for a step that lowers the sum. X, FIT and
 * the matrices live in the caller's block and arrays, so X and FIT must be kept in step whenever a
 * trial is dropped. The loops end through Flow: Finish goes to finish(), Fatal returns the status
 * at once with the reason kept in m_fatal.
 */
#include "engine/fit/marq.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/fit/marq_evaluate.hpp"
#include "engine/fit/marq_linear.hpp"
#include "engine/fit/marq_records.hpp"

namespace kestro::fit {
namespace {

// A scaled off-diagonal coefficient this close to 1 means two parameters the
// data can hardly tell apart; the fitter warns about it.
constexpr double kDangerousCoefficient = 0.9999;
// Cosine shown in the lambda-increase record after a rank-deficient solve.
constexpr double kRankDeficientCosine = 1e30;

// One call of the minimiser; all its work lives here and nowhere else.
class MarqRun {
public:
    // Keeps references to the arguments, which must outlive the run. m_fatalSink captures this, so
    // a copied or moved MarqRun would still write to the first object; the run is therefore used
    // in place.
    MarqRun(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays, std::int32_t NPTS,
            const MarqLineSink& sink, const MarqJacobianRoutine& MQJACOB)
        : m_block(block), m_func(FUNC), m_arrays(arrays), m_points(NPTS), m_sink(sink), m_jacobian(MQJACOB),
          m_fatalSink([this](std::string_view line) { keepFatalLine(line); }) {}

    MarqStatus run();

private:
    // Where the iteration goes next.
    enum class Step { Subiteration, Solve, Bounds, Trial, CutStep, IncreaseLambda, Accept, EndIteration };
    // How an iteration or one of its parts ended.
    enum class Flow { Continue, Finish, Fatal };
    // Complete: X holds a trial point. Reduced: a parameter was fixed for now, so the smaller
    // system must be solved again. Corner: no parameter is left that can move.
    enum class BoundResult { Complete, Reduced, Corner };

    // Levels run from negative to positive: -3 still prints the reasons for stopping early, 3 adds
    // the Jacobian rows.
    bool trace(std::int32_t level) const { return m_block.NTRACE >= level; }
    std::size_t parameterCount() const { return static_cast<std::size_t>(m_block.NV); }
    bool isFree(std::size_t k) const { return m_block.MASK[k] == 0; }
    // MASK fixes a parameter for the whole call, m_temporaryMask until the next subiteration
    // starts.
    bool isActive(std::size_t k) const { return isFree(k) && m_temporaryMask[k] == 0; }

    bool inputIsValid() const;
    void prepare();
    void printStart() const;
    // Evaluates the sum at the block's current X and refreshes FIT on the way. A false result is
    // fatal at every caller; m_evaluations is left for the caller to raise.
    bool evaluate(double& phi) { return MQFUNC(m_block, m_func, m_arrays, m_points, phi, m_fatalSink); }
    // A fatal record becomes the status's message and is printed as every record is.
    void keepFatalLine(std::string_view line) {
        m_status.message.append(line).push_back('\n');
        if (m_sink) m_sink(line);
    }
    // Returns without finish(), so its assignment of PHI and its call of MQERR do not happen on a
    // fatal ending.
    MarqStatus fatal(MarqTermination termination) {
        m_status.termination = termination;
        return m_status;
    }
    Flow iterate();
    Flow normalEquations();
    void scale();
    Flow subiterations();
    Flow solve(Step& next);
    BoundResult boundPass();
    Flow trial(Step& next);
    void cutStep();
    void increaseLambda();
    Flow accept();
    Flow restoreAndFinish(std::int32_t status);
    bool stepIsSmall() const;
    MarqStatus finish();

    std::vector<double> activeValues(const MarqVector& values) const;

    MARQ_BLOCK& m_block;
    const MarqResidualRoutine& m_func;
    MarqArrays& m_arrays;
    std::int32_t m_points;
    const MarqLineSink& m_sink;
    const MarqJacobianRoutine& m_jacobian;
    MarqLineSink m_fatalSink;
    MarqTermination m_fatal = MarqTermination::Finished;
    MarqStatus m_status;

    std::size_t m_freeCount = 0;   // NFREE
    // Free parameters less those held at a bound for now.
    std::int32_t m_activeCount = 0;  // N
    std::int32_t m_iteration = 0;  // ITER
    std::int32_t m_evaluations = 0;  // NF
    std::int32_t m_subiteration = 0;  // s
    // Counts lambda increases caused by a rank-deficient system, apart from rejected trials,
    // within one iteration.
    std::int32_t m_rankIncreases = 0;
    // The sum at the start of the iteration; m_phiNew is that of the latest trial and, after
    // accept(), of the point kept.
    double m_phi = 0.0;
    double m_phiNew = 0.0;
    double m_lambda = 0.0;
    double m_cutGrowth = 1.0;      // g
    double m_cutDivisor = 2.0;     // dv
    double m_cutFactor = 1.0;      // cf, printed only
    // m_decrease divides lambda after an iteration without trouble, m_increase multiplies it after
    // a rejected step; both stay within FACMAX in the updates that double them.
    double m_decrease = 0.0;       // fd
    double m_increase = 0.0;       // fi
    // Multiplies each solved step. It is reduced just for a negative METHD and recovers by
    // doubling, up to 1.
    double m_magnitude = 1.0;      // FMGN
    double m_cosGamma = 0.0;
    double m_dot = 0.0, m_stepSquares = 0.0, m_gradientSquares = 0.0;  // dot, hh, gg
    bool m_limitedStep = false;    // the last bound pass shortened the step

    // m_xOld, m_step and m_xBest are indexed by parameter, m_gradient by position among the free
    // parameters; mixing the two goes wrong as soon as a parameter is masked.
    MarqVector m_xOld{}, m_step{}, m_xBest{}, m_gradient{};
    std::array<std::int32_t, kMarqParameterCapacity> m_temporaryMask{};
};

// Has to pass before anything loops over NV or the points, since these sizes bound the access to
// the block and the arrays.
bool MarqRun::inputIsValid() const {
    const MARQ_BLOCK& b = m_block;
    return m_points >= 1 && b.NV >= 1 && b.NV <= m_arrays.LPDMB() && b.NV <= NVMAX &&
           m_points <= m_arrays.LPDMA() && b.KALCP == 0;
}

// Runs once per call, because it counts m_freeCount up from zero.
void MarqRun::prepare() {
    MARQ_BLOCK& b = m_block;
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        b.DELMIN[k] = std::fabs(b.DELMIN[k]);
        if (!isFree(k)) continue;
        ++m_freeCount;
        // The smallest step that matters: a given DELMIN, else RELMIN times X, else RELMIN. With
        // RELMIN = 1e-6, X = 200 gives 2e-4 and X = 0 gives 1e-6.
        if (b.DELMIN[k] == 0.0) b.DELMIN[k] = std::fabs(b.RELMIN * b.X[k]);
        if (b.DELMIN[k] == 0.0) b.DELMIN[k] = b.RELMIN;
        // Bounds that are equal or reversed, two zeros included, mean no bounds. A parameter is
        // held constant through MASK, not by equal bounds.
        if (b.XMAX[k] <= b.XMIN[k]) {
            b.XMAX[k] = kMarqNoBound;
            b.XMIN[k] = -kMarqNoBound;
        }
        // The bound pass relies on starting inside the bounds.
        b.X[k] = std::max(b.XMIN[k], std::min(b.XMAX[k], b.X[k]));
    }
}

void MarqRun::printStart() const {
    const std::size_t n = parameterCount();
    records::mask(m_sink, std::span<const std::int32_t>(m_block.MASK.data(), n));
    records::startVector(m_sink, "X", std::span<const double>(m_block.X.data(), n));
    records::startVector(m_sink, "XMAX", std::span<const double>(m_block.XMAX.data(), n));
    records::startVector(m_sink, "XMIN", std::span<const double>(m_block.XMIN.data(), n));
    records::startVector(m_sink, "DELMIN", std::span<const double>(m_block.DELMIN.data(), n));
    records::options(m_sink, m_block, m_points, m_arrays.LPDMA(), m_arrays.LPDMB());
}

std::vector<double> MarqRun::activeValues(const MarqVector& values) const {
    std::vector<double> list;
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        if (isActive(k)) list.push_back(values[k]);
    }
    return list;
}

MarqStatus MarqRun::run() {
    MARQ_BLOCK& b = m_block;
    if (trace(-1)) records::heading(m_sink);
    if (!inputIsValid()) {
        records::inputError(m_fatalSink, b.NV, m_points, m_arrays.LPDMA(), m_arrays.LPDMB(), b.KALCP);
        return fatal(MarqTermination::InputError);
    }
    prepare();
    if (trace(-1)) printStart();

    m_lambda = b.LAMBDA0 > 0.0 ? b.LAMBDA0 : 1.0;
    // Methods below 1 work without damping, and zero stays zero through later multiplications and
    // divisions.
    if (b.METHD < 1) m_lambda = 0.0;
    // For METHD 1 the divisor of successive cuts grows 2, 4, 8; for the others it stays 2.
    m_cutGrowth = b.METHD == 1 ? 2.0 : 1.0;
    m_decrease = b.FACMAX;
    m_increase = b.FACMAX;
    m_magnitude = 1.0;

    if (!evaluate(m_phi)) return fatal(MarqTermination::FuncSigmaNotPositive);
    m_evaluations = 1;
    if (trace(-1)) records::startPhi(m_sink, m_phi, m_lambda);

    // With all parameters masked there is no system to solve; the call still reports the sum at
    // the given X.
    if (m_freeCount == 0) {
        m_status.MQSTAT = kMarqNoProgress;
        if (trace(-3)) records::allMasked(m_sink);
        return finish();
    }
    for (;;) {
        const Flow flow = iterate();
        if (flow == Flow::Fatal) return fatal(m_fatal);
        if (flow == Flow::Finish) return finish();
    }
}

MarqRun::Flow MarqRun::iterate() {
    MARQ_BLOCK& b = m_block;
    ++m_iteration;
    m_cutDivisor = 2.0;
    m_subiteration = 0;
    m_rankIncreases = 0;
    m_cutFactor = 1.0;
    if (trace(1)) records::iteration(m_sink, m_iteration, m_magnitude, m_lambda);
    if (trace(3)) records::jacobianHeading(m_sink);

    // Relies on FIT belonging to the current X, which run() and the previous iteration leave that
    // way.
    if (normalEquations() == Flow::Fatal) return Flow::Fatal;
    const auto freeCount = static_cast<std::int32_t>(m_freeCount);
    // Counts the evaluations of the differences: with three free parameters KORDIF 2 adds 1 + 3 +
    // 3 = 7, other settings add 3.
    if (b.KORDIF == 2) {
        // The extra evaluation at X leaves FIT as it was; its sum is not used.
        double unused = 0.0;
        if (!evaluate(unused)) {
            m_fatal = MarqTermination::FuncSigmaNotPositive;
            return Flow::Fatal;
        }
        m_evaluations += 1 + freeCount;
    }
    m_evaluations += freeCount;
    scale();
    // The reference point of this iteration: steps, bound fractions and the return after failure
    // are all measured from it.
    m_xOld = b.X;

    const Flow flow = subiterations();
    if (flow != Flow::Continue) return flow;

    // End of the iteration.
    if (trace(1)) records::endOfIteration(m_sink, m_iteration, m_phiNew);
    m_phi = m_phiNew;
    // A step shortened by a bound can be small far from the minimum, so it does not count as
    // convergence.
    if (!m_limitedStep && stepIsSmall()) {
        m_status.MQSTAT = kMarqConvergedSmallStep;
        if (trace(-1)) records::convergedSmallStep(m_sink);
        return Flow::Finish;
    }
    if (m_iteration >= b.MAXIT) {
        m_status.MQSTAT = kMarqIterationLimit;
        if (trace(-3)) records::iterationLimit(m_sink, b.MAXIT);
        return Flow::Finish;
    }
    if (m_evaluations >= b.NFMAX) {
        m_status.MQSTAT = kMarqEvaluationLimit;
        if (trace(-3)) records::evaluationLimit(m_sink, b.NFMAX);
        return Flow::Finish;
    }
    // Without a rejected trial or a preferred half step, lambda falls. m_increase takes over the
    // divisor just used, so one later increase can undo it. The first test stops lambda from
    // shrinking once it no longer changes 1 + lambda.
    if (m_subiteration == 0) {
        m_magnitude = std::min(2.0 * m_magnitude, 1.0);
        if (1.0 + m_lambda > 1.0) {
            m_lambda /= m_decrease;
            m_increase = m_decrease;
            m_decrease = std::min(2.0 * m_decrease, b.FACMAX);
        }
    } else if (b.METHD == 1) {
        m_increase = 2.0;
        m_decrease = 2.0;
    }
    return Flow::Continue;
}

bool MarqRun::stepIsSmall() const {
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        // Written as a negated <= so that a NaN difference counts as not small.
        if (isFree(k) && !(std::fabs(m_block.X[k] - m_xOld[k]) <= m_block.DELMIN[k])) return false;
    }
    return true;
}

// Sums over the points the gradient of half the sum of squares and the lower triangle of its
// approximate second-derivative matrix. Both are packed: row and column numbers count free
// parameters, not all parameters.
MarqRun::Flow MarqRun::normalEquations() {
    MARQ_BLOCK& b = m_block;
    const std::size_t freeCount = m_freeCount;
    m_gradient.fill(0.0);
    for (std::size_t a = 0; a < freeCount; ++a) {
        for (std::size_t c = 0; c <= a; ++c) b.QSAV[a][c] = 0.0;
    }
    const std::span<const double> y = m_arrays.Y();
    const std::span<const double> ySigma = m_arrays.YSIG();
    const std::span<const double> fit = m_arrays.FIT();
    std::vector<double> row(freeCount, 0.0);
    for (std::int32_t point = 0; point < m_points; ++point) {
        // The derivatives of all points are filled in at the first one; the later rounds just read
        // their row of P.
        if (point == 0) {
            if (b.KORDIF <= 2) {
                if (!DERIV(b, m_func, m_arrays, m_points, m_fatalSink)) {
                    m_fatal = MarqTermination::DerivStepUnusable;
                    return Flow::Fatal;
                }
            } else if (m_jacobian) {
                m_jacobian(b, point + 1, m_points, m_arrays);
            }
        }
        for (std::size_t a = 0; a < freeCount; ++a) row[a] = m_arrays.P(point, static_cast<std::int32_t>(a));
        if (trace(3)) records::matrixRow(m_sink, point + 1, row);
        const auto j = static_cast<std::size_t>(point);
        // A nonzero LEQU gives all points the first sigma.
        const double sigma = b.LEQU != 0 ? ySigma[0] : ySigma[j];
        // The negated test also catches NaN, which would otherwise spread through the whole
        // matrix.
        if (!(sigma > 0.0)) {
            records::illegalYsig(m_fatalSink, b.LEQU, point + 1, sigma);
            m_fatal = MarqTermination::IllegalYsig;
            return Flow::Fatal;
        }
        const double sigmaSquared = sigma * sigma;
        // Fit minus data, so the gradient points uphill and solve() negates it.
        const double residual = (fit[j] - y[j]) / sigmaSquared;
        for (std::size_t a = 0; a < freeCount; ++a) {
            m_gradient[a] += residual * row[a];
            for (std::size_t c = 0; c <= a; ++c) b.QSAV[a][c] += row[a] * row[c] / sigmaSquared;
        }
    }
    return Flow::Continue;
}

// Divides out each parameter's own scale so that lambda damps parameters of very different size
// alike. Diagonals 4 and 9 with 3 between them become 1 and 1 with 3 / (2*3) = 0.5. D keeps the
// roots by parameter number, for turning the solution back into a step.
void MarqRun::scale() {
    MARQ_BLOCK& b = m_block;
    const std::size_t freeCount = m_freeCount;
    std::vector<double> scales(freeCount, 1.0);
    std::size_t a = 0;
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        if (!isFree(k)) continue;
        double root = std::sqrt(b.QSAV[a][a]);
        // A zero diagonal means the fit does not respond to this parameter; root 1 avoids the
        // division by zero and leaves the diagonal at 0 for solve() to recognise.
        if (root == 0.0) root = 1.0;
        b.D[k] = root;
        scales[a] = root;
        m_gradient[a] /= root;
        ++a;
    }
    if (trace(1)) records::gradient(m_sink, std::span<const double>(m_gradient.data(), freeCount));
    for (std::size_t r = 0; r < freeCount; ++r) {
        for (std::size_t c = 0; c <= r; ++c) {
            double& q = b.QSAV[r][c];
            q /= scales[r] * scales[c];
            const bool dangerous = r == c ? q == 0.0 : std::fabs(q) >= kDangerousCoefficient;
            // Removes the rounding of the division, so solve() can set the damped diagonal to
            // exactly 1 + lambda.
            if (r == c && q != 0.0) q = 1.0;
            if (dangerous && trace(-2)) {
                records::dangerousCoefficient(m_sink, static_cast<std::int32_t>(r + 1),
                                              static_cast<std::int32_t>(c + 1), q, m_iteration);
            }
        }
    }
    if (trace(2)) {
        records::scaledMatrixHeading(m_sink);
        for (std::size_t r = 0; r < freeCount; ++r) {
            records::matrixRow(m_sink, static_cast<std::int32_t>(r + 1),
                               std::span<const double>(b.QSAV[r].data(), r + 1));
        }
    }
}

// Moves from Solve to Bounds to Trial. A rejected trial returns to Bounds with a shorter step, or
// to Subiteration with a larger lambda; an accepted one passes through Accept to the end. Limits
// on rejected trials and on rank retries keep the circle finite.
MarqRun::Flow MarqRun::subiterations() {
    Step step = Step::Subiteration;
    for (;;) {
        switch (step) {
            case Step::Subiteration:
                // Each new lambda gives a new direction, so parameters held at a bound get another
                // chance. A cut step keeps the direction and skips this.
                m_temporaryMask = m_block.MASK;
                m_activeCount = static_cast<std::int32_t>(m_freeCount);
                step = Step::Solve;
                break;
            case Step::Solve: {
                const Flow flow = solve(step);
                if (flow != Flow::Continue) return flow;
                break;
            }
            case Step::Bounds:
                switch (boundPass()) {
                    case BoundResult::Corner:
                        m_status.MQSTAT = kMarqCorner;
                        if (trace(-2)) records::corner(m_sink);
                        return Flow::Finish;
                    case BoundResult::Reduced:
                        step = Step::Solve;
                        break;
                    case BoundResult::Complete:
                        step = Step::Trial;
                        break;
                }
                break;
            case Step::Trial: {
                const Flow flow = trial(step);
                if (flow != Flow::Continue) return flow;
                break;
            }
            case Step::CutStep:
                cutStep();
                step = Step::Bounds;
                break;
            case Step::IncreaseLambda:
                increaseLambda();
                step = Step::Subiteration;
                break;
            case Step::Accept: {
                const Flow flow = accept();
                if (flow != Flow::Continue) return flow;
                step = Step::EndIteration;
                break;
            }
            case Step::EndIteration:
                return Flow::Continue;
        }
    }
}

// Solves for the active parameters at the current lambda and turns the result into a step in the
// parameters' own units. The norms and the dot product stay in scaled units for the angle test in
// trial().
MarqRun::Flow MarqRun::solve(Step& next) {
    MARQ_BLOCK& b = m_block;
    // Map from active to free (packed) positions.
    std::vector<std::size_t> packed;
    std::vector<std::size_t> parameter;
    std::size_t freeIndex = 0;
    // Three free parameters with the second held at a bound give packed = {0, 2}, so element (1,
    // 0) of the system comes from QSAV[2][0].
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        if (!isFree(k)) continue;
        if (m_temporaryMask[k] == 0) {
            packed.push_back(freeIndex);
            parameter.push_back(k);
        }
        ++freeIndex;
    }
    const std::size_t order = packed.size();
    MarqMatrix& system = b.QWORK;
    std::vector<double> rightSide(order, 0.0), solution(order, 0.0);
    std::int32_t damped = 0;  // c: diagonal elements that are not zero
    for (std::size_t r = 0; r < order; ++r) {
        rightSide[r] = -m_gradient[packed[r]];
        for (std::size_t c = 0; c <= r; ++c) {
            // QSAV is filled in its lower triangle alone, so the larger index must be the row.
            const std::size_t high = std::max(packed[r], packed[c]);
            const std::size_t low = std::min(packed[r], packed[c]);
            system[r][c] = b.QSAV[high][low];
            system[c][r] = system[r][c];
        }
        // Lambda is not added to a zero diagonal: the parameter has no effect on the fit and is
        // left to lower the rank.
        if (system[r][r] != 0.0) {
            system[r][r] = 1.0 + m_lambda;
            ++damped;
        } else {
            system[r][r] = 0.0;
        }
    }
    const std::int32_t rank = solveDampedSystem(system, rightSide, solution, static_cast<std::int32_t>(order));
    if (rank != static_cast<std::int32_t>(order)) {
        m_cosGamma = kRankDeficientCosine;
        if (trace(-2)) records::rankDeficient(m_sink, rank, static_cast<std::int32_t>(order), m_iteration);
        if (rank < 1) {
            m_status.MQSTAT = kMarqRankBelowOne;
            return Flow::Finish;
        }
        // If the rank equals the number of nonzero diagonals, the shortfall comes from parameters
        // without effect, which a larger lambda cannot cure, and the solution is used as it is.
        if (rank < damped && b.METHD > 0) {
            // Raising lambda makes the system regular unless FACMAX forbids any
            // growth; the limit on rejected steps also bounds these retries.
            if (++m_rankIncreases > b.MAXSUB) return restoreAndFinish(kMarqNoProgress);
            next = Step::IncreaseLambda;
            return Flow::Continue;
        }
    }
    // Parameters outside the system must not keep a step from an earlier solve.
    m_step.fill(0.0);
    m_dot = 0.0;
    m_stepSquares = 0.0;
    m_gradientSquares = 0.0;
    for (std::size_t r = 0; r < order; ++r) {
        const std::size_t k = parameter[r];
        // Undoes the scaling by D; m_magnitude then shortens the step without changing its
        // direction.
        m_step[k] = solution[r] * m_magnitude / b.D[k];
        m_dot -= solution[r] * m_gradient[packed[r]];
        m_stepSquares += solution[r] * solution[r];
        m_gradientSquares += m_gradient[packed[r]] * m_gradient[packed[r]];
    }
    next = Step::Bounds;
    return Flow::Continue;
}

// Places X along the step without leaving the bounds. The first pass looks for a bound in the way
// and the fraction of the step that reaches it; the second repeats the move with that fraction, to
// keep the direction. Old value 1, step 4 and XMAX 3 give target 5 and fraction (3-1)/(5-1) = 0.5,
// so the other parameters move half their step too.
MarqRun::BoundResult MarqRun::boundPass() {
    MARQ_BLOCK& b = m_block;
    if (trace(1)) records::correction(m_sink, activeValues(m_step));
    double fraction = 1.0;  // t
    std::size_t limiting = 0;
    bool haveLimit = false;
    bool limitIsLower = false;
    for (int pass = 1; pass <= 2; ++pass) {
        const std::int32_t activeAtStart = m_activeCount;
        for (std::size_t k = 0; k < parameterCount(); ++k) {
            if (!isActive(k)) continue;
            const double old = m_xOld[k];
            // The parameter already sits on the bound and is pushed outward: shortening the step
            // would give fraction 0, so it is taken out of the system instead.
            if ((old >= b.XMAX[k] && m_step[k] > 0.0) || (old <= b.XMIN[k] && m_step[k] < 0.0)) {
                b.X[k] = old;
                m_temporaryMask[k] = 1;
                --m_activeCount;
                if (trace(-1)) records::temporaryFix(m_sink, static_cast<std::int32_t>(k + 1), old, m_iteration);
                continue;
            }
            const double target = old + fraction * m_step[k];
            bool atBound = false;
            bool lower = false;
            if (pass == 2 && haveLimit && k == limiting) {
                // The parameter that limits the step lands exactly on its bound.
                b.X[k] = limitIsLower ? b.XMIN[k] : b.XMAX[k];
                atBound = true;
                lower = limitIsLower;
            } else {
                b.X[k] = target;
                if (target > b.XMAX[k]) {
                    b.X[k] = b.XMAX[k];
                    atBound = true;
                } else if (target < b.XMIN[k]) {
                    b.X[k] = b.XMIN[k];
                    atBound = true;
                    lower = true;
                }
            }
            if (!atBound) continue;
            if (pass == 2) {
                if (haveLimit && k == limiting && trace(-1)) {
                    records::constraintViolated(m_sink, static_cast<std::int32_t>(k + 1), b.X[k], fraction,
                                                m_iteration);
                }
            } else if (target != old) {
                const double ratio = (b.X[k] - old) / (target - old);
                if (ratio < fraction) {
                    fraction = ratio;
                    limiting = k;
                    haveLimit = true;
                    limitIsLower = lower;
                }
            }
        }
        if (m_activeCount < 1) return BoundResult::Corner;
        // The step was solved with the parameter just fixed, so it no longer fits the remaining
        // ones.
        if (m_activeCount < activeAtStart) return BoundResult::Reduced;
        if (pass == 1 && !haveLimit) break;
    }
    // Describes the latest trial point; iterate() reads it before testing for convergence.
    m_limitedStep = haveLimit;
    return BoundResult::Complete;
}

MarqRun::Flow MarqRun::trial(Step& next) {
    MARQ_BLOCK& b = m_block;
    if (trace(1)) records::parameters(m_sink, std::span<const double>(b.X.data(), parameterCount()));
    if (!evaluate(m_phiNew)) {
        m_fatal = MarqTermination::FuncSigmaNotPositive;
        return Flow::Fatal;
    }
    ++m_evaluations;
    // Equality is handled apart, and a NaN sum fails both comparisons and ends up as a rejection.
    if (m_phiNew < m_phi) {
        next = Step::Accept;
        return Flow::Continue;
    }
    if (m_phiNew == m_phi) {
        // A nonzero NFLAT takes an unchanged sum as convergence at the old point; otherwise the
        // new point is accepted.
        if (b.NFLAT != 0) {
            if (trace(-1)) records::convergedFlat(m_sink);
            return restoreAndFinish(kMarqConvergedFlat);
        }
        next = Step::Accept;
        return Flow::Continue;
    }
    // A larger sum, or one that is not a number, is a rejected trial.
    if (trace(1)) records::rejected(m_sink, m_phi, m_phiNew);
    ++m_subiteration;
    if (m_subiteration > b.MAXSUB) return restoreAndFinish(kMarqNoProgress);
    if (b.METHD == 0) {
        next = Step::EndIteration;  // the worse point stays
        return Flow::Continue;
    }
    if (b.METHD > 0) {
        // Cosine between the step and the downhill direction. Above CRIT the direction is good and
        // just the length is cut; otherwise a larger lambda turns the step downhill. A zero norm
        // makes the quotient useless, so it is tested first. A cut leaves these numbers alone, so
        // the next rejection decides the same way unless the system was solved again.
        const double norms = std::sqrt(m_stepSquares) * std::sqrt(m_gradientSquares);
        m_cosGamma = m_dot / norms;
        next = (norms <= 0.0 || m_cosGamma <= CRIT) ? Step::IncreaseLambda : Step::CutStep;
    } else {
        next = Step::CutStep;
    }
    return Flow::Continue;
}

// Ends the call at the iteration's starting point (after too many rejected
// steps, or an unchanged sum under NFLAT).
MarqRun::Flow MarqRun::restoreAndFinish(std::int32_t status) {
    MARQ_BLOCK& b = m_block;
    m_status.MQSTAT = status;
    if (status == kMarqNoProgress && trace(-1)) records::subiterationLimit(m_sink, b.MAXSUB);
    // The evaluation after this brings FIT and m_phi back to the restored point; it is not counted
    // in m_evaluations.
    b.X = m_xOld;
    if (!evaluate(m_phi)) {
        m_fatal = MarqTermination::FuncSigmaNotPositive;
        return Flow::Fatal;
    }
    return Flow::Finish;
}

void MarqRun::cutStep() {
    MARQ_BLOCK& b = m_block;
    m_cutFactor /= m_cutDivisor;
    if (b.METHD == 1) m_lambda *= 2.0;
    if (b.METHD < 0) m_magnitude /= m_cutDivisor;
    // Shortens the move actually made, after the bounds, rather than the solved step. For METHD 1
    // the fractions run 1/2, then 1/2/4 = 1/8; otherwise 1/2, 1/4, 1/8.
    for (std::size_t k = 0; k < parameterCount(); ++k) m_step[k] = (b.X[k] - m_xOld[k]) / m_cutDivisor;
    m_cutDivisor *= m_cutGrowth;
    if (trace(1)) records::cutStep(m_sink, m_subiteration, m_cosGamma, m_cutFactor);
}

void MarqRun::increaseLambda() {
    MARQ_BLOCK& b = m_block;
    double factor = m_increase;
    m_increase = std::min(2.0 * m_increase, b.FACMAX);
    // Limits the new lambda to 2*lambda + 1: from 0.01 the factor is at most 102, which gives
    // 1.02.
    if (b.METHD == 1) factor = std::min(factor, 2.0 + 1.0 / m_lambda);
    m_lambda *= factor;
    if (trace(1)) records::increaseLambda(m_sink, m_subiteration, m_cosGamma, m_lambda);
}

// Improves an accepted step: tries its midpoint, then the minimum of a parabola through the three
// sums, and keeps the best. Throughout, m_xBest, FSAVE and m_phiNew describe the same best point.
// Methods 0 and 2 keep the full step as it is.
MarqRun::Flow MarqRun::accept() {
    MARQ_BLOCK& b = m_block;
    if (b.METHD == 0 || b.METHD == 2) return Flow::Continue;

    const auto points = static_cast<std::size_t>(m_points);
    const std::span<double> fit = m_arrays.FIT().first(points);
    const std::span<double> fitSave = m_arrays.FSAVE().first(points);

    m_xBest = b.X;
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        if (!isFree(k)) continue;
        const double half = m_xOld[k] + 0.5 * (b.X[k] - m_xOld[k]);
        b.X[k] = std::max(b.XMIN[k], std::min(b.XMAX[k], half));
    }
    const MarqVector halfPoint = b.X;
    // The next evaluation overwrites FIT, and the full step may still win.
    std::copy(fit.begin(), fit.end(), fitSave.begin());
    double phiHalf = 0.0;
    if (!evaluate(phiHalf)) {
        m_fatal = MarqTermination::FuncSigmaNotPositive;
        return Flow::Fatal;
    }
    ++m_evaluations;
    double factor = 1.0;       // f
    double interpolation = 0;  // RS
    double lambdaFactor = 0;   // RLFAC
    // Minimum of the parabola through PHI, PHALF and PHNEW at step fractions 0, 0.5 and 1.
    const double curvature = 2.0 * ((m_phiNew - phiHalf) - (phiHalf - m_phi));
    if (curvature > 0.0) {
        // Measured from the midpoint in half steps. Sums 10, 4 and 6 give curvature 16,
        // interpolation 4/16 = 0.25 and lambdaFactor 0.625 of the full step.
        interpolation = (m_phi - m_phiNew) / curvature;
        lambdaFactor = (interpolation + 1.0) / 2.0;
        // A minimum at or beyond the full step is not followed; zero stands for no interpolation,
        // as it does when the curvature is not positive.
        if (interpolation >= 1.0) interpolation = 0.0;
    }
    for (std::size_t k = 0; k < parameterCount(); ++k) {
        // Lies between two points inside the bounds, so it is not clamped again.
        b.X[k] = halfPoint[k] + interpolation * (m_xBest[k] - halfPoint[k]);
    }
    if (phiHalf < m_phiNew) {
        factor = 0.5;
        // Counts as trouble, so iterate() does not lower lambda after a full step that was too
        // long.
        ++m_subiteration;
        m_xBest = halfPoint;
        std::copy(fit.begin(), fit.end(), fitSave.begin());
        if (trace(1)) records::halfStep(m_sink, m_phiNew, phiHalf);
        m_phiNew = phiHalf;
    }
    if (interpolation == 0.0) {
        b.X = m_xBest;
        std::copy(fitSave.begin(), fitSave.end(), fit.begin());
    } else {
        double phiQuadratic = 0.0;
        if (!evaluate(phiQuadratic)) {
            m_fatal = MarqTermination::FuncSigmaNotPositive;
            return Flow::Fatal;
        }
        ++m_evaluations;
        // When the interpolated point wins, X and FIT already belong to it and nothing is copied.
        if (phiQuadratic < m_phiNew) {
            m_phiNew = phiQuadratic;
            factor = lambdaFactor;
            if (trace(1)) records::interpolationKept(m_sink, lambdaFactor, phiQuadratic);
        } else {
            // Not better, or not a number: back to the best point so far.
            b.X = m_xBest;
            std::copy(fitSave.begin(), fitSave.end(), fit.begin());
            if (trace(1)) records::interpolationRejected(m_sink, lambdaFactor, phiQuadratic);
        }
    }
    if (factor > 0.0) {
        // The shorter the kept step, the more damping comes next: a half step doubles lambda,
        // factor 0.625 multiplies it by 1.6, and a full step leaves it alone.
        m_lambda /= factor;
        if (b.METHD < 0) m_magnitude *= factor;
    }
    return Flow::Continue;
}

MarqStatus MarqRun::finish() {
    MARQ_BLOCK& b = m_block;
    const std::size_t n = parameterCount();
    if (trace(-1)) {
        // gg is 0 when the call ends before any step was solved.
        records::summary(m_sink, m_iteration, m_evaluations, m_phi, m_magnitude, m_lambda,
                         std::sqrt(m_gradientSquares));
        records::parameters(m_sink, std::span<const double>(b.X.data(), n));
    }
    if (trace(-1)) {
        const std::span<const double> y = m_arrays.Y();
        const std::span<const double> ySigma = m_arrays.YSIG();
        const std::span<const double> fit = m_arrays.FIT();
        if (trace(0)) records::residualHeading(m_sink);
        double sumSquares = 0.0;
        double largest = 0.0;
        std::int32_t largestAt = 0;
        for (std::int32_t point = 0; point < m_points; ++point) {
            const auto j = static_cast<std::size_t>(point);
            const double sigma = b.LEQU != 0 ? ySigma[0] : ySigma[j];
            const double deviation = (y[j] - fit[j]) / sigma;
            if (trace(0)) records::residualRow(m_sink, point + 1, y[j], fit[j], sigma);
            sumSquares += deviation * deviation;
            // The first point is taken whatever its deviation, so largestAt names a point even for
            // a perfect fit.
            if (largestAt == 0 || std::fabs(deviation) > largest) {
                largest = std::fabs(deviation);
                largestAt = point + 1;
            }
        }
        const double degrees = static_cast<double>(m_points) - static_cast<double>(m_freeCount);
        records::degreesOfFreedom(m_sink, degrees);
        // With as many free parameters as points, or more, the divisor is not positive and the
        // record is left out.
        if (degrees > 0.0) records::rmsDeviation(m_sink, std::sqrt(sumSquares / degrees));
        records::largestDeviation(m_sink, largest, largestAt);
    }
    // Makes PHI and FIT match the final X for the caller and for MQERR, whichever way the
    // iteration ended.
    if (!evaluate(m_phi)) return fatal(MarqTermination::FuncSigmaNotPositive);
    b.PHI = m_phi;
    if (b.KERRAN >= 1) MQERR(b, static_cast<std::int32_t>(m_freeCount), m_points, m_sink);
    return m_status;
}

}  // namespace

MarqStatus MARQ(MARQ_BLOCK& block, MarqArrays& arrays, std::int32_t NPTS, const MarqResidualRoutine& FUNC,
                const MarqLineSink& sink, const MarqJacobianRoutine& MQJACOB) {
    // A new object per call, so counters and lambda start afresh; what carries over between calls
    // is the caller's block and arrays.
    MarqRun run(block, FUNC, arrays, NPTS, sink, MQJACOB);
    return run.run();
}

}  // namespace kestro::fit
