#include "engine/core/run_state/run_context.hpp"

#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

void RunContext::windowLine(std::string_view line) {
    if (text != nullptr) text->writeLine(line);
}

void RunContext::windowText(std::string_view lines) {
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        windowLine(lines.substr(0, end));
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

Flow ioErrorStop(RunContext& run, std::string_view description) {
    const std::string message = "I/O error: " + std::string(description);
    run.stopLine(numeric::FreeFormatLine().text(message).str());
    run.session.messageBox(message, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
    return Flow::Stop;
}

Flow settingStop(RunContext& run, std::string_view message) {
    run.stopLine(numeric::FreeFormatLine().text("ERROR - " + std::string(message)).str());
    return Flow::Stop;
}

Flow stopBox(RunContext& run, std::string_view text) {
    // Kept as the message; the box itself is what the window shows.
    run.session.messageBox(text, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
    std::string line(text);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) run.keepStopLine(" " + line);
    return Flow::Stop;
}

}  // namespace kestro::engine
