#pragma once
// The state of one engine run, handed from stage to stage: the settings and
// switches, the values the stages work out from them, the start time, the
// generator, the data set, the open report and kriged output files and the
// window session.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data/data_set.hpp"
#include "engine/core/output/start_clock.hpp"
#include "engine/core/plots/engine_plots.hpp"
#include "engine/core/prediction/prediction_run.hpp"
#include "engine/core/run_state/run_values.hpp"
#include "engine/core/settings/settings.hpp"
#include "platform/files/replacing_stream.hpp"
#include "platform/numeric/random.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::engine {

// What a stage tells the run: go on with the next stage, or end the run now.
enum class Flow { Continue, Stop };

// Exit code of a run that stopped (a stop is never reported as success).
inline constexpr int kStopExitCode = 1;

// Choices of how a run works that leave what it writes as it is; tests turn
// them to check one way against the other.
struct RunOptions {
    // The kriging passes step over the stretches of a regular grid that no
    // datum can reach instead of searching each of their points.
    bool stepOverOutOfReach = true;
    // Each point's results are checked against the rounding of their 32-bit
    // variogram values, and solved from 64-bit values where it could show
    // (KrigingOptions::checkRounding).
    bool checkRounding = true;
};

struct RunContext {
    explicit RunContext(ui::Session& runSession) : session(runSession) {}

    ui::Session& session;
    ui::TextWindow* text = nullptr;  // the main text window, open from the first stage on
    ui::GraphicsWindow* plotWindow = nullptr;  // open when variogram or map plots are on
    EnginePlots plots;                         // what the plots keep between calls

    std::vector<std::string> arguments;  // the command line, without the program's name
    RunOptions options;                  // the defaults but in tests
    // The settings as the control file gave them and the settings stage
    // completed them; every later stage reads them only.
    const Settings& settings() const { return m_settings; }
    // For the settings stage, and for tests that stand in for a control file.
    Settings& writableSettings() { return m_settings; }
    Switches switches;  // from the settings, once
    RunValues values;   // what the later stages work out
    StartClock startClock;
    std::chrono::steady_clock::time_point startInstant;  // for the elapsed time

    std::filesystem::path pointerFile;  // "kestro.ini" when the run was started with it
    std::filesystem::path controlFile;
    std::filesystem::path startDirectory;  // the current directory before the change to OUTDIR

    // REPFIL, written beside its name like the other outputs, each line
    // reaching the file as it is written: a run that completes puts it in
    // place with its other outputs, a stopped run alone, ending with the stop.
    files::ReplacingStream report;
    // OUTFIL, written beside its name and put in place only by a run that
    // completes.
    files::ReplacingStream output;

    numeric::CombinedGenerator generator;
    DataSet data;
    DataStatistics statistics;
    PredictionRun prediction;

    // One line (without its line end) to the text window.
    void windowLine(std::string_view line);
    // Lines each ended by '\n' (a formatted record) to the text window.
    void windowText(std::string_view lines);
    // The same formatted lines to the report and the text window.
    void reportAndWindow(std::string_view lines);

    // A line of the message that stops the run: shown in the text window
    // now, and kept for the end of the report and for the caller.
    void stopLine(std::string_view line);
    // Formatted lines (each ended by '\n') of such a message.
    void stopText(std::string_view lines);
    // A line of the message kept only: the window showed it another way.
    void keepStopLine(std::string_view line) { m_stopMessage.emplace_back(line); }
    // The stop message's lines so far, as the window showed them.
    const std::vector<std::string>& stopMessage() const { return m_stopMessage; }

private:
    Settings m_settings;
    std::vector<std::string> m_stopMessage;
};

// The files of a run that stops: the kriged output and parameter files are
// dropped (the earlier ones stay), and the report, ended by the stop
// message, is put in place. Done before any message box, so nothing half-made
// waits in the folder for the user; done once.
void closeFilesAfterStop(RunContext& run);

// The I/O layer's error report for a file that cannot be read or written:
// shown in the text window and, once the files are closed, in a message box
// (naming any temporary file that could not be removed); the caller then stops.
Flow ioErrorStop(RunContext& run, std::string_view description);

// A stop of our own for a setting or input the engine cannot use: the lines
// in the text window; the caller then stops.
Flow settingStop(RunContext& run, std::string_view message);

// A stop whose message is a message box (title "KESTRO", stop icon, OK).
Flow stopBox(RunContext& run, std::string_view text);

}  // namespace kestro::engine
