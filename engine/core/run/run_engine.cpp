/*
 * Runs a table of stages in order over one RunContext, which carries the state from each stage to
 * the next. The loop ends at the first stage that returns Flow::Stop, and memory that runs out
 * inside a stage becomes the same kind of stop. A stopped run closes its files and returns
 * kStopExitCode. A completed run hands back the fit notes and the point summary instead.
 */
#include "engine/core/run/run_engine.hpp"

#include <array>

#include "engine/core/passes/kriging_passes.hpp"
#include "engine/core/run_state/memory_stop.hpp"
#include "engine/core/stages/data_input.hpp"
#include "engine/core/stages/file_checks.hpp"
#include "engine/core/stages/global_variogram.hpp"
#include "engine/core/stages/graphics_window.hpp"
#include "engine/core/stages/kriging_setup.hpp"
#include "engine/core/stages/output_space.hpp"
#include "engine/core/stages/point_summary.hpp"
#include "engine/core/stages/prediction_setup.hpp"
#include "engine/core/stages/read_control.hpp"
#include "engine/core/stages/run_end.hpp"
#include "engine/core/stages/run_files.hpp"
#include "engine/core/stages/run_start.hpp"
#include "engine/core/stages/settings_rules.hpp"
#include "engine/core/stages/statistics.hpp"

namespace kestro::engine {

namespace {

// The name is used in memoryStop's text, as in "the memory ran out in the run's data input stage",
// so it must read well there.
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
    Stage{"output file checks", checkOutputFiles},
    Stage{"output files", openOutputFiles},
    Stage{"report head", writeReportHead},
    Stage{"seed", seedGenerator},
    Stage{"data input", inputData},
    Stage{"prediction points", setUpPredictionPoints},
    Stage{"output space", checkOutputSpace},
    Stage{"statistics", computeStatistics},
    Stage{"graphics window", openGraphicsWindow},
    Stage{"variogram", estimateGlobalVariogram},
    Stage{"kriging settings", reportKrigingSettings},
    Stage{"kriging passes", runKrigingPasses},
    Stage{"end", endRun},
};

// The report describes this run to its end: after a stop it ends with the
// lines the window showed. The outputs being written are dropped, so the
// earlier ones stay as they were.
void endStoppedRun(RunContext& run, std::vector<std::string>* stopMessage) {
    // Closing comes before the copy because it can add a line about temporary files that could not
    // be removed.
    closeFilesAfterStop(run);
    if (stopMessage != nullptr) *stopMessage = run.stopMessage();
}

}  // namespace

int runEngine(ui::Session& session, const std::vector<std::string>& arguments, const StartClock& clock,
              std::vector<std::string>* stopMessage, const RunOptions& options) {
    RunContext run(session);
    // Set before the first stage runs, since stages take their input from the context alone.
    run.arguments = arguments;
    run.options = options;
    run.startClock = clock;
    for (const Stage& stage : kStages) {
        Flow flow = Flow::Continue;
        try {
            // Caught by reference, so memoryStop can still recognise a MemoryShortage behind the
            // bad_alloc. Other exceptions pass through to the caller.
            flow = stage.run(run);
        } catch (const std::bad_alloc& error) {
            flow = memoryStop(run, error, stage.name);
        }
        if (flow == Flow::Stop) {
            // A stop through settingStop has only recorded its line by now; its files are closed
            // here.
            endStoppedRun(run, stopMessage);
            return kStopExitCode;
        }
    }
    // The assignment replaces whatever the caller's vector held, and the summary paragraphs are
    // appended after the notes.
    if (stopMessage != nullptr) {
        *stopMessage = run.values.fitNotes;
        for (std::string& paragraph : pointSummaryParagraphs(run)) stopMessage->push_back(std::move(paragraph));
    }
    return completedRunExitCode(run);
}

int runEngine(ui::Session& session, const std::vector<std::string>& arguments,
              std::vector<std::string>* stopMessage) {
    // The clock is read once, so the date line and the generator's seed come from the same
    // instant.
    return runEngine(session, arguments, readStartClock(), stopMessage);
}

}  // namespace kestro::engine
