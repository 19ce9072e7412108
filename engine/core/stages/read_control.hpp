#pragma once
// Finding the control file (the pointer file, a name on the command line, or
// a name typed in the text window) and reading its group KCF.
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The name of the pointer file the front end writes.
inline constexpr std::string_view kPointerFileName = "kestro.ini";

// The control file's name from run.arguments (the pointer file, a direct
// name, or asked for in the text window), then the group KCF read from it.
Flow readControl(RunContext& run);

// One name read the way the pointer file and the typed name are read: the
// first free-format text value, a slash belonging to the name. No name when
// the text holds no value; `fault` tells why the text could not be read
// (a line too long, a failed read), empty when it could.
struct NameValue {
    std::optional<std::string> name;
    std::string fault;
};
NameValue firstNameValue(std::istream& in);

}  // namespace kestro::engine
