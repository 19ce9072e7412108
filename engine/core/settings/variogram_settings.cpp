/*
 * Decides whether the chosen variogram model and its parameters can be used, and words the message
 * when they cannot. checkVariogramChoice needs only the model code and ISOMOD, while
 * checkModelParameters also judges the numbers in a fit::ModelSettings, which modelSettingsFrom
 * can fill. Both return a VariogramProblem for variogramProblemMessage to put into words. The two
 * checks that return text themselves give an empty string when there is nothing to report. Nothing
 * here changes a setting or stops the run; that is left to the caller.
 */
#include "engine/core/settings/variogram_settings.hpp"

#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {

namespace {

// Beyond this exponent the stable model exp(-(h/A1)^ALFA) is no longer a
// variogram: its kriging systems can give negative variances.
constexpr float kLargestStableExponent = 2.0f;
// The weighting codes of the fit: 0 unity, 1 and 4 the number of pairs,
// 2 one over the standard deviation, 3 the two together.
constexpr std::int32_t kLowestWeightCode = 0;
constexpr std::int32_t kHighestWeightCode = 4;

}  // namespace

fit::ModelSettings modelSettingsFrom(const Settings& settings) {
    fit::ModelSettings model;
    model.MODTYP = settings.MODTYP;
    model.CO = settings.CO;
    model.C1 = settings.C1;
    model.A1 = settings.A1;
    model.C2 = settings.C2;
    model.A2 = settings.A2;
    model.ALFA = settings.ALFA;
    return model;
}

// The stable and double exponential models exist in isotropic form only. With ISOMOD = 0, MODTYP =
// 5 is therefore a known code without a definition, which the callers report differently from an
// unknown code.
bool variogramDefined(std::int32_t MODTYP, bool isotropic) {
    if (!fit::isModelCode(MODTYP)) {
        return false;
    }
    return isotropic || (MODTYP != fit::kStable && MODTYP != fit::kDoubleExponential);
}

// Each defined isotropic model counts as having a sill. Of the directional forms, the linear,
// power and exponential-plus-linear ones do not, and the test below returns false for them.
bool variogramHasSill(std::int32_t MODTYP, bool isotropic) {
    if (!variogramDefined(MODTYP, isotropic)) {
        return false;
    }
    if (isotropic) {
        return true;
    }
    return MODTYP == kDirectionalSpherical || MODTYP == kDirectionalExponential ||
           MODTYP == kDirectionalGaussian || MODTYP == kDirectionalCircular;
}

// The code is tested first because variogramDefined is also false for an unknown code, which would
// otherwise be reported as a missing directional form.
VariogramProblem checkVariogramChoice(const Settings& settings) {
    if (!fit::isModelCode(settings.MODTYP)) {
        return VariogramProblem::unknownModel;
    }
    if (!variogramDefined(settings.MODTYP, settings.ISOMOD == 1)) {
        return VariogramProblem::noDirectionalForm;
    }
    return VariogramProblem::none;
}

// Returns the first problem found, so the order of the tests decides which message the user sees
// when several values are wrong. A parameter is tested only where the model is taken to use it; an
// unused one may hold anything.
VariogramProblem checkModelParameters(const fit::ModelSettings& model, bool isotropic) {
    if (!variogramDefined(model.MODTYP, isotropic)) {
        return fit::isModelCode(model.MODTYP) ? VariogramProblem::noDirectionalForm
                                              : VariogramProblem::unknownModel;
    }
    // Written as !(x > 0) so that NaN is rejected too.
    const bool usesA1 = isotropic || model.MODTYP == kDirectionalExponentialPlusLinear;
    // The other directional forms pass with any A1, even the 0 that an unset key leaves.
    if (usesA1 && !(model.A1 > 0.0f)) {
        return VariogramProblem::nonPositiveA1;
    }
    if (isotropic && fit::hasSecondStructure(model.MODTYP) && !(model.A2 > 0.0f)) {
        return VariogramProblem::nonPositiveA2;
    }
    if (isotropic && fit::hasShapeParameter(model.MODTYP) && !(model.ALFA > 0.0f)) {
        return VariogramProblem::nonPositiveAlfa;
    }
    // An exponent of exactly 2 is still accepted; 2.5 is refused.
    if (isotropic && model.MODTYP == fit::kStable && model.ALFA > kLargestStableExponent) {
        return VariogramProblem::stableAlfaAboveTwo;
    }
    // Written as !(x >= 0) so that NaN is rejected too.
    if (!(model.CO >= 0.0f)) {
        return VariogramProblem::negativeNugget;
    }
    // C1 is not a sill in the directional linear and power forms, so there its sign is not tested
    // and it stays out of the total below.
    const bool c1IsSill = isotropic || (model.MODTYP != kDirectionalLinear && model.MODTYP != kDirectionalPower);
    if (c1IsSill && !(model.C1 >= 0.0f)) {
        return VariogramProblem::negativeSill;
    }
    const bool usesC2 = isotropic && fit::hasSecondStructure(model.MODTYP);
    if (usesC2 && !(model.C2 >= 0.0f)) {
        return VariogramProblem::negativeSecondSill;
    }
    // Added in double because a float sum only slightly above the largest 32-bit real would round
    // back to it and pass. CO = 3E38 with C1 = 1E38 gives 4E38 and is refused. An infinite CO
    // passes the sign test above but is caught here.
    const double total = double(model.CO) + (c1IsSill ? double(model.C1) : 0.0) + (usesC2 ? double(model.C2) : 0.0);
    if (total > numeric::kLargestReal32) {
        return VariogramProblem::sillsTooLarge;
    }
    return VariogramProblem::none;
}

