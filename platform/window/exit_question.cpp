/*
 * Words the question put at the end of a run and interprets a typed reply, keeping no state
 * between calls.
 */
#include "platform/window/exit_question.hpp"

namespace kestro::window {

std::string exitQuestionText(const std::optional<std::string>& openingText, int exitCode) {
    const std::string code = std::to_string(exitCode);
    if (openingText && exitCode == 0) return *openingText + code + "\n" + closingQuestion;
    return "Program ended with exit code " + code + "\n" + closingQuestion;
}

std::optional<bool> parseYesNo(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    // Only the first character after blanks and tabs counts, so "  Yes" and "yesterday" both mean
    // yes.
    switch (line[first]) {
        case 'y':
        case 'Y':
            return true;
        case 'n':
        case 'N':
            return false;
        default:
            return std::nullopt;
    }
}

}  // namespace kestro::window
