#pragma once
// The workbench's procedures' way into the rest of the program: the
// program's dialogs, the main window's data boxes, the program directory and
// pairstat, the hand-back, and the fit report's save dialog.
#include "frontend/workbench/session/workbench_host.hpp"

class QWidget;

namespace kestro::frontend {
class ProgramState;
}

namespace kestro::workbench {

class VariogramWorkbench;

class VariogramWorkbenchHost final : public WorkbenchHost {
public:
    VariogramWorkbenchHost(frontend::ProgramState& state, VariogramWorkbench& window);

    void message(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    MainWindowData mainWindowData() const override;
    void setPickedFile(const std::string& name) override;
    std::filesystem::path programFolder() const override;
    bool makeProgramFolderCurrent() override;
    bool runPairstat() override;
    void transferToMain() override;
    std::optional<std::string> reportFileName(const std::string& initialName) override;

private:
    frontend::ProgramState& m_state;
    VariogramWorkbench& m_window;
};

}  // namespace kestro::workbench
