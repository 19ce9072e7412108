/*
 * Formats the report's later sections, from the rectangles to the disclaimer, each function
 * independent of the others and without state. Values are matched to the edit descriptors by
 * position and type, so a change in a format string needs the same change in its value list.
 * Single-precision numbers are widened to double and counts to 64-bit integers before they are
 * passed.
 */
#include "engine/core/output/report_sections.hpp"

#include "platform/numeric/edit_format.hpp"

namespace kestro::engine {

using numeric::FormatValue;
using numeric::formatRecord;

std::string rectanglesSection(const Rectangle& data, const Rectangle& interpolation,
                              const FalseOrigin& origin) {
    // Coordinates are held relative to the false origin; it is added back here so that the report
    // shows the user's own coordinates. X and y have separate offsets, hence two helpers.
    auto x = [&](float v) -> FormatValue { return double(withOrigin(v, origin.x)); };
    auto y = [&](float v) -> FormatValue { return double(withOrigin(v, origin.y)); };
    return formatRecord(
        "(/,10X,'DATA RECTANGLE',/,20X,'MINIMUM X',F12.3,5X,'MAXIMUM X',F12.3,/,"
        "20X,'MINIMUM Y',F12.3,5X,'MAXIMUM Y',F12.3,/,10X,'INTERPOLATION RECTANGLE',/,"
        "20X,'MINIMUM X',F12.3,5X,'MAXIMUM X',F12.3,/,20X,'MINIMUM Y',F12.3,5X,'MAXIMUM Y',F12.3,/)",
        {x(data.xLow), x(data.xHigh), y(data.yLow), y(data.yHigh), x(interpolation.xLow),
         x(interpolation.xHigh), y(interpolation.yLow), y(interpolation.yHigh)});
}

// The two slashes at the end leave two empty lines after the count, where a single one leaves one.
std::string dataCountSection(std::int64_t pointCount) {
    return formatRecord("(/,10X,'NUMBER OF DATA POINTS : ',I10,//)", {pointCount});
}

std::string anisotropySection(std::int32_t ISOMOD, bool geos, float PHI, float PSIN, float PCOS) {
    // For isotropic variation the angle and both parameter values are ignored, and `geos` too.
    // Otherwise `geos` changes only the heading; the three numbers are printed in the same way for
    // both models.
    if (ISOMOD == 1) return formatRecord("(/,30X,'ISOTROPIC VARIATION',/)", {});
    std::string text = geos ? formatRecord("(/,10X,'ANISOTROPIC VARIATION   BURGESS MODEL',/)", {})
                            : formatRecord("(/,10X,'GEOMETRICAL ANISOTROPY',/)", {});
    text += formatRecord(
        "(20X,'ANISOTROPY PARAMETERS',/,10X,'ANGLE OF MAXIMUM VARIATION',F12.4,/,"
        "10X,'MINIMUM VALUE OF PARAMETER',F12.5,/,10X,'MAXIMUM VALUE OF PARAMETER',F12.5,/)",
        {double(PHI), double(PSIN), double(PCOS)});
    return text;
}

std::string radiusSection(float RADIUS) {
    // G14.3 keeps three significant digits and changes form with size: 250 is printed as 250. but
    // 25000 as 0.250E+05.
    return formatRecord("(10X,'SEARCH RADIUS',G14.3)", {double(RADIUS)});
}

std::string neighbourLimitsSection(std::int32_t MINPTS, std::int32_t MAXPTS) {
    return formatRecord(
        "(/,10X,'MINIMUM NUMBER OF DATA POINTS REQUIRED PER',1X,'INTERPOLATION',I10,/,"
        "10X,'MAXIMUM NUMBER OF DATA POINTS',1X,'REQUIRED PER INTERPOLATION',I10,/)",
        {std::int64_t{MINPTS}, std::int64_t{MAXPTS}});
}

std::string punctualSection() { return formatRecord("(/,10X,'PUNCTUAL KRIGING')", {}); }

// F8.3 has room for sides up to 9999.999; a wider number fills its field with asterisks.
std::string blockSection(float XSIDE, float YSIDE, float withinBlockVariance) {
    return formatRecord(
        "(/,10X,'BLOCK KRIGING',/,10X,'XSIDE',F8.3,3X,'YSIDE',F8.3,5X,'WITHIN-BLOCK VARIANCE',G14.5)",
        {double(XSIDE), double(YSIDE), double(withinBlockVariance)});
}

std::string gridFileCountSection(std::int64_t pointCount) {
    return formatRecord("(/,10X,'Number of Interpolations : ',I10,/)", {pointCount});
}

std::string regularGridSection(float DSTINC, std::int64_t rows, std::int64_t columns,
                               std::int64_t pointCount) {
    return formatRecord(
        "(/,10X,'DISTANCE BETWEEN INTERPOLATIONS ',G14.3,/,10X,'NUMBER OF ROWS           = ',I10,/,"
        "10X,'NUMBER OF COLUMNS        = ',I10,/,10X,'NUMBER OF INTERPOLATIONS = ',I10,/)",
        {double(DSTINC), rows, columns, pointCount});
}

std::string failedKrigingLine(std::int64_t point, double x, double y) {
    return formatRecord("(2X,'** FAIL INTERPOLATION  AT POINT ',I10,' X  =',G18.4,'  Y =',G18.4)",
                        {point, x, y});
}

std::string failedSearchLine(std::int64_t point, double x, double y) {
    return formatRecord(
        "(2X,'** FAIL SEARCHING NEIGHBOURHOOD FOR POINT ',I10,' X  =',F18.4,'  Y =',F18.4)",
        {point, x, y});
}

std::string elapsedTimeSection(std::int64_t seconds) {
    return formatRecord("(/,10X,'Elapsed time (seconds) :',I10,/)", {seconds});
}

std::string disclaimerSection() {
    return formatRecord(
        "(/,10X,'Kestro comes with no warranty. Predictions and standard errors rest on',"
        "/,10X,'the variogram model and the data; check both before using the maps.',/)",
        {});
}

}  // namespace kestro::engine
