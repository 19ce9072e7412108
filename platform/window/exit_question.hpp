#pragma once
// The question a window asks before it closes at the end of a program.
#include <optional>
#include <string>

namespace kestro::window {

inline constexpr const char* closingQuestion = "Exit Window?";

// After a normal end (the program set an opening text and returned 0) the
// question opens with that text and the exit code; after a stop it carries
// the run time's own wording.
std::string exitQuestionText(const std::optional<std::string>& openingText, int exitCode);

// A typed Yes/No answer: a line starting with y or n in either case;
// nothing for any other line.
std::optional<bool> parseYesNo(const std::string& line);

}  // namespace kestro::window
