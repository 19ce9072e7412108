/*
 * Turns the outcome of an engine run into text for the user. Both message builders pass standard
 * error through engineStopReason; an empty result makes the failure message fall back on how the
 * program ended and makes the summary message empty. Separately, a fileStamp taken before a run
 * and handed to writtenSince afterwards tells whether the report is new.
 */
#include "frontend/run_settings/rules/engine_failure.hpp"

#include <system_error>

#include "frontend/common/text/program_end.hpp"
#include "platform/files/stop_signals.hpp"

namespace kestro::frontend {

namespace {
constexpr std::string_view kEnginePrefix = "KestroEngine: ";
}  // namespace

std::string engineStopReason(std::string_view standardError) {
    std::string reason;
    while (!standardError.empty()) {
        const std::size_t end = standardError.find('\n');
        std::string_view line = standardError.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, kEnginePrefix.size()) == kEnginePrefix) {
            if (!reason.empty()) reason += '\n';
            reason += line.substr(kEnginePrefix.size());
        }
        // The last line may lack a line end. Without this break, npos + 1 would wrap to 0, nothing
        // would be removed and the loop would never end.
        if (end == std::string_view::npos) break;
        standardError.remove_prefix(end + 1);
    }
    return reason;
}

std::string engineFailureMessage(bool signalled, int exitCodeOrSignal, std::string_view standardError,
                                 const std::optional<std::filesystem::path>& report) {
    const std::string reason = engineStopReason(standardError);
    std::string message;
    // The order decides: an outside stop wins over any reason on standard error, and the
    // closed-window text counts only when it is the whole reason.
    if (stoppedFromOutside(signalled, exitCodeOrSignal))
        message = "The kriging run " + programEndText(signalled, exitCodeOrSignal) + ". ";
    else if (reason == files::kClosedWindowStop)
        message = "The kriging run was stopped: its window was closed during the run. ";
    else if (!reason.empty())
        message = "The kriging run failed:\n" + reason + "\n";
    else
        message = "The kriging run failed: the kriging program " + programEndText(signalled, exitCodeOrSignal) + ". ";
    if (report) message += "Its report is " + report->string() + ".";
    while (!message.empty() && (message.back() == ' ' || message.back() == '\n')) message.pop_back();
    return message;
}

std::string engineSummaryMessage(std::string_view standardError, const std::filesystem::path& report) {
    const std::string summary = engineStopReason(standardError);
    if (summary.empty()) return {};
    return "The kriging run finished, but:\n" + summary + "\nIts report is " + report.string() + ".";
}

FileStamp fileStamp(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    // Any failure to read the time, a missing file included, counts as no stamp.
    if (error) return std::nullopt;
    return time;
}

bool writtenSince(const std::filesystem::path& path, const FileStamp& before) {
    const FileStamp now = fileStamp(path);
    // Tests for a different time, not a later one, so a stamp that moved backwards also counts as
    // written.
    return now.has_value() && (!before.has_value() || *now != *before);
}

}  // namespace kestro::frontend
