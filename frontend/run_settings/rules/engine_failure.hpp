#pragma once
// What the front end can tell of a failed engine run: the reason the engine
// gave on standard error, and whether the report at the expected place was
// written by this run or left by an earlier one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::frontend {

// The engine's stop message (or, after a run that completed, its summary of
// the points that failed or had a negative variance): the lines it wrote to
// standard error after "KestroEngine: ", in order, joined by line ends;
// other lines (the platform's own warnings) are left out. Empty when there
// are none.
std::string engineStopReason(std::string_view standardError);

// The message after an engine run that did not succeed: a run stopped from
// outside (by a stop signal, or by closing its window) says so, one that
// stopped on an error quotes the engine's reason, any other says how the
// program ended; then the report's name when this run wrote it.
std::string engineFailureMessage(bool signalled, int exitCodeOrSignal, std::string_view standardError,
                                 const std::optional<std::filesystem::path>& report);

// The message after an engine run that completed but wrote a summary of
// points that failed or had a negative variance on standard error, with the
// report's name; empty when it wrote none.
std::string engineSummaryMessage(std::string_view standardError, const std::filesystem::path& report);

// When a file was last written, or nothing while there is none.
using FileStamp = std::optional<std::filesystem::file_time_type>;
FileStamp fileStamp(const std::filesystem::path& path);

// The file exists and was written since `before` was taken.
bool writtenSince(const std::filesystem::path& path, const FileStamp& before);

}  // namespace kestro::frontend
