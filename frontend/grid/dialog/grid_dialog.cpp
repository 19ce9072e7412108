/*
 * A window that takes a boundary file, a spacing and a grid file name and starts the grid
 * generation with GO. It is opened either by openFromDigitiser or, with a boundary file, through
 * the procedure that registerGridder puts into the program state. Both ways go through
 * openWithSpacing first, which takes over the main window's spacing and empties the grid file
 * name. The browse buttons only fill in the text boxes.
 */
#include "frontend/grid/dialog/grid_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/boundary/data/boundary_file.hpp"
#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The name boxes show about this many characters.
constexpr int kNameCharacters = 56;

const QString kTxt = QStringLiteral("txt");

// toStdString and fromStdString both use UTF-8, so a name with umlauts comes back unchanged.
QString withTxt(const QString& name) {
    return QString::fromStdString(withDefaultExtension(name.toStdString(), kTxt.toStdString()));
}

}  // namespace

// The program state is held by reference and must outlive the dialog.
GridDialog::GridDialog(ProgramState& programState) : m_state(programState) {
    setObjectName(form_name::gridDialog);
    setWindowTitle(QStringLiteral("Grid Generator"));
    // The buttons are made in here, so this has to come before the connections below.
    buildWindow();
    connect(browseGridButton, &QPushButton::clicked, this, &GridDialog::browseGridFile);
    connect(browseBoundaryButton, &QPushButton::clicked, this, &GridDialog::browseBoundaryFile);
    connect(okButton, &QPushButton::clicked, this, &GridDialog::generateAndFinish);
    // Cancel only hides the window; the dialog and the text in its boxes stay.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::hide);
}

void GridDialog::buildWindow() {
    boundaryFileEdit = textBox("bound_fle", QString(), QStringLiteral("Boundary File"));
    spacingEdit = textBox("Dist", QString(), QStringLiteral("Distance between interpolation"));
    gridFileEdit = textBox("grd_fle", QString(), QStringLiteral("Grid File"));
    boundaryFileEdit->setMinimumWidth(fontMetrics().averageCharWidth() * kNameCharacters);
    browseBoundaryButton = button("Command2", QStringLiteral(">"), QStringLiteral("Open Boundary File ..."));
    browseGridButton = button("Command1", QStringLiteral(">"), QStringLiteral("Save Grid File as ..."));
    for (QPushButton* browse : {browseGridButton, browseBoundaryButton})
        browse->setMaximumWidth(fontMetrics().height() * 2);
    // Both read ">": the names say which file each chooses.
    browseBoundaryButton->setAccessibleName(QStringLiteral("Browse boundary file"));
    browseGridButton->setAccessibleName(QStringLiteral("Browse grid file"));
    // The label and the bar are made without a parent; the layout set on this window makes them
    // its children, so they are deleted with it.
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("state"));
    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->setAccessibleName(QStringLiteral("Grid generation"));
    progressBar->setValue(0);
    // gridfence shows its own progress; the bar only marks a finished run.
    progressBar->setTextVisible(false);
    okButton = button("OKButton", QStringLiteral("GO"), QStringLiteral("Generate grid"));
    cancelButton = button("CancelButton", QStringLiteral("Cancel"), QStringLiteral("Finish"));

    auto* fields = new QGridLayout;
    fields->addWidget(captionFor("Label1_1", QStringLiteral("Boundary File"), boundaryFileEdit), 0, 0);
    fields->addWidget(boundaryFileEdit, 0, 1);
    fields->addWidget(browseBoundaryButton, 0, 2);
    fields->addWidget(captionFor("Label2", QStringLiteral("Distance between interpolation"), spacingEdit), 1, 0);
    fields->addWidget(spacingEdit, 1, 1);
    fields->addWidget(captionFor("Label1_0", QStringLiteral("Grid File"), gridFileEdit), 2, 0);
    fields->addWidget(gridFileEdit, 2, 1);
    fields->addWidget(browseGridButton, 2, 2);
    // Only the middle column takes up extra width: the text boxes grow with the window, the
    // captions and browse buttons don't.
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(statusLabel);
    layout->addWidget(progressBar);
    layout->addLayout(buttons);
}

// The spacing is copied as text at the moment of opening, so a later change in one window doesn't
// reach the other. Without a main window the box keeps what it had.
void GridDialog::openWithSpacing() {
    if (auto* main = m_state.form<MainWindow>(form_name::mainWindow))
        spacingEdit->setText(main->controls().spacingEdit->text());
    // Emptied at each opening, so the grid file of an earlier run isn't carried over as the target
    // of the next.
    gridFileEdit->clear();
}

// Leaves the boundary file box alone: it keeps the name that setBoundaryFile, browsing or typing
// last put there.
void GridDialog::openFromDigitiser() {
    openWithSpacing();
    m_state.showWindow(form_name::gridDialog);
}

void GridDialog::openGridDialogWithBoundary(const QString& boundaryFile, const QString&) {
    openWithSpacing();
    boundaryFileEdit->setText(boundaryFile);
    m_state.showWindow(form_name::gridDialog);
}

void GridDialog::setBoundaryFile(const QString& name) { boundaryFileEdit->setText(name); }

void GridDialog::browseGridFile() {
    const std::optional<QString> name =
        m_state.dialogs().saveFileName(this, QStringLiteral("Save Grid File as ..."), QStringLiteral("grid.txt"),
                                      QStringLiteral("*.txt"));
    // No name means nothing was chosen, and the box keeps its text. The extension is settled
    // before the name goes into the box, so the user sees the name in full.
    if (name) gridFileEdit->setText(withTxt(*name));
}

void GridDialog::browseBoundaryFile() {
    const std::optional<QString> name = m_state.dialogs().openFileName(
        this, QStringLiteral("Open Boundary File ..."), boundaryFileEdit->text(), QStringLiteral("*.txt"));
    // The chosen name goes in as it is: a changed extension would name another file than the one
    // picked.
    if (name) boundaryFileEdit->setText(*name);
}

// generateGrid returns before the caption changes, so "Done" first shows after a run. The button's
// action stays the same: it hides the window.
void GridDialog::generateAndFinish() {
    generateGrid();
    cancelButton->setText(QStringLiteral("Done"));
}

// Adds the window's factory and the procedure by which other windows open it with a boundary file.
// The procedure is stored in the same program state that it refers to, so that reference lasts as
// long as the procedure is kept there.
void registerGridder(ProgramState& programState) {
    programState.registerWindow(form_name::gridDialog, [](ProgramState& s) { return new GridDialog(s); });
    programState.procedures.openGridDialogWithBoundary = [&programState](const QString& boundaryFile,
                                                                         const QString& dataFile) {
        // The dialog is looked up by name at each call and no pointer to it is kept; if there is
        // none, the call does nothing.
        if (auto* dialog = programState.form<GridDialog>(form_name::gridDialog))
            dialog->openGridDialogWithBoundary(boundaryFile, dataFile);
    };
}

}  // namespace kestro::frontend
