/*
 * Classifies the model codes and carries parameters between the 32-bit settings and the two 64-bit
 * vector orders. Values move by name, never by slot number, and the model code decides which of
 * the optional parameters go along. Settings reach the fitting order by way of the file order, and
 * a fitted vector returns to them the same way.
 */
#include "engine/fit/variogram_parameters.hpp"

#include <algorithm>

namespace kestro::fit {
namespace {

// Values past the fifth are dropped; a shorter list leaves the remaining slots at the 0 they were
// initialised with.
template <typename Vector>
void copyOrdered(std::span<const double> ordered, Vector& vector) {
    const std::size_t count = std::min(ordered.size(), kParameterSlots);
    std::copy_n(ordered.begin(), count, vector.values.begin());
}

}  // namespace

// This and the shape test compare ranges, so they depend on the codes staying consecutive.
bool isModelCode(std::int32_t modelCode) {
    return modelCode >= kSpherical && modelCode <= kDoubleExponential;
}

bool hasShapeParameter(std::int32_t modelCode) {
    return modelCode >= kStable && modelCode <= kMatern;
}

bool hasSecondStructure(std::int32_t modelCode) {
    return modelCode == kDoubleSpherical || modelCode == kDoubleExponential;
}

std::int32_t parameterCount(std::int32_t modelCode) {
    if (hasShapeParameter(modelCode)) {
        return 4;
    }
    if (hasSecondStructure(modelCode)) {
        return 5;
    }
    // An unknown code also ends here, so a count of 3 does not prove that the code is valid.
    return 3;
}

FittingVector::FittingVector(std::span<const double> ordered) { copyOrdered(ordered, *this); }

ModelParameters::ModelParameters(std::span<const double> ordered) { copyOrdered(ordered, *this); }

// For model 8 the fitting values 1, 20, 5, 30, 2 (C0, A1, C1, A2, C2) become 1, 5, 20, 2, 30 in
// file order.
ModelParameters toModelParameters(const FittingVector& fitting, std::int32_t modelCode) {
    ModelParameters parameters;
    parameters.values[ModelParameters::kC0] = fitting.C0();
    parameters.values[ModelParameters::kC1] = fitting.C1();
    parameters.values[ModelParameters::kA1] = fitting.A1();
    // ALFA() and A2() read the same slot of the fitting vector, so only the code tells which of
    // them the number is.
    if (hasShapeParameter(modelCode)) {
        parameters.values[ModelParameters::kAlfa] = fitting.ALFA();
    } else if (hasSecondStructure(modelCode)) {
        parameters.values[ModelParameters::kC2] = fitting.C2();
        parameters.values[ModelParameters::kA2] = fitting.A2();
    }
    return parameters;
}

FittingVector toFittingVector(const ModelParameters& parameters, std::int32_t modelCode) {
    FittingVector fitting;
    fitting.values[FittingVector::kC0] = parameters.C0();
    fitting.values[FittingVector::kA1] = parameters.A1();
    fitting.values[FittingVector::kC1] = parameters.C1();
    if (hasShapeParameter(modelCode)) {
        fitting.values[FittingVector::kAlfa] = parameters.ALFA();
    } else if (hasSecondStructure(modelCode)) {
        fitting.values[FittingVector::kA2] = parameters.A2();
        fitting.values[FittingVector::kC2] = parameters.C2();
    }
    return fitting;
}

ModelParameters toModelParameters(const ModelSettings& settings) {
    ModelParameters parameters;
    parameters.values[ModelParameters::kC0] = settings.CO;
    parameters.values[ModelParameters::kC1] = settings.C1;
    parameters.values[ModelParameters::kA1] = settings.A1;
    if (hasShapeParameter(settings.MODTYP)) {
        parameters.values[ModelParameters::kAlfa] = settings.ALFA;
    } else if (hasSecondStructure(settings.MODTYP)) {
        parameters.values[ModelParameters::kC2] = settings.C2;
        parameters.values[ModelParameters::kA2] = settings.A2;
    }
    return parameters;
}

FittingVector toFittingVector(const ModelSettings& settings) {
    return toFittingVector(toModelParameters(settings), settings.MODTYP);
}

// MODTYP must already be the code of the fitted model, as it selects which values are copied.
void storeFitted(const FittingVector& fitting, ModelSettings& settings) {
    storeFitted(toModelParameters(fitting, settings.MODTYP), settings);
}

// The rounding means that gamma computed from the settings can differ slightly from the fitted
// curve.
void storeFitted(const ModelParameters& parameters, ModelSettings& settings) {
    settings.CO = static_cast<float>(parameters.C0());
    settings.C1 = static_cast<float>(parameters.C1());
    settings.A1 = static_cast<float>(parameters.A1());
    if (hasShapeParameter(settings.MODTYP)) {
        settings.ALFA = static_cast<float>(parameters.ALFA());
    } else if (hasSecondStructure(settings.MODTYP)) {
        settings.C2 = static_cast<float>(parameters.C2());
        settings.A2 = static_cast<float>(parameters.A2());
    }
}

double totalSill(const ModelSettings& settings) {
    double sill = static_cast<double>(settings.CO) + static_cast<double>(settings.C1);
    // The test is needed because C2 can still hold a value from an earlier double model:
    // storeFitted leaves unused settings alone.
    if (hasSecondStructure(settings.MODTYP)) {
        sill += static_cast<double>(settings.C2);
    }
    return sill;
}

}  // namespace kestro::fit
