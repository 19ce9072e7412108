/*
 * Turns the settings as read into settings the run can use, or stops with a message.
 * applySettingRules first trims names and derives the switches, then fills in defaults and
 * enforces the fixed limits, and only then calls unusableSetting, which changes nothing and
 * reports the first problem it meets. The run's values are taken last, so they reflect the
 * corrected settings.
 */
#include "engine/core/stages/settings_rules.hpp"

#include <cstdio>
#include <system_error>
#include <tuple>

#include "engine/core/settings/control_file.hpp"
#include "engine/core/settings/variogram_settings.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

namespace {

constexpr std::int32_t kSmallestNest = 8;
constexpr std::int32_t kDefaultNest = 14;
constexpr std::int32_t kDefaultLagCount = 20;
// The angle added to a negative anisotropy angle, as the engine has always used it.
constexpr float kHalfTurn = 3.14159f;

std::string keyValue(std::string_view key, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return std::string(key) + " = " + number;
}
std::string keyValue(std::string_view key, std::int32_t value) {
    return std::string(key) + " = " + std::to_string(value);
}

// Columns are counted from 1, so with NUMCOL = 5 the usable numbers are 1 to 5.
bool columnUsable(std::int32_t column, std::int32_t NUMCOL) { return column >= 1 && column <= NUMCOL; }

}  // namespace

// The order of the checks decides which problem the user sees when there are several. Checks that
// depend on a mode look at the switches first, so a setting that the chosen mode ignores does not
// stop the run.
std::optional<std::string> unusableSetting(const Settings& s, const Switches& switches) {
    const std::string check = "; check the control file";
    if (s.NUMCOL < 1)
        return keyValue("NUMCOL", s.NUMCOL) + ": a data record must hold at least one number" + check;
    const std::pair<const char*, std::int32_t> columns[] = {
        {"ICOL_X", s.ICOL_X}, {"ICOL_Y", s.ICOL_Y}, {"ICOL_Z", s.ICOL_Z}};
    for (const auto& [key, column] : columns)
        if (!columnUsable(column, s.NUMCOL))
            return keyValue(key, column) + ": a column must lie from 1 to NUMCOL (" +
                   std::to_string(s.NUMCOL) + ")" + check;
    if (const auto problem = checkVariogramChoice(s); problem != VariogramProblem::none)
        return variogramProblemMessage(problem, modelSettingsFrom(s));
    if (std::string message = simpleKrigingModelMessage(s); !message.empty()) return message;
    // Checked here, not at the fit, because a local variogram fits at every point.
    if (s.NLAG > kMaxLagCount)
        return keyValue("NLAG", s.NLAG) + ": at most " + std::to_string(kMaxLagCount) +
               " lags can be formed" + check;
    // Written as a negated comparison so that a NaN, for which each comparison is false, is
    // refused along with zero and negative values. The other real-valued checks below follow the
    // same pattern.
    if (!switches.gridFile && !(s.DSTINC > 0))
        return keyValue("DSTINC", double(s.DSTINC)) + ": the grid spacing must be positive" + check;
    if (switches.setInterval && !switches.gridFile) {
        const std::tuple<const char*, float, const char*, float> sides[] = {{"XLINT", s.XLINT, "XHINT", s.XHINT},
                                                                            {"YLINT", s.YLINT, "YHINT", s.YHINT}};
        // Equal limits pass: a low and high of 10 still leave one line of points, while 10 and 5
        // leave nothing between them.
        for (const auto& [lowKey, low, highKey, high] : sides)
            if (!(low <= high))
                return keyValue(lowKey, double(low)) + " lies above " + keyValue(highKey, double(high)) +
                       ": the interpolation rectangle holds no point; set " + lowKey + " at or below " + highKey +
                       " in the control file, or JSETINT = 0 for the data rectangle";
    }
    if (switches.setRadius && !(s.RADIUS > 0))
        return keyValue("RADIUS", double(s.RADIUS)) +
               ": the search radius must be positive when JSETRAD is 1" + check;
    // Only the lower end is tested here, since applySettingRules has already stopped a run whose
    // MAXPTS lies above kMaxNeighbours.
    if (s.MAXPTS < 1)
        return keyValue("MAXPTS", s.MAXPTS) + ": a point is kriged from at most MAXPTS neighbours, so no point "
                                              "would be; set MAXPTS from 1 to " + std::to_string(kMaxNeighbours) +
                                              " in the control file";
    // With MINPTS = 9 and MAXPTS = 8 no neighbourhood could satisfy both limits; equal values are
    // accepted.
    if (s.MINPTS > s.MAXPTS)
        return keyValue("MINPTS", s.MINPTS) + ": the fewest neighbours exceed MAXPTS (" +
               std::to_string(s.MAXPTS) + ")" + check;
    if (!switches.punctual && !(s.XSIDE > 0 && s.YSIDE > 0))
        return "XSIDE and YSIDE: block sides must be positive for block kriging" + check;
    // With ISOMOD = 1 the anisotropy parameters are not tested, so they may hold anything. The
    // flag is also handed to the model check below.
    const bool isotropic = s.ISOMOD == 1;
    if (!isotropic && !(s.PSIN > 0 && s.PCOS > 0))
        return "PSIN and PCOS: the anisotropy parameters must be positive" + check;
    // Parameters given in the control file are used as they stand only when
    // the engine does not fit the variogram itself.
    if (!switches.computeVariogram) {
        const fit::ModelSettings model = modelSettingsFrom(s);
        if (const auto problem = checkModelParameters(model, isotropic); problem != VariogramProblem::none)
            return variogramProblemMessage(problem, model);
    }
    return std::nullopt;
}

