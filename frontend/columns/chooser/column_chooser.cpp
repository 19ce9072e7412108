/*
 * Lets the user confirm which columns of a data file hold x, y and the data. scanAndChooseColumns
 * scans the file, proposes columns and fills a ColumnChooser with them; a failed scan ends in a
 * message and no chooser. OK checks the numbers and copies them, with the file name, into the main
 * window's boxes, which are both the source of the proposal and the place where the choice ends
 * up. registerColumnScan has to run first, as it supplies the window and the procedure that others
 * call.
 */
#include "frontend/columns/chooser/column_chooser.hpp"

#include <algorithm>

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/columns/count/column_count.hpp"
#include "frontend/common/text/number_text.hpp"
#include "frontend/run_settings/main_window/control_factory.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The preview shows whole lines of this many characters before it scrolls.
constexpr int kPreviewColumns = 60;
constexpr int kPreviewLines = 4;

QString bare(double value) { return QString::fromStdString(bareNumberText(value)); }
// Goes through numberOfText, so the checks see a box's content as a double and not as the text
// typed.
double numberIn(const QLineEdit* box) { return numberOfText(box->text().toStdString()); }

QPlainTextEdit* previewBox() {
    auto* preview = new QPlainTextEdit;
    preview->setObjectName(QStringLiteral("Picture1"));
    preview->setAccessibleName(QStringLiteral("File Preview:"));
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The system's fixed font at the size of the window's own text.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(std::max(fixed.pointSizeF(), preview->font().pointSizeF()));
    preview->setFont(fixed);
    const QFontMetrics metrics(preview->font());
    preview->setMinimumWidth(metrics.horizontalAdvance(QString(kPreviewColumns, QLatin1Char('0'))));
    preview->setFixedHeight(metrics.lineSpacing() * (kPreviewLines + 1) + 2 * preview->frameWidth() +
                            metrics.height());
    return preview;
}

}  // namespace

ColumnChooser::ColumnChooser(ProgramState& state) : m_state(state) {
    setObjectName(form_name::columnChooser);
    setWindowTitle(QStringLiteral("Data file"));
    // Closing also destroys the window, so pointers to it must not be kept after that.
    setAttribute(Qt::WA_DeleteOnClose);

    firstLines = previewBox();
    fileNameLabel = new QLabel(QStringLiteral("file"));
    fileNameLabel->setObjectName(QStringLiteral("Label2"));
    fileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileNameLabel->setWordWrap(true);
    columnCountEdit = textBox("numcol", QStringLiteral("3"), QStringLiteral("No. columns"));
    xColumnEdit = textBox("colx", QStringLiteral("1"), QStringLiteral("X Column"));
    yColumnEdit = textBox("coly", QStringLiteral("2"), QStringLiteral("Y Column"));
    dataColumnEdit = textBox("colz", QStringLiteral("3"), QStringLiteral("Data Column"));
    okButton = button("OKButton", QStringLiteral("OK"));

    auto* columns = new QGridLayout;
    // Each entry has the caption's object name, its text and the box it belongs to. The loop puts
    // captions in row 0 and boxes in row 1, one column each.
    const std::pair<const char*, std::pair<const char*, QLineEdit*>> boxes[] = {
        {"Label14", {"No. columns", columnCountEdit}},
        {"Label21", {"X   Column", xColumnEdit}},
        {"Label33", {"Y   Column", yColumnEdit}},
        {"Label34", {"Data  Column", dataColumnEdit}},
    };
    int column = 0;
    for (const auto& [name, labelled] : boxes) {
        columns->addWidget(captionFor(name, QString::fromLatin1(labelled.first), labelled.second), 0, column);
        columns->addWidget(labelled.second, 1, column);
        ++column;
    }
    // The loop leaves column one past the last box, so the button stands to the right of the boxes
    // in their row.
    columns->addWidget(okButton, 1, column);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionFor("Label1", QStringLiteral("File Preview:"), firstLines));
    layout->addWidget(fileNameLabel);
    layout->addWidget(firstLines);
    layout->addLayout(columns);

    connect(okButton, &QPushButton::clicked, this, &ColumnChooser::confirmColumns);
}

