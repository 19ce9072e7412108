/*
 * Stops a run when its 32-bit coordinates, held relative to the false origin, would be too coarse
 * at the farthest data record, grid file point or rectangle limit. The check takes the smallest
 * spacing in use and tests the three reaches against it in turn; the first that fails decides the
 * message. It needs the run's data, origin and interpolation rectangle to be filled in before the
 * call.
 */
#include "engine/core/stages/coordinate_check.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/prediction/coordinate_places.hpp"

namespace kestro::engine {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A limit as the report writes it: with the origin added back, as a 32-bit
// real, in the shortest text that reads back as it.
std::string limit(float reduced, double offset) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, withOrigin(reduced, offset)).ptr;
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returned.
    return std::string(text, end);
}

std::string span(const Rectangle& box, const FalseOrigin& origin) {
    return "x " + limit(box.xLow, origin.x) + " to " + limit(box.xHigh, origin.x) + ", y " +
           limit(box.yLow, origin.y) + " to " + limit(box.yHigh, origin.y);
}

// The spacing a coordinate must keep its place within, and its name.
struct Spacing {
    double value = 0;
    std::string name;
    // Keeps the smallest positive candidate together with its name: 5, then 2, then 3 leaves 2.
    // The negated test also turns away a NaN, and on a tie the earlier name stays. A value of 0
    // means that nothing has been taken yet.
    void consider(double candidate, std::string candidateName) {
        if (!(candidate > 0.0) || (value > 0.0 && value <= candidate)) return;
        value = candidate;
        name = std::move(candidateName) + " " + number(candidate);
    }
};

// The limit of the requested rectangle that lies farthest from the origin.
struct RectangleReach {
    // Lower than a real distance can be, so the first limit measured replaces it; left as it is,
    // it stands for no requested rectangle.
    double reach = -1;
    const char* key = "";
    float value = 0;
};

RectangleReach rectangleReach(const Settings& s, const FalseOrigin& origin) {
    RectangleReach farthest;
    const struct {
        const char* key;
        float value;
        double offset;
    } limits[] = {{"XLINT", s.XLINT, origin.x}, {"XHINT", s.XHINT, origin.x}, {"YLINT", s.YLINT, origin.y},
                  {"YHINT", s.YHINT, origin.y}};
    for (const auto& limit : limits) {
        // Taken in double, so the distance is not itself rounded to a 32-bit real. With an origin
        // of 500, limits of 100 and 900 both reach 400, and the strict comparison below keeps the
        // one listed first.
        const double reach = std::fabs(static_cast<double>(limit.value) - limit.offset);
        if (reach > farthest.reach) farthest = {reach, limit.key, limit.value};
    }
    return farthest;
}

}  // namespace

Flow checkCoordinatePlaces(RunContext& run, const GridFileResult* grid) {
    const Settings& s = run.settings();
    const DataSet& data = run.data;
    // The rectangle's limits are tested only without a grid file, whose own points are tested
    // instead.
    const bool requestedRectangle = run.switches.setInterval && grid == nullptr;

    Spacing spacing;
    spacing.consider(meanSpacing(data.rectangle, data.size()), "the data's mean spacing");
    if (grid != nullptr)
        spacing.consider(meanSpacing(grid->box, grid->points), "the grid file's mean spacing");
    else
        spacing.consider(static_cast<double>(s.DSTINC), "the grid spacing DSTINC =");

    const RectangleReach rectangle = requestedRectangle ? rectangleReach(s, data.origin) : RectangleReach{};
    // -1 stands for no grid file. The tests below count on keepsPlace accepting it, since the
    // branch for a failure goes through the grid pointer.
    const double gridReach = grid != nullptr ? grid->farthest.reach : -1.0;
    // The data first: a datum far off may have fixed the origin, and then
    // moves every other point.
    const FarthestRecord* far = nullptr;
    if (!keepsPlace(data.farthest.reach, spacing.value))
        far = &data.farthest;
    else if (!keepsPlace(gridReach, spacing.value))
        far = &grid->farthest;
    else if (keepsPlace(rectangle.reach, spacing.value))
        return Flow::Continue;
    // With far still null it is the rectangle that failed, as a run that passes all three tests
    // has already returned.
    const double reach = far != nullptr ? far->reach : rectangle.reach;

    std::string origin = "the false origin (x " + number(data.origin.x) + ", y " + number(data.origin.y) + ")";
    if (data.xOffsetOn || data.yOffsetOn)
        origin += ", which the first record of " + s.DATFIL + " (line " + std::to_string(data.firstLine) + ") fixed";
    // Shared by all three messages. For example, 20,000,000 from the origin 32-bit reals are 2
    // apart, more than 1, a hundredth of a spacing of 100.
    const std::string where = " lies " + number(reach) + " from " + origin + ", where 32-bit coordinates are " +
                              number(realGap(reach)) + " apart, more than a hundredth of " + spacing.name;
    if (far == &data.farthest)
        return settingStop(run, s.DATFIL + ", line " + std::to_string(far->line) + ": the record at x " +
                                    number(far->x) + ", y " + number(far->y) + where + "; the data span " +
                                    span(data.rectangle, data.origin) +
                                    ", and points would not keep their place. Correct the record that lies apart "
                                    "(or give it a value at or below VALMIS to drop it), or keep the data, the "
                                    "rectangle and the grid file in one region");
    if (far != nullptr)
        return settingStop(run, s.GRIDFILE + ", line " + std::to_string(far->line) + ": the point at x " +
                                    number(far->x) + ", y " + number(far->y) + where + "; the grid file's points span " +
                                    span(grid->box, data.origin) +
                                    " and would not keep their place. Correct the grid file (GRIDFILE), or keep its "
                                    "points near the data");
    return settingStop(run, std::string(rectangle.key) + " = " + number(rectangle.value) +
                                ": the interpolation rectangle (" + span(run.prediction.interpolation, data.origin) +
                                ")" + where +
                                ", so its points would not keep their place; set a rectangle near the data "
                                "(JSETINT, XLINT, XHINT, YLINT, YHINT)");
}

}  // namespace kestro::engine
