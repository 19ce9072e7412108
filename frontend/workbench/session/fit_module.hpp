#pragma once
// The procedures behind the workbench window: computing the experimental
// variogram through pairstat and loading its fitted models, taking the
// model from the rows, the sliders and their ranges, the plot, the fit, the
// fit report and the in-process data reader. They work on the workbench's
// data, which outlives the window, and on the values the main window and
// the workbench share, and reach the window only through its controls.
#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/session/workbench_controls.hpp"
#include "frontend/workbench/session/workbench_data.hpp"
#include "frontend/workbench/session/workbench_host.hpp"

namespace kestro::workbench {

class FitModule {
public:
    FitModule(WorkbenchData& data, frontend::SharedValues& shared, WorkbenchControls& controls, WorkbenchHost& host);

    // Writes "variogen", runs pairstat and reads "variogram"; on a good
    // read loads the chosen model's block. True when a lag table was read.
    bool calculateVariogram();
    // Reads the chosen model's block of "variofitted" into the rows, the
    // statistics and the plot. True when a block was loaded.
    bool loadFitted();
    // The model, parameters and fixed flags as the rows show them.
    void readModelChoice();

    // A slider moved by the user to `position` (0..1000).
    void sliderMoved(int row, int position);
    // The row's minimum or maximum box edited: the slider follows the value.
    void setParameterMinimum(int row);
    void setParameterMaximum(int row);
    // The model as the rows show it, evaluated and plotted again.
    void recomputeStatistics();
    void plotVariogram();

    // A `weightingList` choice.
    void weightingChosen(int position);
    // The `fitButton`: a bounded weighted fit of the chosen model.
    void fitVariogram();
    // The `saveReportButton`: hands the model back, then writes the fit report
    // where the user chooses.
    void saveReport();
    // Reads a data file's x, y and value columns into the point store; false
    // when it failed or the user declined.
    bool readVariogramData(const std::string& dataFile);

private:
    void placeSlider(int row, double value, double minimum);
    void showStatistics();
    void writeRowRange(int row);

    WorkbenchData& m_data;
    frontend::SharedValues& m_shared;
    WorkbenchControls& m_controls;
    WorkbenchHost& m_host;
};

}  // namespace kestro::workbench
