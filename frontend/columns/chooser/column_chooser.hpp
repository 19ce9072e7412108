#pragma once
// The column chooser: a data file's first four lines, and the column count
// and the x, y and value columns proposed for it, which the user may
// correct before OK copies them into the main window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kestro::frontend {

struct ColumnScan;
struct ProposedColumns;
class ProgramState;

namespace form_name {
inline constexpr const char* columnChooser = "scan_file";
}  // namespace form_name

// A dialog, so that a screen reader meets it as one.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    explicit ColumnChooser(ProgramState& state);

    // Shows a scan: the file name as given, its lines, the count and the proposal.
    void showScan(const QString& name, const ColumnScan& scan, const ProposedColumns& proposed);

    QLabel* fileNameLabel = nullptr;
    QPlainTextEdit* firstLines = nullptr;
    QLineEdit *columnCountEdit = nullptr, *xColumnEdit = nullptr, *yColumnEdit = nullptr, *dataColumnEdit = nullptr;
    QPushButton* okButton = nullptr;

private:
    void confirmColumns();

    ProgramState& m_state;
};

// Scans a data file, writes its column count into the main window at once
// and shows the chooser; returns before the user confirms. Any window may
// call it.
void scanAndChooseColumns(ProgramState& state, const QString& name);

// Hooks the chooser and the scan into the program.
void registerColumnScan(ProgramState& state);

}  // namespace kestro::frontend
