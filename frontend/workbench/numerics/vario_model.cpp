/*
 * Turns a flat parameter vector, a distance and a model code into a semivariance. The slots after
 * A1 change meaning with the code: an exponent or smoothness for some models, a second sill and
 * range for the double ones. The count and caption functions describe that same layout, so a
 * change to a model's slots must be made in all three. Nothing is kept between calls.
 */
#include "frontend/workbench/numerics/vario_model.hpp"

#include <array>
#include <cmath>

#include "frontend/workbench/numerics/matern.hpp"

namespace kestro::workbench {
namespace {

double sph(double x) {
    return 1.5 * x - 0.5 * x * x * x;
}

// One spherical structure of unit sill: 1 from its range on.
double sphericalStructure(double h, double range) {
    return h < range ? sph(h / range) : 1.0;
}

// Negative ranges are floored too, while a NaN fails the comparison and passes through.
double range(double value) {
    return value <= kSmallestRange ? kRangeFloor : value;
}

}  // namespace

int modelParameterCount(int modelNumber) {
    // Relies on the codes from kStable to kMatern being consecutive.
    if (modelNumber >= kStable && modelNumber <= kMatern) return 4;
    if (modelNumber == kDoubleSpherical || modelNumber == kDoubleExponential) return 5;
    return 3;
}

const char* parameterCaption(std::size_t index, int modelNumber) {
    static constexpr std::array<const char*, 3> kFirst{"C0", "C1", "A1"};
    if (index >= static_cast<std::size_t>(modelParameterCount(modelNumber))) return "";
    if (index < kFirst.size()) return kFirst[index];
    if (modelNumber == kMatern) return "Smooth";
    if (modelNumber == kStable || modelNumber == kGeneralisedCauchy) return "Alfa";
    // Only the five-parameter models get here, with index 3 or 4.
    return index == kC2 ? "C2" : "A2";
}

double variogramModel(const ParameterVector& p, double h, int modelNumber) {
    const double C0 = p[kC0];
    const double C1 = p[kC1];
    const double A1 = range(p[kA1]);
    const double t = h / A1;
    switch (modelNumber) {
    case kSpherical:
        // The cubic must stop at the range because it falls again beyond it: sph(1) is 1, but
        // sph(2) is -1.
        return h >= A1 ? C0 + C1 : C0 + C1 * sph(t);
    case kExponential:
        return C0 + C1 * (1.0 - std::exp(-t));
    case kGaussian:
        return C0 + C1 * (1.0 - std::exp(-(t * t)));
    case kLinearWithSill:
        return h >= A1 ? C0 + C1 : C0 + C1 * t;
    case kStable:
        // A negative h with a fractional exponent makes this NaN.
        return C0 + C1 * (1.0 - std::exp(-std::pow(t, p[kAlfa])));
    case kGeneralisedCauchy:
        return C0 + C1 * (1.0 - std::pow(1.0 + t * t, -p[kAlfa]));
    case kMatern:
        return C0 + C1 * (1.0 - maternTerm(p[kAlfa], t));
    case kDoubleSpherical: {
        // Each structure reaches its sill at its own range, whichever range
        // is the shorter, so the curve never jumps.
        const double C2 = p[kC2];
        const double A2 = range(p[kA2]);
        return C0 + C1 * sphericalStructure(h, A1) + C2 * sphericalStructure(h, A2);
    }
    case kDoubleExponential: {
        const double C2 = p[kC2];
        const double A2 = range(p[kA2]);
        return C0 + C1 * (1.0 - std::exp(-t)) + C2 * (1.0 - std::exp(-(h / A2)));
    }
    default:
        return 0.0;
    }
}

}  // namespace kestro::workbench
