/*
 * Turns the typed settings into the numbers for the control file, or into the reason why there are
 * none. checkSettings goes through ranges, questions, columns, names and numbers in a fixed order,
 * and the first problem ends it. The helpers return a message or nothing, and stop() wraps that
 * message in a result that has not passed. Some values go into the shared state first and are
 * copied from there into the result at the end, so both hold the same numbers.
 */
#include "frontend/run_settings/rules/settings_check.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "frontend/common/text/number_text.hpp"

namespace kestro::frontend {

namespace {

// Fewest and most neighbours the window accepts, and the most lags when the
// engine estimates a variogram.
constexpr double kFewestNeighbours = 4;
constexpr double kMostNeighbours = 500;
constexpr double kFewestForLocalVariogram = 20;
constexpr double kMostLags = 400;
// Model codes of the two double models, for which a local fit is unwise.
constexpr int kFirstDoubleModel = 8;
// Codes are combo positions plus one, so 8 to 10 stand for positions 7 to 9.
constexpr int kLastModelCodeAsked = 10;

// The lengths of the engine's text fields, in bytes.
constexpr std::size_t kTitleLength = 100;
constexpr std::size_t kLongNameLength = 200;
constexpr std::size_t kShortNameLength = 100;

// Refers to the settings' own string instead of copying it, so an entry must not outlive the
// KrigingSettings it was built from.
struct NamedText {
    const char* label;
    const std::string& text;
    std::size_t length;
};

// Names the engine would cut or misread, found before anything is written.
std::optional<std::string> unreadableName(const KrigingSettings& s) {
    const std::vector<NamedText> names = {
        {"Analysis Title", s.title, kTitleLength},           {"Data File", s.DatFile, kLongNameLength},
        {"Output directory", s.Outdir, kLongNameLength},     {"Control File", s.Infile, kLongNameLength},
        {"Kriged Output File", s.krgfile, kShortNameLength}, {"Report File", s.reportFile, kShortNameLength},
        {"Parameter File", s.parfile, kLongNameLength},      {"Grid file", s.gridfile, kLongNameLength},
    };
    // The first name in list order with a problem is the one reported, and for each name a line
    // break is looked for before the length.
    for (const NamedText& name : names) {
        if (name.text.find_first_of("\r\n") != std::string::npos)
            return std::string("Error, ") + name.label + " holds a line break; remove it";
        // size() counts bytes, as the engine's fields do: a title of 60 letters that take two
        // bytes each in UTF-8 has 120 and is refused at the limit of 100.
        if (name.text.size() > name.length)
            return std::string("Error, ") + name.label + " is longer than " + std::to_string(name.length) +
                   " characters, the most the kriging program reads; shorten it";
    }
    return std::nullopt;
}

// Like NamedText, it only refers to the settings' string.
struct NamedNumber {
    const char* label;
    const std::string& text;
};

// A number beyond the range of numbers would be written as a word.
std::optional<std::string> unwritableNumber(const KrigingSettings& s) {
    const std::vector<NamedNumber> numbers = {
        {"No. columns", s.numcol},     {"X column", s.colx},     {"Y column", s.coly},
        {"Data column", s.colz},       {"Missing value", s.valmis}, {"Block size x", s.xblock},
        {"Block size y", s.yblock},    {"Search radius", s.rad},  {"Min no. data", s.min_int},
        {"Max no. data", s.max_int},   {"sigma2", s.sigsq},       {"Distance between interpolation", s.numint},
        {"x min", s.minxint},          {"x max", s.maxxint},      {"y min", s.minyint},
        {"y max", s.maxyint},          {"No. of lags", s.lags},   {"Lag tolerance", s.tolag},
        {"Maximum distance", s.distance}, {"C0", s.C0},           {"C1", s.C1},
        {"A1", s.A1},                  {"C2", s.C2},              {"A2", s.A2},
        {"Alfa", s.alfa},
    };
    // Every box is tested, even one whose option is switched off. isfinite is false for infinity
    // and for NaN alike.
    for (const NamedNumber& number : numbers)
        if (!std::isfinite(numberOfText(number.text)))
            return std::string("Error, ") + number.label + " is too large a number; correct it";
    return std::nullopt;
}

int onOff(bool on) { return on ? 1 : 0; }

// An empty message marks a stop that came from the user's answer to a question, where nothing more
// is to be shown.
SettingsCheck stop(std::string_view message) {
    SettingsCheck check;
    check.message = std::string(message);
    return check;
}

}  // namespace

std::optional<std::string_view> dataColumnProblem(std::string_view numcol, std::string_view colx,
                                                  std::string_view coly, std::string_view colz) {
    // Unset columns are reported before the count is looked at. With 3 columns, data column 3
    // passes and 4 does not; the x and y columns are not compared with the count.
    if (numberOfText(colx) <= 0 || numberOfText(coly) <= 0 || numberOfText(colz) <= 0)
        return check_text::noDataColumn;
    if (numberOfText(colz) > numberOfText(numcol)) return check_text::dataColumnAboveCount;
    return std::nullopt;
}

SettingsCheck checkSettings(const KrigingSettings& s, SharedValues& shared, const AskYesNo& askYesNo) {
    if (s.Infile.empty() || s.DatFile.empty()) return stop(check_text::noDataFile);
    if (numberOfText(s.min_int) < kFewestNeighbours) return stop(check_text::minPoints);
    if (numberOfText(s.max_int) > kMostNeighbours) return stop(check_text::maxPoints);

    // Filled step by step while the checks go on, but handed back only when all of them pass; a
    // stop returns default values instead.
    ControlValues v;
    v.punctual = onOff(s.punctual);
    v.local = onOff(s.locvar);
    // The control file's flag is the opposite of the check box: 1 means the typed radius holds.
    v.setRadius = onOff(!s.calc_rad);
    v.setLimits = onOff(s.interlimit);
    v.lognormal = onOff(s.lognormal);
    v.trend = onOff(s.trend);
    // Without the maxdis option the typed distance is ignored and 0 is stored: "100" in the box
    // still gives 0.
    shared.maxLagDistance = s.maxdis ? numberOfText(s.distance) : 0.0;
    v.compute = onOff(s.compute_var);
    v.plotVariogram = onOff(s.plot_var);
    v.plotMap = onOff(s.plot_map);
    v.minPoints = numberOfText(s.min_int);
    v.maxPoints = numberOfText(s.max_int);
    v.convex = onOff(s.noneg);

    if (v.minPoints >= v.maxPoints) return stop(check_text::minAboveMax);
    // Yes stops here, because it means the user wants to raise the number of points; No goes on.
    // The question comes only for a local variogram with fewer than 20 points, so 19 asks and 20
    // does not.
    if (v.local == 1 && v.minPoints < kFewestForLocalVariogram && askYesNo(check_text::tooFewForLocal))
        return stop({});
    // Must come before the addition below, which would turn the missing selection -1 into code 0.
    if (s.varmodel < 0) return stop(check_text::modelNotInList);
    shared.modelNumber = s.varmodel + 1;
    // The answer works the other way round from the question above: here No stops and Yes goes on.
    if (v.local == 1 && shared.modelNumber >= kFirstDoubleModel && shared.modelNumber <= kLastModelCodeAsked &&
        !askYesNo(check_text::doubleModelLocal))
        return stop({});
    shared.lagCount = numberOfText(s.lags);
    v.lagTolerance = numberOfText(s.tolag);
    // The limit matters only when a variogram is estimated, for the whole field or locally. 400
    // lags pass, 401 do not; with both options off the count is not limited here.
    if ((v.compute == 1 || v.local == 1) && shared.lagCount > kMostLags) return stop(check_text::tooManyLags);

    if (auto problem = dataColumnProblem(s.numcol, s.colx, s.coly, s.colz)) return stop(*problem);
    if (auto message = unreadableName(s)) return stop(*message);
    if (auto message = unwritableNumber(s)) return stop(*message);
    // The grid dialog selects the grid file once it has made one; until then
    // no area is chosen, and the engine would krige the whole rectangle.
    if (s.define_boundary) return stop(check_text::boundaryWithoutGrid);

    // The position itself is the weight type, without the one added for the model.
    if (s.Weighting < 0) return stop(check_text::weightingNotInList);
    shared.weightType = s.Weighting;
    v.gridFile = onOff(s.intergrid);
    v.modelNumber = shared.modelNumber;
    v.lagCount = shared.lagCount;
    v.maxLagDistance = shared.maxLagDistance;
    v.weightType = shared.weightType;

    SettingsCheck check;
    check.passed = true;
    check.values = v;
    return check;
}

}  // namespace kestro::frontend
