/*
 * Sends text to the window and the report, and brings a run to a stop. Stop lines collect in the
 * context, so that the window, the report and the caller can be given the same message. Closing
 * after a stop first drops the unfinished outputs, then ends the report with the collected lines
 * and puts it in place.
 */
#include "engine/core/run_state/run_context.hpp"

#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

void RunContext::windowLine(std::string_view line) {
    // Without a text window the line is simply not shown.
    if (text != nullptr) text->writeLine(line);
}

void RunContext::windowText(std::string_view lines) {
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        windowLine(lines.substr(0, end));
        // Needed for a last line without a newline: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end. "a\n\nb\n" gives "a", an empty line and "b", with no
        // further line after the final newline.
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
}

void RunContext::reportAndWindow(std::string_view lines) {
    report << lines;
    windowText(lines);
}

void RunContext::stopLine(std::string_view line) {
    windowLine(line);
    // Stored as a copy, since the view may not outlive the call.
    m_stopMessage.emplace_back(line);
}

void RunContext::stopText(std::string_view lines) {
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        stopLine(lines.substr(0, end));
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
}

namespace {

// Drops the outputs still being written; the temporary files that could not
// be removed.
std::vector<std::filesystem::path> dropOutputs(RunContext& run) {
    // The report is left out because it is kept and ends with the stop message.
    return files::discardAll({&run.output, &run.prediction.parameters});
}

void putReportInPlace(RunContext& run) {
    // A run stopped before its report was opened has nothing to put in place.
    if (!run.report.isOpen()) return;
    for (const std::string& line : run.stopMessage()) run.report << line << '\n';
    if (run.report.commit() || run.report.leftover().empty()) return;
    // Only the caller can be told now.
    run.keepStopLine(" " + files::leftoverText({run.report.leftover()}));
}

}  // namespace

void closeFilesAfterStop(RunContext& run) {
    // Outputs are dropped first, so that a line about leftover files is among the stop lines when
    // the report is finished.
    const std::string leftovers = files::leftoverText(dropOutputs(run));
    if (!leftovers.empty()) run.stopLine(numeric::FreeFormatLine().text(leftovers).str());
    putReportInPlace(run);
}

Flow ioErrorStop(RunContext& run, std::string_view description) {
    std::string message = "I/O error: " + std::string(description);
    const std::string leftovers = files::leftoverText(dropOutputs(run));
    // Leftovers join the message itself, so the window, the report and the box all name them.
    if (!leftovers.empty()) message += "; " + leftovers;
    run.stopLine(numeric::FreeFormatLine().text(message).str());
    putReportInPlace(run);
    run.session.messageBox(message, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
    return Flow::Stop;
}

Flow settingStop(RunContext& run, std::string_view message) {
    // Only records the line and leaves the files open; runEngine closes them when it sees the
    // stop.
    run.stopLine(numeric::FreeFormatLine().text("ERROR - " + std::string(message)).str());
    return Flow::Stop;
}

Flow stopBox(RunContext& run, std::string_view text) {
    // Kept as the message; the box itself is what the window shows.
    std::string line(text);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing blanks are cut, and a text of blanks alone leaves no line.
    if (!line.empty()) run.keepStopLine(" " + line);
    closeFilesAfterStop(run);
    run.session.messageBox(text, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
    return Flow::Stop;
}

}  // namespace kestro::engine
