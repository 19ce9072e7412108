// The in-process data reader, fed with the main window's columns.
#include <chrono>
#include <random>

#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/session/fit_module.hpp"

namespace kestro::workbench {

// Fills m_data.points through the free function of the same name and returns true only when that
// function's flag is 0. Messages and questions go to the host, warnings and progress to the
// controls.
bool FitModule::readVariogramData(const std::string& dataFile) {
    const MainWindowData main = m_host.mainWindowData();
    const VarioDataColumns columns{frontend::numberOfText(main.numcol), frontend::numberOfText(main.colx),
                                   frontend::numberOfText(main.coly), frontend::numberOfText(main.colz),
                                   main.lognormal};
    // A new sample at every read.
    std::mt19937_64 generator(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    VarioDataCallbacks callbacks;
    callbacks.message = [this](const std::string& text) { m_host.message(text); };
    callbacks.askYesNo = [this](const std::string& text) { return m_host.askYesNo(text); };
    callbacks.warning = [this](const std::string& text) { m_controls.setWarning(text); };
    callbacks.progressMaximum = [this](int maximum) { m_controls.setProgressMaximum(maximum); };
    callbacks.progress = [this](int value) { m_controls.setProgress(value); };
    // Holds references to the local generator and distribution, so the callbacks must not be kept
    // beyond this call. Successive draws continue one sequence.
    callbacks.uniform = [&] { return uniform(generator); };
    m_controls.setBusy(true);
    // The qualifier is needed: inside the class the plain name would find this method instead of
    // the free function.
    const int flag = workbench::readVariogramData(dataFile, columns, m_data.points, callbacks);
    // Cleared before the flag is looked at, so a failed read ends the busy state too.
    m_controls.setBusy(false);
    return flag == 0;
}

}  // namespace kestro::workbench
