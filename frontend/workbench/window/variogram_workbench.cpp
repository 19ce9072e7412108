/*
 * Runs the window in which a variogram is calculated, fitted and handed back to the main window.
 * The controls' signals lead to short handlers here, which pass the numerical work to the fit
 * module; that module works on this window's controls and on the shared values. Opening copies the
 * main window's settings in, a successful calculation enables the fitting controls, and closing
 * transfers the results back. Lists are filled and set from code without running their handlers,
 * so the loading step calls those handlers itself, in a fixed order.
 */
#include "frontend/workbench/window/variogram_workbench.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontend/common/services/value_label.hpp"
#include "frontend/run_settings/main_window/list_selection.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/rules/settings_check.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "frontend/workbench/window/variogram_workbench_host.hpp"

namespace kestro::workbench {
namespace {

// The position in this list is the number given to the fit module, counted from zero, so the order
// must not change.
const QStringList kWeightingNames = {QStringLiteral("Unity"), QStringLiteral("No of pairs"),
                                     QStringLiteral("1/st_dev"), QStringLiteral("No_pairs/st_dev")};
// A list with no selection (its text typed over in the main window) gives its first item.
int positionOrFirst(const QComboBox* list) { return std::max(0, frontend::selectedPosition(list)); }

}  // namespace

// The order matters: the fit module needs the host, the connections need the controls that the
// build steps create, and the settings are taken last because they write into those controls and
// call the fit module.
VariogramWorkbench::VariogramWorkbench(frontend::ProgramState& state, WorkbenchData& workbenchData, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_data(workbenchData) {
    setObjectName(QStringLiteral("FitVar"));
    setWindowTitle(QStringLiteral("Variogram Model"));
    // Closing also deletes the window, so a pointer kept elsewhere is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_host = std::make_unique<VariogramWorkbenchHost>(state, *this);
    m_fit = std::make_unique<FitModule>(workbenchData, state.shared, *this, *m_host);

    auto* central = new QWidget;
    setCentralWidget(central);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(buildDataColumn());
    auto* right = new QVBoxLayout;
    right->addWidget(buildFittingPanel());
    right->addWidget(buildPlotArea(), 1);
    layout->addLayout(right, 1);
    connectHandlers();
    takeMainWindowSettings();
}

// Defined here, where the classes held by the unique pointers are complete and can be deleted.
VariogramWorkbench::~VariogramWorkbench() = default;

void VariogramWorkbench::connectHandlers() {
    connect(m_crossHairButton, &QToolButton::clicked, this, &VariogramWorkbench::toggleCrossHair);
    connect(m_copyButton, &QToolButton::clicked, this, &VariogramWorkbench::copyPlot);
    connect(m_printButton, &QToolButton::clicked, this, &VariogramWorkbench::printPlot);
    connect(m_variogramPlot, &VariogramPlot::pointerMoved, this, &VariogramWorkbench::showPointer);
    connect(m_variogramPlot, &VariogramPlot::buttonReleased, this, &VariogramWorkbench::clearPointer);
    connect(m_maxDistanceBox, &QCheckBox::toggled, this, &VariogramWorkbench::maxDistanceTicked);
    connect(m_calculateVariogramButton, &QPushButton::clicked, this, &VariogramWorkbench::calculateVariogram);
    connect(m_saveReportButton, &QPushButton::clicked, this, &VariogramWorkbench::saveFitReport);
    connect(m_selectDataButton, &QPushButton::clicked, this, &VariogramWorkbench::selectDataColumns);
    connect(m_browseDataButton, &QPushButton::clicked, this, &VariogramWorkbench::browseDataFile);
    connect(m_fitButton, &QPushButton::clicked, this, &VariogramWorkbench::fitModel);
    // A choice from a list by the user; the load step and the procedures
    // call the handlers themselves.
    connect(m_modelList, &QComboBox::activated, this, &VariogramWorkbench::modelChosen);
    connect(m_weightingList, &QComboBox::activated, this, &VariogramWorkbench::weightingChosen);
    for (int row = 0; row < kParameterRows; ++row) {
        // The handlers capture the row number by value, since this reference and the loop variable
        // are gone when a signal arrives.
        const ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
        // Edits by the user; the procedures' own writes run no handler.
        connect(r.minimumBox, &QLineEdit::textEdited, this, [this, row] { minimumEdited(row); });
        connect(r.maximumBox, &QLineEdit::textEdited, this, [this, row] { maximumEdited(row); });
        // Dragging, keys and clicks on the track; positions set from code are blocked.
        connect(r.slider, &QSlider::valueChanged, this, [this, row](int position) { sliderMoved(row, position); });
    }
}

// Copies the main window's settings into the workbench. Without a main window the first model and
// weighting are used and the text boxes are left as they were built.
void VariogramWorkbench::takeMainWindowSettings() {
    auto* main = m_state.form<frontend::MainWindow>(frontend::form_name::mainWindow);
    // Lets the next model choice lay out the rows but keeps it from loading fitted values;
    // modelChosen clears the flag itself.
    m_loading = true;
    {
        // Adding the first item to an empty list selects it, and that change should not be
        // signalled while the list is being filled.
        const QSignalBlocker quiet(m_modelList);
        for (const char* name : kModelNames) m_modelList->addItem(QString::fromLatin1(name));
    }
    m_modelList->setCurrentIndex(main != nullptr ? positionOrFirst(main->controls().modelList) : 0);
    // Setting the index does not send the activated signal, which is sent only for a choice by the
    // user, so the handler is called directly.
    modelChosen();
    m_variogramPlot->setScene(PlotScene{});
    m_legend->clear();
    {
        const QSignalBlocker quiet(m_weightingList);
        m_weightingList->addItems(kWeightingNames);
    }
    m_weightingList->setCurrentIndex(main != nullptr ? positionOrFirst(main->controls().weightingList) : 0);
    weightingChosen();
    if (main != nullptr) m_lagToleranceEdit->setText(main->controls().lagToleranceEdit->text());
    // The rows stay as the model's choice laid them out, every parameter the
    // fit works on whole on screen, named as any later choice names them.
    for (ParameterRow& r : m_rows) {
        r.valueBox->setAlignment(Qt::AlignRight);
        r.slider->setEnabled(false);  // inert until a variogram has been calculated
    }
    m_fitButton->setEnabled(false);
    m_saveReportButton->setEnabled(false);
    m_warningLabel->clear();
    if (main != nullptr) {
        const frontend::MainWindowControls& c = main->controls();
        m_dataFileEdit->setText(c.dataFileEdit->text());
        m_lagCountEdit->setText(c.lagCountEdit->text());
        m_maxDistanceEdit->setText(c.maxDistanceEdit->text());
        // A changed tick sends toggled and so enables the distance box through maxDistanceTicked;
        // an unchanged one sends nothing.
        m_maxDistanceBox->setChecked(c.maxDistanceBox->isChecked());
    }
    m_pointerDistanceLabel->clear();
    m_pointerSemivarianceLabel->clear();
    m_crossHairButton->setIcon(m_crossHairIcons[1]);
}

void VariogramWorkbench::modelChosen() {
    // Model numbers start at one: position 7, Double spherical, is model 8.
    const int model = m_modelList->currentIndex() + 1;
    m_state.shared.modelNumber = model;
    // Clears the flags of all rows, hidden ones too, so that no status from the previous model
    // reappears when a row is shown again.
    for (int row = 0; row < kParameterRows; ++row) m_rows[static_cast<std::size_t>(row)].statusLabel->clear();
    const int shownRows = modelParameterCount(model);
    for (int row = 0; row < shownRows; ++row)
        setRowCaption(row, QString::fromLatin1(parameterCaption(static_cast<std::size_t>(row), model)));
    // A model with three parameters shows rows 0 to 2 and hides rows 3 and 4; Double spherical
    // shows all five.
    for (int row = 0; row < kParameterRows; ++row) showRow(row, row < shownRows);
    // The flag works once: the choice made while loading stops here, and later choices go on to
    // the fit module.
    if (m_loading) {
        m_loading = false;
        return;
    }
    m_fit->loadFitted();
}

// The position is passed on unchanged, unlike the model number, which is one higher than its
// position.
void VariogramWorkbench::weightingChosen() { m_fit->weightingChosen(m_weightingList->currentIndex()); }

void VariogramWorkbench::maxDistanceTicked() { m_maxDistanceEdit->setEnabled(m_maxDistanceBox->isChecked()); }

void VariogramWorkbench::minimumEdited(int row) { m_fit->setParameterMinimum(row); }

void VariogramWorkbench::maximumEdited(int row) { m_fit->setParameterMaximum(row); }

void VariogramWorkbench::sliderMoved(int row, int position) { m_fit->sliderMoved(row, position); }

// Checks the file name first and the columns second, each with a message that ends the attempt,
// and only then calculates.
void VariogramWorkbench::calculateVariogram() {
    frontend::Dialogs& dialogs = m_state.dialogs();
    if (m_dataFileEdit->text().isEmpty()) {
        dialogs.message(this, QStringLiteral("Error, Data file has not been selected"));
        return;
    }
    const MainWindowData main = m_host->mainWindowData();
    // The main window's own check of its columns, with its messages.
    if (const auto problem = frontend::dataColumnProblem(main.numcol, main.colx, main.coly, main.colz)) {
        // The text is passed with its length, so it does not have to end in a zero byte.
        dialogs.message(this, QString::fromUtf8(problem->data(), static_cast<qsizetype>(problem->size())));
        // Offers the column choice straight after the message. The calculation is not resumed
        // afterwards; the user presses the button again.
        selectDataColumns();
        return;
    }
    // The fitting controls work on a table, so they wait for one.
    if (m_fit->calculateVariogram()) enableFitting();
}

// Enables the sliders of hidden rows as well, so a later model with more parameters finds its rows
// ready to use.
void VariogramWorkbench::enableFitting() {
    for (ParameterRow& r : m_rows) r.slider->setEnabled(true);
    m_fitButton->setEnabled(true);
    m_saveReportButton->setEnabled(true);
    m_weightingList->setEnabled(true);
}

void VariogramWorkbench::saveFitReport() { m_fit->saveReport(); }

void VariogramWorkbench::selectDataColumns() {
    if (m_dataFileEdit->text().isEmpty()) return;
    // The column scan is a procedure set from elsewhere; where none is set, the request passes
    // without effect.
    if (m_state.procedures.scanAndChooseColumns) m_state.procedures.scanAndChooseColumns(m_dataFileEdit->text());
}

void VariogramWorkbench::browseDataFile() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QString(), QString());
    // No name from the dialog becomes an empty text: the box and the picked file are both cleared,
    // and nothing is scanned.
    m_dataFileEdit->setText(name.value_or(QString()));
    m_state.pickedFile = m_dataFileEdit->text();
    if (m_state.pickedFile.isEmpty()) return;
    if (m_state.procedures.scanAndChooseColumns) m_state.procedures.scanAndChooseColumns(m_state.pickedFile);
}

void VariogramWorkbench::fitModel() { m_fit->fitVariogram(); }

void VariogramWorkbench::loadVariogramData() {
    m_state.pickedFile = m_dataFileEdit->text();
    if (m_state.pickedFile.isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Select a data file first"));
        return;
    }
    // A failed read leaves the calculate button in the state it had.
    if (m_fit->readVariogramData(m_state.pickedFile.toStdString())) m_calculateVariogramButton->setEnabled(true);
}

void VariogramWorkbench::recomputeStatistics() { m_fit->recomputeStatistics(); }

void VariogramWorkbench::saveReport() { m_fit->saveReport(); }

void VariogramWorkbench::closeEvent(QCloseEvent* event) {
    // The transfer comes first, while the controls still exist. The close is then accepted in each
    // case, and the window is deleted after it.
    transferToMainWindow();
    event->accept();
}

}  // namespace kestro::workbench
