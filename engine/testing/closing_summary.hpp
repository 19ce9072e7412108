#pragma once
// The summary of failed points that ends a report, and the engine's lines on
// standard error, read back for tests as one line of words: the report wraps
// its text at its own width, so a test looks for a sentence without caring
// where the lines break.
#include <sstream>
#include <string>
#include <string_view>

namespace kestro::engine::testing {

// The disclaimer's last words, after which a report's closing summary starts.
inline constexpr std::string_view kDisclaimerEnd = "check both before using the maps.";

// The words after the disclaimer, single blanks between; empty when the
// report ends with the disclaimer (or has none).
inline std::string closingSummary(const std::string& report) {
    const std::size_t end = report.find(kDisclaimerEnd);
    if (end == std::string::npos) return {};
    std::istringstream words(report.substr(end + kDisclaimerEnd.size()));
    std::string text;
    for (std::string word; words >> word;) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The words of the lines the engine wrote to standard error after "KestroEngine: ".
inline std::string errorWords(const std::string& errors) {
    std::istringstream lines(errors);
    std::string words;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("KestroEngine: ", 0) != 0) continue;
        std::istringstream in(line.substr(14));
        for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

}  // namespace kestro::engine::testing
