#pragma once
// The whole run of the semivariogram calculator: read "variogen" and the data
// file, write the lag table "variogram" and the fitted models "variofitted"
// in the current directory.
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"

namespace kestro::pairstat {

inline constexpr int kSuccessExitCode = 0;
inline constexpr int kFailureExitCode = 1;

// Returns the exit code. On a failure the window shows why and the run waits
// for Enter (end of input counts as Enter) before it returns. A run that
// succeeds shows a paragraph for each model whose fit stopped at a bound,
// which `boundNotes`, when given, receives too: the window closes as the run
// ends, so the program writes them to standard error as well.
int runPairstat(ui::Session& session, std::vector<std::string>* boundNotes = nullptr);

}  // namespace kestro::pairstat
