#include "window/variogram_workbench.hpp"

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

#include "forms/program_state.hpp"
#include "rules/settings_check.hpp"
#include "main_window/main_window.hpp"
#include "main_window/list_selection.hpp"
#include "numerics/model_parameters.hpp"
#include "window/variogram_workbench_host.hpp"
#include "window/variogram_plot.hpp"

namespace kestro::workbench {
namespace {

const QStringList kWeightingNames = {QStringLiteral("Unity"), QStringLiteral("No of pairs"),
                                     QStringLiteral("1/st_dev"), QStringLiteral("No_pairs/st_dev")};
// A list with no selection (its text typed over in the main window) gives its first item.
int positionOrFirst(const QComboBox* list) { return std::max(0, frontend::selectedPosition(list)); }

}  // namespace

VariogramWorkbench::VariogramWorkbench(frontend::ProgramState& state, WorkbenchData& workbenchData, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_data(workbenchData) {
    setObjectName(QStringLiteral("FitVar"));
    setWindowTitle(QStringLiteral("Variogram Model"));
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
    Form_Load();
}

VariogramWorkbench::~VariogramWorkbench() = default;

void VariogramWorkbench::connectHandlers() {
    connect(croh, &QToolButton::clicked, this, &VariogramWorkbench::croh_Click);
    connect(copypic, &QToolButton::clicked, this, &VariogramWorkbench::copypic_Click);
    connect(print, &QToolButton::clicked, this, &VariogramWorkbench::print_Click);
    connect(Picture1, &VariogramPlot::pointerMoved, this, &VariogramWorkbench::Picture1_MouseMove);
    connect(Picture1, &VariogramPlot::buttonReleased, this, &VariogramWorkbench::Picture1_MouseUp);
    connect(def_maxdis, &QCheckBox::toggled, this, &VariogramWorkbench::def_maxdis_Click);
    connect(varca, &QPushButton::clicked, this, &VariogramWorkbench::varca_Click);
    connect(save, &QPushButton::clicked, this, &VariogramWorkbench::save_Click);
    connect(select, &QPushButton::clicked, this, &VariogramWorkbench::select_Click);
    connect(browse, &QPushButton::clicked, this, &VariogramWorkbench::browse_Click);
    connect(go, &QPushButton::clicked, this, &VariogramWorkbench::go_Click);
    // A choice from a list by the user; the load step and the procedures
    // call the handlers themselves.
    connect(varmodel, &QComboBox::activated, this, &VariogramWorkbench::varmodel_Click);
    connect(Weighting, &QComboBox::activated, this, &VariogramWorkbench::Weighting_Click);
    for (int row = 0; row < kParameterRows; ++row) {
        const ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
        // Edits by the user; the procedures' own writes run no handler.
        connect(r.Text2, &QLineEdit::textEdited, this, [this, row] { Text2_Change(row); });
        connect(r.Text3, &QLineEdit::textEdited, this, [this, row] { Text3_Change(row); });
        // Dragging, keys and clicks on the track; positions set from code are blocked.
        connect(r.Slider1, &QSlider::valueChanged, this, [this, row](int position) { Slider1_Change(row, position); });
    }
}

void VariogramWorkbench::Form_Load() {
    auto* main = m_state.form<frontend::MainWindow>(frontend::form_name::mainWindow);
    m_loading = true;
    {
        const QSignalBlocker quiet(varmodel);
        for (const char* name : kModelNames) varmodel->addItem(QString::fromLatin1(name));
    }
    varmodel->setCurrentIndex(main != nullptr ? positionOrFirst(main->controls().varmodel) : 0);
    varmodel_Click();
    Picture1->setScene(PlotScene{});
    legend->clear();
    {
        const QSignalBlocker quiet(Weighting);
        Weighting->addItems(kWeightingNames);
    }
    Weighting->setCurrentIndex(main != nullptr ? positionOrFirst(main->controls().Weighting) : 0);
    Weighting_Click();
    if (main != nullptr) lagtol->setText(main->controls().tolag->text());
    // The rows stay as the model's choice laid them out, every parameter the
    // fit works on whole on screen, named as any later choice names them.
    for (ParameterRow& r : m_rows) {
        r.Text1->setAlignment(Qt::AlignRight);
        r.Slider1->setEnabled(false);  // inert until a variogram has been calculated
    }
    go->setEnabled(false);
    save->setEnabled(false);
    warning->clear();
    if (main != nullptr) {
        const frontend::MainWindowControls& c = main->controls();
        datfil_text->setText(c.DatFile->text());
        num_lag->setText(c.lags->text());
        max_dis->setText(c.distance->text());
        def_maxdis->setChecked(c.maxdis->isChecked());
    }
    xlabel->clear();
    ylabel->clear();
    croh->setIcon(Image1[1]);
}

void VariogramWorkbench::varmodel_Click() {
    const int model = varmodel->currentIndex() + 1;
    m_state.shared.model_no = model;
    for (int row = 0; row < kParameterRows; ++row) m_rows[static_cast<std::size_t>(row)].Label3->clear();
    setRowCaption(0, QStringLiteral("C0"));
    setRowCaption(1, QStringLiteral("C1"));
    setRowCaption(2, QStringLiteral("A1"));
    if (model >= kStable && model <= kMatern) {
        setRowCaption(3, model == kMatern ? QStringLiteral("Smooth") : QStringLiteral("Alfa"));
    } else if (model == kDoubleSpherical || model == kDoubleExponential) {
        setRowCaption(3, QStringLiteral("C2"));
        setRowCaption(4, QStringLiteral("A2"));
    }
    const int shownRows = parameter_count(model);
    for (int row = 0; row < kParameterRows; ++row) showRow(row, row < shownRows);
    if (m_loading) {
        m_loading = false;
        return;
    }
    m_fit->load_fitted();
}

void VariogramWorkbench::Weighting_Click() { m_fit->weighting_chosen(Weighting->currentIndex()); }

void VariogramWorkbench::def_maxdis_Click() { max_dis->setEnabled(def_maxdis->isChecked()); }

void VariogramWorkbench::Text2_Change(int row) { m_fit->set_param_min(row); }

void VariogramWorkbench::Text3_Change(int row) { m_fit->set_param_max(row); }

void VariogramWorkbench::Slider1_Change(int row, int position) { m_fit->slider_moved(row, position); }

void VariogramWorkbench::varca_Click() {
    frontend::Dialogs& dialogs = m_state.dialogs();
    if (datfil_text->text().isEmpty()) {
        dialogs.message(this, QStringLiteral("Error, Data file has not been selected"));
        return;
    }
    const MainWindowData main = m_host->mainWindowData();
    // The main window's own check of its columns, with its messages.
    if (const auto problem = frontend::dataColumnProblem(main.numcol, main.colx, main.coly, main.colz)) {
        dialogs.message(this, QString::fromUtf8(problem->data(), static_cast<qsizetype>(problem->size())));
        select_Click();
        return;
    }
    // The fitting controls work on a table, so they wait for one.
    if (m_fit->calc_variogram()) enableFitting();
}

void VariogramWorkbench::enableFitting() {
    for (ParameterRow& r : m_rows) r.Slider1->setEnabled(true);
    go->setEnabled(true);
    save->setEnabled(true);
    Weighting->setEnabled(true);
}

void VariogramWorkbench::save_Click() { m_fit->save_report(); }

void VariogramWorkbench::select_Click() {
    if (datfil_text->text().isEmpty()) return;
    if (m_state.procedures.scan_data_file) m_state.procedures.scan_data_file(datfil_text->text());
}

void VariogramWorkbench::browse_Click() {
    const std::optional<QString> name = m_state.dialogs().openFileName(this, QString(), QString());
    datfil_text->setText(name.value_or(QString()));
    m_state.picked_file = datfil_text->text();
    if (m_state.picked_file.isEmpty()) return;
    if (m_state.procedures.scan_data_file) m_state.procedures.scan_data_file(m_state.picked_file);
}

void VariogramWorkbench::go_Click() { m_fit->fit_variogram(); }

void VariogramWorkbench::load_variogram_data() {
    m_state.picked_file = datfil_text->text();
    if (m_state.picked_file.isEmpty()) {
        m_state.dialogs().message(this, QStringLiteral("Select a data file first"));
        return;
    }
    if (m_fit->read_vario_data(m_state.picked_file.toStdString())) varca->setEnabled(true);
}

void VariogramWorkbench::fitvar_recompute_stats() { m_fit->recompute_stats(); }

void VariogramWorkbench::fitvar_save_report() { m_fit->save_report(); }

void VariogramWorkbench::closeEvent(QCloseEvent* event) {
    transfer_to_main();
    event->accept();
}

}  // namespace kestro::workbench
