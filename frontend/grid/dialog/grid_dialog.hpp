#pragma once
// The grid generator dialog: a boundary file, a grid spacing and a grid file
// name, gridfence run on them through "gengrid", and the new grid handed to
// the main window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kestro::frontend {

class ProgramState;

namespace form_name {
inline constexpr const char* gridDialog = "gridder";
}  // namespace form_name

// A dialog, so that a screen reader meets it as one.
class GridDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridDialog(ProgramState& state);

    // Opened by the digitiser, whose saved boundary is already in `boundaryFileEdit`.
    void openFromDigitiser();
    // Opened by the main window for a boundary file; the data file is not used.
    void openGridDialogWithBoundary(const QString& boundaryFile, const QString& dataFile);
    // The boundary file the digitiser saved last; the dialog stays as it is.
    void setBoundaryFile(const QString& name);
    void generateGrid();

    QLineEdit *boundaryFileEdit = nullptr, *spacingEdit = nullptr, *gridFileEdit = nullptr;
    QPushButton *browseGridButton = nullptr, *browseBoundaryButton = nullptr, *okButton = nullptr,
                *cancelButton = nullptr;
    QLabel* statusLabel = nullptr;
    QProgressBar* progressBar = nullptr;

private:
    void buildWindow();
    void openWithSpacing();
    void browseGridFile();
    void browseBoundaryFile();
    void generateAndFinish();
    void showState(std::string_view text);
    bool runGridfence(const QString& spacing, const QString& gridFile, const QString& boundaryFile);
    void handOver(const QString& spacing, const QString& gridFile);

    ProgramState& m_state;
};

// Hooks the dialog and its opening from the main window into the program.
void registerGridder(ProgramState& state);

}  // namespace kestro::frontend