Flow applySettingRules(RunContext& run) {
    Settings& s = run.writableSettings();
    // A name's trailing blanks are padding, never part of a file name.
    for (std::string* name : {&s.DATFIL, &s.OUTDIR, &s.REPFIL, &s.OUTFIL, &s.GRIDFILE, &s.PARFIL})
        name->erase(name->find_last_not_of(' ') == std::string::npos ? 0
                                                                     : name->find_last_not_of(' ') + 1);
    // Must come before the grid file test and unusableSetting, which both read the switches.
    run.switches = deriveSwitches(s);
    // Values below 8 are replaced by 14, not raised to 8: NEST = 5 becomes 14, while 8 stays 8.
    if (s.NEST < kSmallestNest) s.NEST = kDefaultNest;
    // A negative count becomes 0 and does not stop the run here; unusableSetting then refuses it,
    // and its message shows NUMCOL = 0.
    if (s.NUMCOL < 0) s.NUMCOL = 0;
    if (s.NUMCOL > kMaxColumns) {
        run.stopLine(numeric::FreeFormatLine().text("No. of data columns sould be less than 300").str());
        run.stopLine(numeric::FreeFormatLine().text("Program terminated").str());
        return Flow::Stop;
    }
    if (s.MAXPTS > kMaxNeighbours) {
        run.stopText(numeric::formatRecord("(/,10X,'Maximum data exceeded ',I10)",
                                             {std::int64_t{kMaxNeighbours}}));
        return Flow::Stop;
    }
    // Zero asks for the default; a negative NLAG is not changed here.
    if (s.NLAG == 0) s.NLAG = kDefaultLagCount;
    // Applies to ISOMOD = 0 only. Half a turn leaves the axis direction the same, so PHI = -0.5
    // becomes about 2.64.
    if (s.ISOMOD == 0 && s.PHI < 0) s.PHI = s.PHI + kHalfTurn;
    if (run.switches.gridFile) {
        std::error_code error;
        // The emptiness test comes first so that a blank name gets the extra line below. A lookup
        // that fails counts as a missing file and does not throw.
        if (s.GRIDFILE.empty() || !std::filesystem::exists(s.GRIDFILE, error)) {
            run.stopLine(numeric::FreeFormatLine()
                               .text("ERROR - grid file : ")
                               .text(s.GRIDFILE, kLongNameLength)
                               .text(" not exist,")
                               .str());
            // The line above shows a blank name as nothing but blanks.
            if (s.GRIDFILE.empty())
                run.stopLine(numeric::FreeFormatLine()
                                 .text("GRIDFILE is blank: IGRIDS = 1 asks for a grid file of prediction points; "
                                       "name it in GRIDFILE, or set IGRIDS = 0 for the regular grid")
                                 .str());
            return Flow::Stop;
        }
    }
    // Runs after the defaults are in place; earlier it would judge values that the rules above
    // were about to replace.
    if (auto message = unusableSetting(s, run.switches)) return settingStop(run, *message);
    run.values = valuesFromSettings(s);
    return Flow::Continue;
}

}  // namespace kestro::engine