void ColumnChooser::showScan(const QString& name, const ColumnScan& scan, const ProposedColumns& proposed) {
    // confirmColumns reads the file name back from this label, so it must hold the full name
    // unchanged.
    fileNameLabel->setText(name);
    QStringList lines;
    for (const std::string& line : scan.lines) lines << QString::fromStdString(line);
    firstLines->setPlainText(lines.join(QLatin1Char('\n')));
    columnCountEdit->setText(QString::number(scan.columns));
    xColumnEdit->setText(bare(proposed.x));
    yColumnEdit->setText(bare(proposed.y));
    dataColumnEdit->setText(bare(proposed.z));
}

// Takes over the choice or, if a number is not acceptable, reports it and leaves the window open
// for correction with the main window untouched.
void ColumnChooser::confirmColumns() {
    const double count = numberIn(columnCountEdit);
    if (const auto error =
            chosenColumnsError(count, numberIn(xColumnEdit), numberIn(yColumnEdit), numberIn(dataColumnEdit))) {
        // The length is passed along with the pointer, so the text need not end in a null
        // character.
        m_state.dialogs().message(this, QString::fromUtf8(error->data(), static_cast<qsizetype>(error->size())));
        return;
    }
    // Without a main window nothing is copied, but the chooser still closes. The boxes are copied
    // as text, just as they were typed.
    if (auto* main = m_state.form<MainWindow>(form_name::mainWindow)) {
        MainWindowControls& c = main->controls();
        c.dataFileEdit->setText(fileNameLabel->text());
        c.columnCountEdit->setText(columnCountEdit->text());
        c.xColumnEdit->setText(xColumnEdit->text());
        c.yColumnEdit->setText(yColumnEdit->text());
        c.dataColumnEdit->setText(dataColumnEdit->text());
    }
    // Only a warning: the columns have already been handed over. It comes before close() because
    // this window is the message's parent.
    if (count > kMaximumEngineColumns)
        m_state.dialogs().message(this, QString::fromUtf8(scan_text::tooManyForEngine.data()));
    close();
}

void scanAndChooseColumns(ProgramState& state, const QString& name) {
    const ColumnScan scan = scanDataFile(name.toStdString());
    Dialogs& dialogs = state.dialogs();
    auto* main = state.form<MainWindow>(form_name::mainWindow);
    if (scan.status != ScanStatus::Ok) {
        dialogs.message(main, QString::fromStdString(scanFailureMessage(scan, name.toStdString())));
        return;
    }
    // Used as it stands only when there is no main window: x in column 1, y in 2 and the data in
    // the last, so a file of 7 columns gives 1, 2 and 7.
    ProposedColumns proposed{1, 2, static_cast<double>(scan.columns)};
    if (main != nullptr) {
        MainWindowControls& c = main->controls();
        // Written at once, so the new count stays in the main window even if the chooser is closed
        // without OK.
        c.columnCountEdit->setText(QString::number(scan.columns));
        proposed =
            proposeColumns(scan.columns, numberIn(c.xColumnEdit), numberIn(c.yColumnEdit), numberIn(c.dataColumnEdit));
    }
    auto* chooser = state.form<ColumnChooser>(form_name::columnChooser);
    // Filled before it is shown, so the default texts from the constructor do not appear first.
    chooser->showScan(name, scan, proposed);
    state.showWindow(form_name::columnChooser);
    // The chooser is already open and stays usable; this message does not stop the choice.
    if (scan.columns > kMaximumScannedColumns)
        dialogs.message(chooser, QString::fromUtf8(scan_text::tooManyColumns.data()));
}

void registerColumnScan(ProgramState& state) {
    state.registerWindow(form_name::columnChooser, [](ProgramState& s) { return new ColumnChooser(s); });
    // The procedure is stored in the same state it refers to, so the reference is meant for use
    // through that object and not through a copy.
    state.procedures.scanAndChooseColumns = [&state](const QString& name) { scanAndChooseColumns(state, name); };
}

}  // namespace kestro::frontend
