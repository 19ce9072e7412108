#pragma once
// What the hand-back writes into the main window's parameter boxes: the
// model's parameters as the workbench shows them, each only when the
// workbench has set it in this program run, so that opening and closing the
// workbench leaves values typed in the main window alone.
#include <optional>
#include <string>

#include "frontend/workbench/session/workbench_data.hpp"

namespace kestro::workbench {

struct HandBackParameters {
    std::optional<std::string> C0, C1, A1, alfa, C2, A2;
};

// C0, C1 and A1 for every model; alfa (the fourth parameter) for models 5-7;
// C2 and A2 (the fourth and fifth) for models 8 and 9.
HandBackParameters handBackParameters(const WorkbenchData& data, int modelNumber);

}  // namespace kestro::workbench
