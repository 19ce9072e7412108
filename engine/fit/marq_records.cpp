#include "engine/fit/marq_records.hpp"

#include <string>
#include <vector>

#include "platform/numeric/edit_format.hpp"

namespace kestro::fit::records {
namespace {

using kestro::numeric::FormatValue;

// An empty sink makes the call do nothing, before any formatting is done. The views given to the
// sink point into the local string text, so a sink that keeps a line must copy it.
void emit(const MarqLineSink& sink, std::string_view descriptors, const std::vector<FormatValue>& values) {
    if (!sink) return;
    const std::string text = kestro::numeric::formatRecord(descriptors, values);
    std::string_view rest = text;
    // A leading or doubled line break reaches the sink as an empty line, but a break at the very
    // end adds none: "\nAB\n" gives "" and then "AB".
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            sink(rest);
            break;
        }
        sink(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
}

FormatValue integer(std::int64_t value) { return FormatValue{value}; }
FormatValue real(double value) { return FormatValue{value}; }

std::vector<FormatValue> reals(std::span<const double> values) {
    std::vector<FormatValue> list;
    list.reserve(values.size());
    for (const double value : values) list.push_back(real(value));
    return list;
}

std::vector<FormatValue> integers(std::span<const std::int32_t> values) {
    std::vector<FormatValue> list;
    list.reserve(values.size());
    for (const std::int32_t value : values) list.push_back(integer(value));
    return list;
}

std::vector<FormatValue> withLeading(std::int64_t first, std::span<const double> values) {
    std::vector<FormatValue> list{integer(first)};
    for (const double value : values) list.push_back(real(value));
    return list;
}

}  // namespace

// Here JPT has an I11 field, wider than the I5 of funcSigmaNotPositive, and the wording names YSIG
// rather than FUNC.
void illegalYsig(const MarqLineSink& sink, std::int32_t LEQU, std::int32_t JPT, double SIG) {
    emit(sink, "(/' ILLEGAL YSIG IN MARQ:  LEQU =',I11/5X,'JPT =',I11,5X,'SIG =',1P,G15.7)",
         {integer(LEQU), integer(JPT), real(SIG)});
}

// NVMAX is not an argument: the limit is printed beside NV so that the reader can compare the two.
void inputError(const MarqLineSink& sink, std::int32_t NV, std::int32_t NPTS, std::int32_t LPDMA,
                std::int32_t LPDMB, std::int32_t KALCP) {
    emit(sink,
         "(//' ******  ILLEGAL INPUT VALUE IN SUBROUTINE',' MARQ.'/6X,'NV =',I14,6X,'NVMAX =',I14,"
         "6X,'NPTS =',I14/6X,'LPDMA =',I14,6X,'LPDMB =',I14,6X,'KALCP =',I14)",
         {integer(NV), integer(NVMAX), integer(NPTS), integer(LPDMA), integer(LPDMB), integer(KALCP)});
}

// MQFUNC calls this just before it returns false. SIG may be zero, negative or NaN, since its test
// refuses all three.
void funcSigmaNotPositive(const MarqLineSink& sink, std::int32_t LEQU, std::int32_t JPT, double SIG) {
    emit(sink, "(/' ERROR IN FUNC....   LEQU =',I2/6X,'JPT =',I5,6X,'SIG =',1P,G13.5,' IS .LE. ZERO.')",
         {integer(LEQU), integer(JPT), real(SIG)});
}

// DERIV calls this before it gives up on a column. XPLUS and XMINUS are printed beside XSAVE to
// show whether the step was lost in rounding.
void derivStepUnusable(const MarqLineSink& sink, double RELDIF, std::int32_t JX, double XSAVE,
                       double DEL, double XPLUS, double XMINUS) {
    emit(sink,
         "(/' ******  UNABLE TO COMPUTE A SUITABLE VALUE',' FOR DEL IN SUBROUTINE DERIV.'/6X,"
         "'RELDIF =',1P,G15.7,6X,'JX =',I11,6X,'XSAVE =',G15.7,6X,'DEL =',G15.7/6X,'XPLUS =',G15.7,"
         "6X,'XMINUS =',G15.7)",
         {real(RELDIF), integer(JX), real(XSAVE), real(DEL), real(XPLUS), real(XMINUS)});
}

// The leading 1 is the Fortran carriage-control character for a new page; emit passes it on as
// part of the line.
void heading(const MarqLineSink& sink) {
    emit(sink, "('1MARQ....  BEGIN NONLINEAR LEAST SQUARES',' SOLUTION')", {});
}

// Five masks fit on a line. The label and I7 take 15 columns, as do 2X and I13 below, so the
// continuation lines stay aligned.
void mask(const MarqLineSink& sink, std::span<const std::int32_t> values) {
    emit(sink, "(/' MASK  =',I7,4I13/(2X,5I13))", integers(values));
}

// Seven values print as five beside the label and two on the next line, where 8X matches the width
// of the blank, the six-character label and the equals sign.
void startVector(const MarqLineSink& sink, std::string_view label, std::span<const double> values) {
    std::string labelText(label);
    // Pads "X" with five blanks and would cut a label longer than six characters. The label ends
    // up inside a quoted literal, so it must not contain an apostrophe.
    labelText.resize(6, ' ');
    const std::string descriptors = "(/' " + labelText + "=',1P,G13.5,4G13.5/(8X,5G13.5))";
    emit(sink, descriptors, reals(values));
}

// The values follow the descriptors strictly: twelve integers and then three reals. A new option
// needs its field and its value inserted at the same position. CRIT is the one setting here that
// is neither an argument nor a member of block.
void options(const MarqLineSink& sink, const MARQ_BLOCK& block, std::int32_t NPTS, std::int32_t LPDMA,
             std::int32_t LPDMB) {
    emit(sink,
         "(//' NV =',I11,8X,'NPTS =',I11,8X,'LPDMA =',I11//' LPDMB =',I11,8X,'NTRACE =',I4,8X,"
         "'METHD =',I3//' KALCP =',I3,8X,'KORDIF =',I2,8X,'NFLAT =',I2,8X,'NFMAX =',I11//' MAXIT =',"
         "I8,8X,'MAXSUB =',I6//' CRIT =',1P,G12.5,8X,'RELDIF =',G12.5,8X,'RELMIN =',G12.5)",
         {integer(block.NV), integer(NPTS), integer(LPDMA), integer(LPDMB), integer(block.NTRACE),
          integer(block.METHD), integer(block.KALCP), integer(block.KORDIF), integer(block.NFLAT),
          integer(block.NFMAX), integer(block.MAXIT), integer(block.MAXSUB), real(CRIT),
          real(block.RELDIF), real(block.RELMIN)});
}

// The closing //' ' sets the iteration output apart with an empty line and a line holding one
// blank.
void startPhi(const MarqLineSink& sink, double PHI, double lambda) {
    emit(sink, "(//' PHI (THE SUM OF SQUARES) =',1P,G15.8,10X,'LAMBDA =',G12.5//' ')",
         {real(PHI), real(lambda)});
}

// Only announces the situation; evaluating PHI without minimizing it is left to the caller.
void allMasked(const MarqLineSink& sink) {
    emit(sink,
         "(//' ******  WARNING...  MASK(J).NE.0 FOR ALL J,',' IN SUBROUTINE MARQ.'//6X,"
         "'PHI WILL BE EVALUATED BUT NOT MINIMIZED.')",
         {});
}

// FMGN and lambda get just three significant digits, enough to follow a trend; summary prints both
// with more.
void iteration(const MarqLineSink& sink, std::int32_t ITER, double FMGN, double lambda) {
    emit(sink, "('ITERATION',I5,8X,'FMGN =',1P,G9.2,8X,'LAMBDA =',G9.2)",
         {integer(ITER), real(FMGN), real(lambda)});
}

// The final /' ' puts a line with one blank between the title and the rows.
void jacobianHeading(const MarqLineSink& sink) {
    emit(sink, "(/' P(*,*) (THE JACOBIAN MATRIX) ='/' ')", {});
}

// The prefix 1X, I3, 2X is six columns wide, which is why continuation lines start with 6X. Under
// 1P an E field puts one digit before the point, so 1234.5 appears as 1.23450E+03.
void matrixRow(const MarqLineSink& sink, std::int32_t row, std::span<const double> values) {
    emit(sink, "(1X,I3,2X,1P,E13.5,4E13.5/(6X,5E13.5))", withLeading(row, values));
}

// The parenthesised group is reused until the values run out, so a gradient of any length prints
// five to a line.
void gradient(const MarqLineSink& sink, std::span<const double> values) {
    emit(sink, "(/' SCALED GRADIENT VECTOR GRAD(*) ='/(1X,1P,G15.5,4G15.5))", reals(values));
}

// Applies no threshold of its own: whether a coefficient counts as dangerous is settled before the
// call. k and l are printed as the two matrix indices.
void dangerousCoefficient(const MarqLineSink& sink, std::int32_t k, std::int32_t l, double value,
                          std::int32_t ITER) {
    emit(sink,
         "(' ********  POSSIBLY DANGEROUS VALUE OF',' COEFFICIENT....'/6X,'QSAV(',I3,',',I3,') =',"
         "1P,G15.7,10X,'ITERATION',I5)",
         {integer(k), integer(l), real(value), integer(ITER)});
}

void scaledMatrixHeading(const MarqLineSink& sink) {
    emit(sink, "(/' QSAV(*,*) (PT*P, SCALED, WHERE P IS THE',' JACOBIAN MATRIX) ='/' ')", {});
}

// Rank and order stand side by side so that the shortfall can be read off: RANK 3 with order 5
// means two pivots did not count.
void rankDeficient(const MarqLineSink& sink, std::int32_t RANK, std::int32_t N, std::int32_t ITER) {
    emit(sink,
         "(/' RANK-DEFICIENT NORMAL EQUATIONS IN MARQ.'/8X,'RANK =',I4,8X,'ORDER OF MATRIX =',I4,8X,"
         "'ITERATION',I5)",
         {integer(RANK), integer(N), integer(ITER)});
}

void correction(const MarqLineSink& sink, std::span<const double> values) {
    emit(sink, "(/' CORRECTION VECTOR H(*) ='/(1X,1P,G15.5,4G15.5))", reals(values));
}

// value is printed as what X(k) was reset to, and t as the factor by which the step was cut.
// Neither is computed or applied here.
void constraintViolated(const MarqLineSink& sink, std::int32_t k, double value, double t,
                        std::int32_t ITER) {
    emit(sink,
         "(/' CONSTRAINT VIOLATED BY X(',I3,').'/' VALUE RESET TO',1P,G15.7/6X,"
         "' USING CUTSTEP FACTOR =',G12.5,8X,'ITERATION',I5)",
         {integer(k), real(value), real(t), integer(ITER)});
}

// Reports the value at which X(k) is held; setting and later clearing the hold is the caller's
// business.
void temporaryFix(const MarqLineSink& sink, std::int32_t k, double value, std::int32_t ITER) {
    emit(sink,
         "(/' FIX  X(',I3,') = ',1P,G15.8,' TEMPORARILY'/5X,'TO AVOID VIOLATING A',' CONSTRAINT.',"
         "8X,'ITERATION',I5)",
         {integer(k), real(value), integer(ITER)});
}

void parameters(const MarqLineSink& sink, std::span<const double> values) {
    emit(sink, "(/' X(*) ='/(1X,1P,G15.7,4G15.7))", reals(values));
}

// Both sums use the same G15.8 field, so that a small difference between the old and the new PHI
// remains visible.
void rejected(const MarqLineSink& sink, double PHI, double PHNEW) {
    emit(sink, "(/' OLD PHI =',1P,G15.8,8X,'NEW PHI =',G15.8)", {real(PHI), real(PHNEW)});
}

// One of two records for a subiteration: this one ends with the cut factor, while increaseLambda
// ends with the new lambda.
void cutStep(const MarqLineSink& sink, std::int32_t s, double cosGamma, double cutFactor) {
    emit(sink,
         "(/' **** SUBITERATION',I3,8X,'TAKE CUT STEPS.'/5X,'COS(GAMMA) =',1P,G12.5,8X,"
         "'CUTSTEP FACTOR =',G12.5)",
         {integer(s), real(cosGamma), real(cutFactor)});
}

void increaseLambda(const MarqLineSink& sink, std::int32_t s, double cosGamma, double lambda) {
    emit(sink,
         "(/' **** SUBITERATION',I3,8X,'INCREASE LAMBDA.'/8X,'COS(GAMMA) =',1P,G12.5,8X,'LAMBDA =',"
         "G12.5)",
         {integer(s), real(cosGamma), real(lambda)});
}

// PHNEW is the sum for the full step and PHALF the one for the half step, going by the labels, and
// both are printed for comparison.
void halfStep(const MarqLineSink& sink, double PHNEW, double PHALF) {
    emit(sink, "(/' HALF STEP SUCCEEDED.'/8X,'PHNEW =',1P,G15.8,8X,'PHALF =',G15.8)",
         {real(PHNEW), real(PHALF)});
}

void interpolationKept(const MarqLineSink& sink, double RLFAC, double PHIQ) {
    emit(sink, "(/' QUADRATIC INTERPOLATION SUCCEEDED.'/8X,'RLFAC =',1P,G12.5,8X,'PHI =',G15.8)",
         {real(RLFAC), real(PHIQ)});
}

void interpolationRejected(const MarqLineSink& sink, double RLFAC, double PHIQ) {
    emit(sink, "(/' QUADRATIC INTERPOLATION.'/8X,'RSFAC =',1P,G12.5,8X,'PHI =',G15.8)",
         {real(RLFAC), real(PHIQ)});
}

// Takes the sum under the name PHNEW but labels it PHI, since at this point it is the iteration's
// result.
void endOfIteration(const MarqLineSink& sink, std::int32_t ITER, double PHNEW) {
    emit(sink, "(/' END OF ITERATION',I5,8X,'PHI =',1P,G15.8)", {integer(ITER), real(PHNEW)});
}

void convergedSmallStep(const MarqLineSink& sink) {
    emit(sink, "(//' MARQ CONVERGED WHEN THE STEP BECAME SMALL.')", {});
}

void corner(const MarqLineSink& sink) {
    emit(sink, "(//' APPARENT CONSTRAINED OPTIMUM LIES IN A',' CORNER.')", {});
}

void convergedFlat(const MarqLineSink& sink) {
    emit(sink, "(//' CONVERGENCE ACHIEVED UNDER THE NFLAT OPTION',' IN MARQ.')", {});
}

// Prints the limit that was reached, not a count of the subiterations done.
void subiterationLimit(const MarqLineSink& sink, std::int32_t MAXSUB) {
    emit(sink, "(//' EXCEEDED MAXIMUM NUMBER OF SUBITERATIONS =',I3,' IN MARQ.')", {integer(MAXSUB)});
}

void iterationLimit(const MarqLineSink& sink, std::int32_t MAXIT) {
    emit(sink, "(//' MAXIMUM NUMBER OF ITERATIONS REACHED IN',' MARQ.',8X,'MAXIT =',I5)",
         {integer(MAXIT)});
}

void evaluationLimit(const MarqLineSink& sink, std::int32_t NFMAX) {
    emit(sink, "(//' NF HAS REACHED NFMAX =',I8,'IN MARQ.')", {integer(NFMAX)});
}

// The scale factor 1P is written once, before PHI, and as in Fortran it holds for the real fields
// that follow it.
void summary(const MarqLineSink& sink, std::int32_t ITER, std::int32_t NF, double PHI, double FMGN,
             double lambda, double gradientNorm) {
    emit(sink,
         "(/1X,I4,' ITERATIONS',8X,'NF =',I5,8X,'PHI =',1P,G15.8//8X,'FMGN =',G12.5,8X,'LAMBDA =',"
         "G12.5//' NORM OF SCALED GRADIENT VECTOR =',G12.5)",
         {integer(ITER), integer(NF), real(PHI), real(FMGN), real(lambda), real(gradientNorm)});
}

// The column titles are spaced by hand to sit over the fields of residualRow, so a change of width
// there has to be repeated here.
void residualHeading(const MarqLineSink& sink) {
    emit(sink,
         "(///4X,'J',5X,'Y(J)',10X,'FIT(J)',6X,'Y(J)-FIT(J)',2X,'YSIG(J)',3X,'(Y-FIT)/YSIG'/' ')", {});
}

// Derives the last two columns itself: Y = 3, FIT = 2.5 and SIG = 0.25 print 0.5 and 2. The sign
// is opposite to the difference in MQFUNC, which squares it. SIG is a divisor and must not be
// zero.
void residualRow(const MarqLineSink& sink, std::int32_t J, double Y, double FIT, double SIG) {
    emit(sink, "(1X,I4,1P,E15.7,E15.7,3E12.4)",
         {integer(J), real(Y), real(FIT), real(Y - FIT), real(SIG), real((Y - FIT) / SIG)});
}

// NDF arrives as a real and goes to a G field, unlike the integer NDF of errorDegreesOfFreedom.
void degreesOfFreedom(const MarqLineSink& sink, double NDF) {
    emit(sink, "(//' NUMBER OF DEGREES OF FREEDOM = ',1P,G12.5)", {real(NDF)});
}

void rmsDeviation(const MarqLineSink& sink, double rms) {
    emit(sink, "(/' R.M.S. SCALED DEVIATION OF DATA FROM FIT =',1P,G12.5)", {real(rms)});
}

// point is printed unchanged and so must already be counted from 1, like J in residualRow.
void largestDeviation(const MarqLineSink& sink, double deviation, std::int32_t point) {
    emit(sink, "(/' MAXIMUM SCALED DEVIATION 0F',1P,G12.5/5X,'OCCURRED AT DATA POINT NUMBER',I6)",
         {real(deviation), integer(point)});
}

void errorHeading(const MarqLineSink& sink) {
    emit(sink, "(///' SUBROUTINE MQERR.'//' QSAV(*,*) (PT*P,',' SCALED, WHERE P IS THE JACOBIAN) =')", {});
}

// Differs from matrixRow in its leading slash, which puts an empty line before each row, and in
// using G fields instead of E.
void errorMatrixRow(const MarqLineSink& sink, std::int32_t row, std::span<const double> values) {
    emit(sink, "(/1X,I3,2X,1P,G13.5,4G13.5/(6X,5G13.5))", withLeading(row, values));
}

// The text declares all parameter errors infinite, so it suits only a caller that then gives up on
// the error table.
void errorSingular(const MarqLineSink& sink, std::int32_t RANK, std::int32_t NACTIV) {
    emit(sink,
         "(//' THE SECOND DERIVATIVE MATRIX IS SINGULAR',' IN MQERR.'/8X,'RANK =',I3,8X,'ORDER =',I3/"
         "' THEREFORE ALL PARAMETER ERRORS ARE INFINITE.')",
         {integer(RANK), integer(NACTIV)});
}

// k is listed twice because the message names a diagonal element by both its row and its column.
void errorDiagonal(const MarqLineSink& sink, std::int32_t k, double value) {
    emit(sink,
         "(/' THE (',I3,',',I3,') ELEMENT OF QSAV**-1 =',1P,G13.5/' .  THEREFORE ALL PARAMETER ERRORS "
         "ARE',' INFINITE.')",
         {integer(k), integer(k), real(value)});
}

// NDF is printed twice, once as the count and once as the expected PHI. spread and rescaling
// arrive ready-made and should agree with the printed formulas: NDF = 8 and PHI = 18 go with a
// spread of 4 and a factor of 1.5.
void errorDegreesOfFreedom(const MarqLineSink& sink, std::int32_t NDF, double spread, double PHI,
                           double rescaling) {
    emit(sink,
         "(///' NUMBER OF DEGREES OF FREEDOM (N.D.F.) =',' (NPTS-NACTIV) =',I5//' EXPECTED VALUE OF "
         "PHI =',' N.D.F. PLUS OR MINUS SQRT(2*N.D.F.)'/23X,'=',I5,' PLUS OR MINUS',1P,G12.5//' ACTUAL "
         "VALUE OF PHI =',G12.5//' RESCALING FACTOR = SQRT(PHI/N.D.F.) =',G12.5)",
         {integer(NDF), integer(NDF), real(spread), real(PHI), real(rescaling)});
}

// Besides the inflation factor this prints the column titles for errorRow, so it has to come
// before the first row, and the two layouts belong together.
void errorInflation(const MarqLineSink& sink, double inflation) {
    emit(sink,
         "(///' MAXIMUM VARIANCE INFLATION FACTOR =',1P,G12.5,' = CONDITION NUMBER'///' APPROXIMATE "
         "STANDARD ERRORS....'/57X,'RESCALED'/3X,'J',6X,'MASK(J)',7X,'X(J)',13X,'ERROR',12X,'ERROR')",
         {real(inflation)});
}

// MASK is printed for each parameter, which lets the reader tell fixed ones from free ones in the
// same table.
void errorRow(const MarqLineSink& sink, std::int32_t k, std::int32_t MASK, double X, double error,
              double rescaled) {
    emit(sink, "(/1X,I3,I10,4X,1P,G16.8,4X,G13.5,4X,G13.5)",
         {integer(k), integer(MASK), real(X), real(error), real(rescaled)});
}

// Builds the column numbers 1 to NV itself. The first number ends in column 18 on the opening line
// and also on continuation lines, where 6X and I12 add up to the same width.
void correlationHeading(const MarqLineSink& sink, std::int32_t NV) {
    std::vector<FormatValue> columns;
    for (std::int32_t k = 1; k <= NV; ++k) columns.push_back(integer(k));
    emit(sink, "(///' LOWER TRIANGLE OF THE CORRELATION MATRIX....'//11X,'K  =',I3,4I12/(6X,5I12))",
         columns);
}

// Uses the same widths as correlationHeading, so each mask stands under its column number.
void correlationMask(const MarqLineSink& sink, std::span<const std::int32_t> values) {
    emit(sink, "(/6X,'MASK(K) =',I3,4I12/(6X,5I12))", integers(values));
}

void correlationColumns(const MarqLineSink& sink) { emit(sink, "(/'   J  MASK(J)')", {}); }

// The row prefix fills 12 columns, matched by 12X on continuation lines. The span alone decides
// how many coefficients appear, so the caller passes just the part of the row inside the lower
// triangle.
void correlationRow(const MarqLineSink& sink, std::int32_t j, std::int32_t MASK,
                    std::span<const double> values) {
    // Two integers lead here, the row and its mask, so withLeading, which takes one, does not fit.
    std::vector<FormatValue> list{integer(j), integer(MASK)};
    for (const double value : values) list.push_back(real(value));
    emit(sink, "(/1X,I3,I6,2X,1P,G12.4,4G12.4/(12X,5G12.4))", list);
}

}  // namespace kestro::fit::records