// Empty unless simple kriging meets a defined model without a sill. For example, JORDKRG = 0,
// ISOMOD = 0 and MODTYP = 4 gives the message, and ISOMOD = 1 alone clears it.
std::string simpleKrigingModelMessage(const Settings& settings) {
    const bool isotropic = settings.ISOMOD == 1;
    // An undefined model has its own message from checkVariogramChoice.
    if (settings.JORDKRG == 1 || !variogramDefined(settings.MODTYP, isotropic) ||
        variogramHasSill(settings.MODTYP, isotropic)) {
        return {};
    }
    return "MODTYP = " + std::to_string(settings.MODTYP) +
           " with ISOMOD = 0 has no sill, so simple kriging cannot use it; set JORDKRG = 1,"
           " ISOMOD = 1, or MODTYP to 1, 2, 3 or 7 in the control file";
}

// Pass the same model that was checked, since the code and the offending value in the text are
// taken from it.
std::string variogramProblemMessage(VariogramProblem problem, const fit::ModelSettings& model) {
    const std::string code = std::to_string(model.MODTYP);
    switch (problem) {
    case VariogramProblem::none:
        return {};
    case VariogramProblem::unknownModel:
        return "MODTYP = " + code +
               " is not a variogram model; set MODTYP to a code from 1 to 9 in the control file";
    case VariogramProblem::noDirectionalForm:
        return "MODTYP = " + code +
               " has no anisotropic form; set ISOMOD = 1, or MODTYP to 1, 2, 3, 4, 6, 7 or 8,"
               " in the control file";
    case VariogramProblem::nonPositiveA1:
        return "A1 must be greater than 0 for variogram model " + code +
               "; set A1 in the control file";
    case VariogramProblem::nonPositiveA2:
        return "A2 must be greater than 0 for variogram model " + code +
               "; set A2 in the control file";
    case VariogramProblem::nonPositiveAlfa:
        return "ALFA must be greater than 0 for variogram model " + code +
               "; set ALFA in the control file";
    case VariogramProblem::stableAlfaAboveTwo:
        return "ALFA = " + numeric::realText(model.ALFA) +
               ": the exponent of the stable model (MODTYP = 5) must lie above 0 and at most 2, beyond which "
               "the model is no variogram; set ALFA in the control file, or JCOMVAR = 1 for the engine to fit "
               "the variogram";
    case VariogramProblem::negativeNugget:
        return "CO = " + numeric::realText(model.CO) +
               ": the nugget variance cannot be negative (0 is no nugget); set CO in the control file, "
               "or JCOMVAR = 1 for the engine to fit the variogram";
    case VariogramProblem::negativeSill:
        return "C1 = " + numeric::realText(model.C1) + ": the sill of variogram model " + code +
               " cannot be negative; set C1 in the control file, or JCOMVAR = 1 for the engine to fit the variogram";
    case VariogramProblem::negativeSecondSill:
        return "C2 = " + numeric::realText(model.C2) + ": the second sill of variogram model " + code +
               " cannot be negative; set C2 in the control file, or JCOMVAR = 1 for the engine to fit the variogram";
    case VariogramProblem::sillsTooLarge:
        return std::string(fit::hasSecondStructure(model.MODTYP) ? "CO, C1 and C2" : "CO and C1") +
               " add up to more than a 32-bit real holds (" + numeric::realText(numeric::kLargestReal32) +
               "), so no variogram value can be computed; rescale the values (for example to other units) "
               "and the variogram with them";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new problem lacks its text.
    return {};
}

// Reports one problem at a time, the weighting before HMAX. An HMAX of 0 passes, as it asks for
// the default distance.
std::string variogramFitSettingsMessage(const Settings& settings) {
    if (settings.IWEI < kLowestWeightCode || settings.IWEI > kHighestWeightCode)
        return "IWEI = " + std::to_string(settings.IWEI) +
               " is not a weighting of the variogram fit; set IWEI in the control file to 0 (unity), 1 (number "
               "of pairs), 2 (1/standard deviation) or 3 (number of pairs/standard deviation)";
    // Written as !(x >= 0) so that NaN is refused too.
    if (!(settings.HMAX >= 0.0f))
        return "HMAX = " + numeric::realText(settings.HMAX) +
               ": the maximum lag distance cannot be negative; set HMAX in the control file, or 0 for the "
               "default (three quarters of the largest distance between the data)";
    return {};
}

}  // namespace kestro::engine
