/*
 * Gives the fitting code one named call per message, so that numerical routines such as MQFUNC and
 * DERIV hold no layout text. The functions return nothing and keep no state; they neither stop the
 * fit nor check a print level, so both remain with the caller. Some records make sense only in
 * sequence: a heading call opens a table, and one row call follows for each line of data.
 */
#pragma once
// The fitter's printed records: each function formats one record by its
// edit-descriptor list and hands its lines to the sink. Indices are printed
// as counted from 1; callers pass them that way.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/fit/marq_block.hpp"

namespace kestro::fit::records {

// Fatal records, printed whatever the print level.
void illegalYsig(const MarqLineSink& sink, std::int32_t LEQU, std::int32_t JPT, double SIG);
// Covers several input checks with one record: all the checked values are printed, and the reader
// finds the offending one.
void inputError(const MarqLineSink& sink, std::int32_t NV, std::int32_t NPTS, std::int32_t LPDMA,
                std::int32_t LPDMB, std::int32_t KALCP);
// JPT is the data point counted from 1; MQFUNC passes j + 1.
void funcSigmaNotPositive(const MarqLineSink& sink, std::int32_t LEQU, std::int32_t JPT, double SIG);
// JX is the position in the full X vector, masked parameters included, not the column of P.
void derivStepUnusable(const MarqLineSink& sink, double RELDIF, std::int32_t JX, double XSAVE,
                       double DEL, double XPLUS, double XMINUS);

// Start of a fit.
void heading(const MarqLineSink& sink);
void mask(const MarqLineSink& sink, std::span<const std::int32_t> values);
// label is one of "X", "XMAX", "XMIN", "DELMIN".
void startVector(const MarqLineSink& sink, std::string_view label, std::span<const double> values);
// Reads its settings from block at the time of the call, so call it once they are final.
void options(const MarqLineSink& sink, const MARQ_BLOCK& block, std::int32_t NPTS, std::int32_t LPDMA,
             std::int32_t LPDMB);
void startPhi(const MarqLineSink& sink, double PHI, double lambda);
void allMasked(const MarqLineSink& sink);

// Iterations.
void iteration(const MarqLineSink& sink, std::int32_t ITER, double FMGN, double lambda);
void jacobianHeading(const MarqLineSink& sink);
// One call prints one matrix row, wrapped after five values; the matrix itself is not named, so a
// heading should come first.
void matrixRow(const MarqLineSink& sink, std::int32_t row, std::span<const double> values);
void gradient(const MarqLineSink& sink, std::span<const double> values);
void dangerousCoefficient(const MarqLineSink& sink, std::int32_t k, std::int32_t l, double value,
                          std::int32_t ITER);
void scaledMatrixHeading(const MarqLineSink& sink);
void rankDeficient(const MarqLineSink& sink, std::int32_t RANK, std::int32_t N, std::int32_t ITER);
void correction(const MarqLineSink& sink, std::span<const double> values);
// value is the parameter after the reset, not the one that broke the constraint.
void constraintViolated(const MarqLineSink& sink, std::int32_t k, double value, double t,
                        std::int32_t ITER);
void temporaryFix(const MarqLineSink& sink, std::int32_t k, double value, std::int32_t ITER);
void parameters(const MarqLineSink& sink, std::span<const double> values);
void rejected(const MarqLineSink& sink, double PHI, double PHNEW);
void cutStep(const MarqLineSink& sink, std::int32_t s, double cosGamma, double cutFactor);
void increaseLambda(const MarqLineSink& sink, std::int32_t s, double cosGamma, double lambda);
void halfStep(const MarqLineSink& sink, double PHNEW, double PHALF);
// This and interpolationRejected take the same arguments; the choice between them tells the reader
// whether the interpolated point was kept.
void interpolationKept(const MarqLineSink& sink, double RLFAC, double PHIQ);
void interpolationRejected(const MarqLineSink& sink, double RLFAC, double PHIQ);
void endOfIteration(const MarqLineSink& sink, std::int32_t ITER, double PHNEW);

// Outcomes.
void convergedSmallStep(const MarqLineSink& sink);
void corner(const MarqLineSink& sink);
void convergedFlat(const MarqLineSink& sink);
void subiterationLimit(const MarqLineSink& sink, std::int32_t MAXSUB);
void iterationLimit(const MarqLineSink& sink, std::int32_t MAXIT);
void evaluationLimit(const MarqLineSink& sink, std::int32_t NFMAX);

// Finish.
void summary(const MarqLineSink& sink, std::int32_t ITER, std::int32_t NF, double PHI, double FMGN,
             double lambda, double gradientNorm);
// Goes before the first residualRow, whose columns it titles.
void residualHeading(const MarqLineSink& sink);
// Pass the raw Y, FIT and SIG; the difference and the scaled difference are worked out inside.
void residualRow(const MarqLineSink& sink, std::int32_t J, double Y, double FIT, double SIG);
void degreesOfFreedom(const MarqLineSink& sink, double NDF);
void rmsDeviation(const MarqLineSink& sink, double rms);
void largestDeviation(const MarqLineSink& sink, double deviation, std::int32_t point);

// Error analysis.
void errorHeading(const MarqLineSink& sink);
void errorMatrixRow(const MarqLineSink& sink, std::int32_t row, std::span<const double> values);
void errorSingular(const MarqLineSink& sink, std::int32_t RANK, std::int32_t NACTIV);
void errorDiagonal(const MarqLineSink& sink, std::int32_t k, double value);
// spread and rescaling are computed by the caller, and a rescaling of sqrt(PHI / NDF) needs a
// nonzero NDF.
void errorDegreesOfFreedom(const MarqLineSink& sink, std::int32_t NDF, double spread, double PHI,
                           double rescaling);
// Also prints the titles of the errorRow table, so send it even when only the table matters.
void errorInflation(const MarqLineSink& sink, double inflation);
void errorRow(const MarqLineSink& sink, std::int32_t k, std::int32_t MASK, double X, double error,
              double rescaled);
// Starts the correlation table; correlationMask, correlationColumns and then the correlationRow
// calls complete it.
void correlationHeading(const MarqLineSink& sink, std::int32_t NV);
void correlationMask(const MarqLineSink& sink, std::span<const std::int32_t> values);
void correlationColumns(const MarqLineSink& sink);
// values holds the coefficients from column 1 onward, as many as should appear in row j.
void correlationRow(const MarqLineSink& sink, std::int32_t j, std::int32_t MASK,
                    std::span<const double> values);

}  // namespace kestro::fit::records
