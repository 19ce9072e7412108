// Computing the experimental variogram: the request, pairstat, the lag table.
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/exchange/variogen_file.hpp"
#include "frontend/workbench/exchange/variogram_file.hpp"
#include "frontend/workbench/numerics/lag_weights.hpp"
#include "frontend/workbench/session/fit_module.hpp"

namespace kestro::workbench {
namespace {

// The most lags the workbench asks pairstat for.
constexpr double kMostLags = 500.0;
// A class whose pairs' semivariances do not vary still gets a finite weight.
constexpr double kVarianceFloor = 1.0e-10;
// The most bytes of the data file's name that pairstat reads from "variogen".
constexpr std::size_t kLongestDataFileName = 200;

double numberOf(const std::string& text) { return frontend::numberOfText(text); }

// The busy pointer from here until the step ends, whichever way it ends.
class BusyPointer {
public:
    explicit BusyPointer(WorkbenchControls& controls) : m_controls(controls) { m_controls.setBusy(true); }
    ~BusyPointer() { m_controls.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    WorkbenchControls& m_controls;
};

// Removes what an earlier calculation left, so that a run that writes
// nothing cannot show the old table as the new one.
std::string removeEarlierResult(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (!error) return {};
    return "The earlier result " + file.string() + " cannot be deleted (" + error.message() +
           "); delete it or free it, then calculate the variogram again";
}

// A name pairstat would cut short or read across two lines: it would look
// for another file than the one chosen.
std::string unreadableDataFileName(const std::string& name) {
    if (name.find_first_of("\r\n") != std::string::npos) return "Error, Data file holds a line break; remove it";
    if (name.size() > kLongestDataFileName)
        return "Error, Data file is longer than " + std::to_string(kLongestDataFileName) +
               " characters, the most the variogram calculator reads; move or rename it";
    return {};
}

}  // namespace

bool FitModule::calculateVariogram() {
    const std::string dataFile = m_controls.dataFileText();
    m_host.setPickedFile(dataFile);
    if (dataFile.empty()) {
        m_host.message("Select a data file first");
        return false;
    }
    if (const std::string problem = unreadableDataFileName(dataFile); !problem.empty()) {
        m_host.message(problem);
        return false;
    }
    m_shared.maxLagDistance = m_controls.maxDistanceDefined() ? numberOf(m_controls.maxDistanceText()) : 0.0;
    const double lags = numberOf(m_controls.lagCountText());
    const double tolerance = numberOf(m_controls.lagToleranceText());
    if (lags > kMostLags) {
        m_host.message("No. lags should be < 500");
        return false;
    }
    const BusyPointer busy(m_controls);
    const MainWindowData main = m_host.mainWindowData();
    if (!m_host.makeProgramFolderCurrent()) {
        m_host.message("Cannot change to the program folder " + m_host.programFolder().string() +
                       "; check that it exists");
        return false;
    }
    const std::filesystem::path folder = m_host.programFolder();
    for (const char* earlier : {kLagTableFileName, kFittedFileName}) {
        if (const std::string problem = removeEarlierResult(folder / earlier); !problem.empty()) {
            m_host.message(problem);
            return false;
        }
    }
    const VariogramRequest request{dataFile,        numberOf(main.numcol), numberOf(main.colx),
                                   numberOf(main.coly), numberOf(main.colz), numberOf(main.valmis),
                                   m_shared.maxLagDistance, lags,          tolerance};
    if (const auto problem = frontend::writeLineFile(folder / kRequestFileName, variogenLines(request))) {
        m_host.message(*problem);
        return false;
    }
    if (!m_host.runPairstat()) {
        m_host.message("Error executing Pairstat.exe");
        return false;
    }
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(folder / kLagTableFileName, ignored)) {
        m_host.message("Error calculating semivariogram");
        return false;
    }
    const FileRead<LagTableFile> read = readVariogram(folder / kLagTableFileName);
    if (!read.value) {
        m_host.message(read.error);
        return false;
    }

    m_data.extremes = read.value->extremes;
    m_data.fewestPairs = kNoFewestPairs;
    m_data.mostPairs = kNoMostPairs;
    m_shared.weightType = m_controls.weightingPosition();
    const std::vector<LagRecord>& rows = read.value->rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LagTable& table = m_data.table;
        table.h[i] = rows[i].h;
        table.gamma[i] = rows[i].gamma;
        table.sd[i] = rows[i].variance > 0.0 ? rows[i].variance : kVarianceFloor;
        table.pairs[i] = rows[i].pairs;
        if (table.pairs[i] > m_data.mostPairs) m_data.mostPairs = table.pairs[i];
        if (table.pairs[i] < m_data.fewestPairs) m_data.fewestPairs = table.pairs[i];
        // A list with no choice weighs every class alike.
        table.w[i] = lagWeight(m_shared.weightType, table.pairs[i], table.sd[i]).value_or(1.0);
    }
    m_data.rows = static_cast<int>(rows.size());
    m_shared.lagCount = m_data.rows;
    m_data.computed = true;
    loadFitted();
    return true;
}

}  // namespace kestro::workbench
