#pragma once
// What the workbench's procedures need from the rest of the program: the
// dialogs, the main window's data settings, the program directory with the
// calculator pairstat, and the hand-back to the main window.
#include <filesystem>
#include <optional>
#include <string>

namespace kestro::workbench {

// The main window's data settings as its boxes hold them.
struct MainWindowData {
    std::string numcol, colx, coly, colz, valmis;
    bool lognormal = false;
};

class WorkbenchHost {
public:
    virtual ~WorkbenchHost() = default;

    // A message box with OK; a question with Yes and No (true for Yes).
    virtual void message(const std::string& text) = 0;
    virtual bool askYesNo(const std::string& text) = 0;

    virtual MainWindowData mainWindowData() const = 0;
    // The name a file dialog returned last, shared by the program's windows.
    virtual void setPickedFile(const std::string& name) = 0;

    // The folder of the exchange files; made the current directory before
    // they are written and pairstat is started (false when it cannot be).
    virtual std::filesystem::path programFolder() const = 0;
    virtual bool makeProgramFolderCurrent() = 0;
    // Starts pairstat there and waits until it has ended; false when it
    // could not be started (the reason has been shown).
    virtual bool runPairstat() = 0;

    // Writes the workbench's model and settings into the main window.
    virtual void transferToMain() = 0;
    // The save dialog for the fit report, opening on `initialName` with the
    // filter "*.txt" and the extension "txt"; nothing when cancelled.
    virtual std::optional<std::string> reportFileName(const std::string& initialName) = 0;
};

}  // namespace kestro::workbench
