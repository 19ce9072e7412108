/*
 * Prepares the run's files and its random generator: it enters the output directory, refuses names
 * that clash, opens the report and the kriged output, writes the report's head and seeds the
 * generator. The order matters. Relative names are resolved against the working directory, so the
 * change of directory comes before the check, and opening empties a file, so the check must come
 * before the opening.
 */
#include "core/run_files.hpp"

#include <system_error>
#include <vector>

#include "core/output_records.hpp"
#include "core/report_head.hpp"

namespace kestro::engine {

namespace fs = std::filesystem;

// The clash check takes the name from here too, so an empty PARFIL is compared under its default
// name.
std::string parameterFileName(const Settings& settings) {
    return settings.PARFIL.empty() ? std::string(kDefaultParameterFile) : settings.PARFIL;
}

Flow changeToOutputDirectory(RunContext& run) {
    std::error_code error;
    // Taken before the change below, which would otherwise lose it.
    run.startDirectory = fs::current_path(error);
    if (!run.settings.OUTDIR.empty()) fs::current_path(run.settings.OUTDIR, error);
    return Flow::Continue;
}

bool sameFile(const std::string& first, const std::string& second) {
    // An empty name stands for no file and so clashes with none.
    if (first.empty() || second.empty()) return false;
    std::error_code error;
    if (fs::exists(first, error) && fs::exists(second, error)) {
        // When both files exist the file system decides, which also finds two names joined by a
        // link.
        const bool equivalent = fs::equivalent(first, second, error);
        if (!error) return equivalent;
    }
    // A file not yet created can only be compared by its path. Both are made absolute and
    // normalised, so "a.txt" and "./a.txt" still match.
    const fs::path a = fs::weakly_canonical(fs::absolute(first, error), error);
    const fs::path b = fs::weakly_canonical(fs::absolute(second, error), error);
    return a == b;
}

std::optional<std::string> clashingFiles(const Settings& settings, const Switches& switches) {
    struct Named {
        const char* key;
        std::string name;
    };
    const std::vector<Named> outputs = {
        {"REPFIL", settings.REPFIL}, {"OUTFIL", settings.OUTFIL}, {"PARFIL", parameterFileName(settings)}};
    std::vector<Named> others = {{"DATFIL", settings.DATFIL}};
    // GRIDFILE matters only when the run reads it. The two inputs are never compared with each
    // other, since reading one file twice destroys nothing.
    if (switches.gridFile) others.push_back({"GRIDFILE", settings.GRIDFILE});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        std::vector<Named> against = others;
        // Each output is checked against the inputs and the outputs after it, so no pair is tested
        // twice: REPFIL against OUTFIL and PARFIL, OUTFIL against PARFIL, and PARFIL against the
        // inputs alone.
        against.insert(against.end(), outputs.begin() + static_cast<std::ptrdiff_t>(i) + 1, outputs.end());
        for (const Named& other : against)
            if (sameFile(outputs[i].name, other.name))
                return std::string(outputs[i].key) + " and " + other.key + " name the same file (" +
                       outputs[i].name + "); writing it would destroy the other. Give them different "
                                         "names in the control file";
    }
    return std::nullopt;
}

Flow checkDistinctFiles(RunContext& run) {
    if (auto message = clashingFiles(run.settings, run.switches)) return settingStop(run, *message);
    return Flow::Continue;
}

Flow openOutputFiles(RunContext& run) {
    const Settings& s = run.settings;
    // Truncation destroys an earlier report of this name at once, and the same holds for the
    // kriged output below.
    run.report.open(s.REPFIL, std::ios::out | std::ios::trunc);
    if (!run.report)
        return ioErrorStop(run, s.REPFIL + ": cannot create the report file (REPFIL); check the name "
                                           "and the output directory's write permission");
    run.output.open(s.OUTFIL, std::ios::out | std::ios::trunc);
    if (!run.output)
        return ioErrorStop(run, s.OUTFIL + ": cannot create the kriged output file (OUTFIL); check "
                                           "the name and the output directory's write permission");
    run.output << krigedOutputHeader();
    return Flow::Continue;
}

Flow writeReportHead(RunContext& run) {
    // The date line and banner go to the report alone, while the title goes to the window as well.
    run.report << dateLine(run.startClock) << bannerText();
    run.reportAndWindow(titleSection(run.settings.TITLE));
    run.report << krigingTypeSection(run.switches.ordinary);
    return Flow::Continue;
}

Flow seedGenerator(RunContext& run) {
    const StartClock& c = run.startClock;
    // The added ones keep a zero hundredth, second, minute or hour from making a seed zero. A
    // start on 5 March 2024 at 14:07:09.50 gives 51 x 2024 = 103224, 3 x 10 = 30, 5 x 8 = 40 and
    // 10 x 15 = 150. The same start clock gives the same seeds.
    run.generator.seed((c.hundredths + 1) * c.year, c.month * (c.second + 1), c.day * (c.minute + 1),
                       (c.second + 1) * (c.hour + 1));
    return Flow::Continue;
}

}  // namespace kestro::engine
