#pragma once
// The variogram fitting workbench's window: the data file and lag settings,
// the model and weighting lists, five parameter rows with sliders, the fit
// statistics, and the plot with its cross-hair read-out. Its handlers are a
// few lines each over the procedures of FitModule. Closing it hands the
// model back to the main window; the workbench's data outlive it.
#include <array>
#include <memory>

#include <QPixmap>
#include <QMainWindow>

#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/workbench_controls.hpp"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace kestro::frontend {
class ProgramState;
class ValueLabel;
}

namespace kestro::workbench {

class VariogramWorkbenchHost;
class PairLegend;
class VariogramPlot;

// One parameter row's controls (their objectNames keep the form's control
// array names, "Text1_0" and so on).
struct ParameterRow {
    QLabel* caption = nullptr;        // the parameter's caption
    QLineEdit* valueBox = nullptr;    // value
    QCheckBox* fixedBox = nullptr;    // held fixed in the fit
    QSlider* slider = nullptr;        // 0..1000 across the row's range
    QLineEdit* minimumBox = nullptr;  // slider minimum
    QLineEdit* maximumBox = nullptr;  // slider maximum
    frontend::ValueLabel* statusLabel = nullptr;  // "Fixed", "Max", "Min" or empty after a fit
};

// A main window, so that a screen reader meets it as a frame.
class VariogramWorkbench : public QMainWindow, public WorkbenchControls {
    Q_OBJECT
public:
    VariogramWorkbench(frontend::ProgramState& state, WorkbenchData& workbenchData, QWidget* parent = nullptr);
    ~VariogramWorkbench() override;

    // Offered for other code; no control invokes them.
    void loadVariogramData();
    void recomputeStatistics();
    void saveReport();
    // Writes the model, weighting, lag settings and parameters set by the
    // workbench into the main window, whose rules then run.
    void transferToMainWindow();

    // WorkbenchControls: the procedures behind the window read and write these.
    int modelPosition() const override;
    int weightingPosition() const override;
    std::string dataFileText() const override;
    bool maxDistanceDefined() const override;
    std::string maxDistanceText() const override;
    std::string lagCountText() const override;
    std::string lagToleranceText() const override;
    std::string valueText(int row) const override;
    void setValueText(int row, const std::string& text) override;
    std::string minimumText(int row) const override;
    void setMinimumText(int row, const std::string& text) override;
    std::string maximumText(int row) const override;
    void setMaximumText(int row, const std::string& text) override;
    bool fixedTicked(int row) const override;
    void setSliderPosition(int row, int position) override;
    void setStatusText(int row, const std::string& text) override;
    void setIterationText(const std::string& text) override;
    void setRmseText(const std::string& text) override;
    void setAicText(const std::string& text) override;
    void setWarning(const std::string& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgress(int value) override;
    void setBusy(bool busy) override;
    void showPlot(const PlotScene& scene) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window.
    QWidget* buildDataColumn();
    QGroupBox* buildFittingPanel();
    QWidget* buildPlotArea();
    void connectHandlers();
    void takeMainWindowSettings();
    void setRowCaption(int row, const QString& caption);
    void showRow(int row, bool shown);

    // Event handlers.
    void toggleCrossHair();
    void copyPlot();
    void showPointer(double distance, double semivariance);
    void clearPointer();
    void maxDistanceTicked();
    void minimumEdited(int row);
    void maximumEdited(int row);
    void calculateVariogram();
    void saveFitReport();
    void selectDataColumns();
    void browseDataFile();
    void fitModel();
    void printPlot();
    void sliderMoved(int row, int position);
    void modelChosen();
    void weightingChosen();
    void enableFitting();

    frontend::ProgramState& m_state;
    WorkbenchData& m_data;
    std::unique_ptr<VariogramWorkbenchHost> m_host;
    std::unique_ptr<FitModule> m_fit;
    bool m_loading = false;

    QLabel* m_dataFileLabel = nullptr;
    QLineEdit* m_dataFileEdit = nullptr;
    QPushButton *m_browseDataButton = nullptr, *m_selectDataButton = nullptr;
    QGroupBox* m_calculationGroup = nullptr;
    QLabel *m_lagCountLabel = nullptr, *m_lagToleranceLabel = nullptr;
    QLineEdit *m_lagCountEdit = nullptr, *m_lagToleranceEdit = nullptr, *m_maxDistanceEdit = nullptr;
    QCheckBox* m_maxDistanceBox = nullptr;
    QPushButton* m_calculateVariogramButton = nullptr;
    QGroupBox* m_modelGroup = nullptr;
    QComboBox *m_modelList = nullptr, *m_weightingList = nullptr;
    QLabel* m_weightingLabel = nullptr;
    QGroupBox* m_fittingPanel = nullptr;
    std::array<ParameterRow, kParameterRows> m_rows{};
    QLabel *m_iterationLabel = nullptr, *m_rmseLabel = nullptr, *m_aicLabel = nullptr;
    QLineEdit *m_iterationEdit = nullptr, *m_rmseEdit = nullptr, *m_aicEdit = nullptr;
    QPushButton *m_fitButton = nullptr, *m_saveReportButton = nullptr;
    QToolButton *m_crossHairButton = nullptr, *m_printButton = nullptr, *m_copyButton = nullptr;
    frontend::ValueLabel *m_pointerDistanceLabel = nullptr, *m_pointerSemivarianceLabel = nullptr;
    VariogramPlot* m_variogramPlot = nullptr;
    PairLegend* m_legend = nullptr;
    frontend::ValueLabel *m_fewestPairsLabel = nullptr, *m_mostPairsLabel = nullptr, *m_warningLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    // The cross-hair button's pictures: on (0) and off (1).
    std::array<QPixmap, 2> m_crossHairIcons;
    bool m_crossHair = false;
};

}  // namespace kestro::workbench
