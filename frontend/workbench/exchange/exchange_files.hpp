#pragma once
// The files the workbench exchanges with the semivariogram calculator
// pairstat, all in the front end's program directory: the request it writes,
// the lag table and the nine fitted models pairstat writes back.
#include <optional>
#include <string>

namespace kestro::workbench {

inline constexpr const char* kRequestFileName = "variogen";
inline constexpr const char* kLagTableFileName = "variogram";
inline constexpr const char* kFittedFileName = "variofitted";
// The command line that starts the calculator in the current directory.
inline constexpr const char* kPairstatCommand = "pairstat.exe";

// What a reader of one of these files gives: the value, or a message that
// names the file, the line and what was expected there.
template <class Value>
struct FileRead {
    std::optional<Value> value;
    std::string error;
};

}  // namespace kestro::workbench
