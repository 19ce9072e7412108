#pragma once
// The variogram parameters in their three forms: the engine's named model
// settings (32-bit), the fitting vector of the engine's fit, and the file
// order that every file and pairstat's fit use. The two vector orders are
// distinct types so that one can never be passed where the other belongs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestro::fit {

// Model codes, the same in every file and list.
inline constexpr std::int32_t kSpherical = 1;
inline constexpr std::int32_t kExponential = 2;
inline constexpr std::int32_t kGaussian = 3;
inline constexpr std::int32_t kLinearWithSill = 4;
inline constexpr std::int32_t kStable = 5;
inline constexpr std::int32_t kGeneralisedCauchy = 6;
inline constexpr std::int32_t kMatern = 7;
inline constexpr std::int32_t kDoubleSpherical = 8;
inline constexpr std::int32_t kDoubleExponential = 9;

inline constexpr std::size_t kParameterSlots = 5;

bool isModelCode(std::int32_t modelCode);
bool hasShapeParameter(std::int32_t modelCode);      // models 5-7: ALFA
bool hasSecondStructure(std::int32_t modelCode);     // models 8-9: C2, A2
// 3 for models 1-4 and any other code, 4 for 5-7, 5 for 8-9.
std::int32_t parameterCount(std::int32_t modelCode);

// The engine's model settings, held once for the run.
struct ModelSettings {
    std::int32_t MODTYP = 0;
    float CO = 0, C1 = 0, A1 = 0, C2 = 0, A2 = 0, ALFA = 0;
};

// Order of the engine's fit: C0, A1, C1, then ALFA (5-7) or A2, C2 (8-9).
struct FittingVector {
    static constexpr std::size_t kC0 = 0, kA1 = 1, kC1 = 2, kAlfa = 3, kA2 = 3, kC2 = 4;
    std::array<double, kParameterSlots> values{};

    FittingVector() = default;
    // Takes up to five values in this order; missing slots are 0.
    explicit FittingVector(std::span<const double> ordered);

    double C0() const { return values[kC0]; }
    double A1() const { return values[kA1]; }
    double C1() const { return values[kC1]; }
    double ALFA() const { return values[kAlfa]; }
    double A2() const { return values[kA2]; }
    double C2() const { return values[kC2]; }
};

// Order of the files and pairstat: C0, C1, A1, then ALFA (5-7) or C2, A2 (8-9).
struct ModelParameters {
    static constexpr std::size_t kC0 = 0, kC1 = 1, kA1 = 2, kAlfa = 3, kC2 = 3, kA2 = 4;
    std::array<double, kParameterSlots> values{};

    ModelParameters() = default;
    explicit ModelParameters(std::span<const double> ordered);

    double C0() const { return values[kC0]; }
    double C1() const { return values[kC1]; }
    double A1() const { return values[kA1]; }
    double ALFA() const { return values[kAlfa]; }
    double C2() const { return values[kC2]; }
    double A2() const { return values[kA2]; }
};

// Conversions by name; a parameter the model does not use becomes 0.
ModelParameters toModelParameters(const FittingVector& fitting, std::int32_t modelCode);
FittingVector toFittingVector(const ModelParameters& parameters, std::int32_t modelCode);
FittingVector toFittingVector(const ModelSettings& settings);
ModelParameters toModelParameters(const ModelSettings& settings);

// A fit's result into the settings, rounded to 32-bit: CO, A1, C1 always,
// ALFA for models 5-7, A2 and C2 for 8-9; the unused settings keep their values.
void storeFitted(const FittingVector& fitting, ModelSettings& settings);
void storeFitted(const ModelParameters& parameters, ModelSettings& settings);

// CO + C1, plus C2 for models 8 and 9: the value every model reaches or
// approaches at long distance.
double totalSill(const ModelSettings& settings);

}  // namespace kestro::fit
