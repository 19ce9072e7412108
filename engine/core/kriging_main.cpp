#include "core/kriging_main.hpp"

#include <array>

#include "core/data_input.hpp"
#include "core/run_files.hpp"
#include "core/run_start.hpp"
#include "core/settings_rules.hpp"
#include "core/statistics.hpp"

namespace kestro::engine {

namespace {

// The end of the run so far: files closed, the exit question's opening text.
Flow finishRun(RunContext& run) {
    run.report.close();
    run.output.close();
    run.session.setExitQuestion(kFinishedText);
    return Flow::Continue;
}

struct Stage {
    const char* name;
    Flow (*run)(RunContext&);
};

// The run, in order. Each stage either hands on to the next or stops the run.
constexpr std::array kStages{
    Stage{"start", startRun},
    Stage{"control file", readControl},
    Stage{"setting rules", applySettingRules},
    Stage{"output directory", changeToOutputDirectory},
    Stage{"distinct files", checkDistinctFiles},
    Stage{"output files", openOutputFiles},
    Stage{"report head", writeReportHead},
    Stage{"seed", seedGenerator},
    Stage{"data input", DATA_INPUT},
    // Prediction points, rectangles, radius and cell index come here.
    Stage{"statistics", STATISTICS},
    // Graphics window, variogram fit, model and settings report, and the
    // kriging passes come here.
    Stage{"end", finishRun},
};

}  // namespace

int runEngine(ui::Session& session, const std::vector<std::string>& arguments, const StartClock& clock) {
    RunContext run(session);
    run.arguments = arguments;
    run.startClock = clock;
    for (const Stage& stage : kStages)
        if (stage.run(run) == Flow::Stop) return kStopExitCode;
    return 0;
}

int KRIGING_MAIN(ui::Session& session, const std::vector<std::string>& arguments) {
    return runEngine(session, arguments, readStartClock());
}

}  // namespace kestro::engine
