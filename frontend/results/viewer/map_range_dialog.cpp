/*
 * Shows the ranges found in the results beside editable drawing limits, and redraws the maps on
 * OK. showFound fills the labels and setDrawingTexts the edit boxes, neither touching the other's
 * column. The boxes themselves hold the limits: typedLimits parses their text each time it is
 * called, so nothing has to be kept in step with them. OK checks the parsed limits first and asks
 * for a redraw only when they pass.
 */
#include "frontend/results/viewer/map_range_dialog.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/common/text/number_text.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// Used for both columns, so a found value and a drawing limit of the same size read alike.
QString text(double value) { return QString::fromStdString(bareNumberText(value)); }
double number(const QLineEdit* box) { return numberOfText(box->text().toStdString()); }

}  // namespace

// The window deletes itself when it is closed, so a pointer kept elsewhere does not outlive a
// close. The connection has to follow buildWindow, which creates the OK button.
MapRangeDialog::MapRangeDialog(ProgramState& state) : m_state(state) {
    setObjectName(QLatin1String(form_name::mapRangeDialog));
    setWindowTitle(QStringLiteral("Min Max"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connect(m_controls.okButton, &QPushButton::clicked, this, &MapRangeDialog::redrawWithTypedLimits);
}

void MapRangeDialog::buildWindow() {
    auto* grid = new QGridLayout;
    // label and box point to the members of m_controls, so that the loop below can store each new
    // widget where the other methods look for it.
    struct Row {
        const char* caption;
        const char* labelName;
        const char* boxName;
        QLabel** label;
        QLineEdit** box;
    };
    // The order here is the order on screen. The object names are separate from the captions, so a
    // caption can change without breaking a lookup by name.
    const Row rows[] = {
        {"Data min", "datmin", "dat_min", &m_controls.predictionMinimumLabel, &m_controls.predictionMinimumEdit},
        {"Data max", "datmax", "dat_max", &m_controls.predictionMaximumLabel, &m_controls.predictionMaximumEdit},
        {"Var Min", "varmin", "var_min", &m_controls.errorMinimumLabel, &m_controls.errorMinimumEdit},
        {"Var Max", "varmax", "var_max", &m_controls.errorMaximumLabel, &m_controls.errorMaximumEdit},
        {"x min", "xmin", "xmintxt", &m_controls.xMinimumLabel, &m_controls.xMinimumEdit},
        {"x max", "xmax", "xmaxtxt", &m_controls.xMaximumLabel, &m_controls.xMaximumEdit},
        {"y min", "ymin", "ymintxt", &m_controls.yMinimumLabel, &m_controls.yMinimumEdit},
        {"y max", "ymax", "ymaxtxt", &m_controls.yMaximumLabel, &m_controls.yMaximumEdit},
    };
    int line = 0;
    for (const Row& row : rows) {
        auto* caption = new QLabel(QString::fromLatin1(row.caption), this);
        *row.label = new QLabel(this);
        (*row.label)->setObjectName(QLatin1String(row.labelName));
        (*row.label)->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000000")));
        (*row.label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        *row.box = new QLineEdit(this);
        (*row.box)->setObjectName(QLatin1String(row.boxName));
        (*row.box)->setAccessibleName(QString::fromLatin1(row.caption));
        caption->setBuddy(*row.box);
        grid->addWidget(caption, line, 0);
        grid->addWidget(*row.label, line, 1);
        grid->addWidget(*row.box, line, 2);
        ++line;
    }
    // Only the edit boxes take up extra width; captions and found values keep the width they need.
    grid->setColumnStretch(2, 1);

    m_controls.blueRedBox = new QCheckBox(QStringLiteral("Blue-Red"), this);
    m_controls.blueRedBox->setObjectName(QStringLiteral("blue"));
    m_controls.blueRedBox->setAccessibleName(QStringLiteral("Blue-Red"));
    m_controls.okButton = new QPushButton(QStringLiteral("OK"), this);
    m_controls.okButton->setObjectName(QStringLiteral("Command1"));
    m_controls.okButton->setAccessibleName(QStringLiteral("OK"));
    m_controls.okButton->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_controls.blueRedBox);
    bottom->addStretch();
    bottom->addWidget(m_controls.okButton);
    // Passing this installs the layout on the window, which then owns the two layouts added to it.
    auto* window = new QVBoxLayout(this);
    window->addLayout(grid);
    window->addLayout(bottom);
}

bool MapRangeDialog::blueRed() const { return m_controls.blueRedBox->isChecked(); }

// Leaves the edit boxes alone, so limits already typed survive a new set of found ranges.
void MapRangeDialog::showFound(const MapRanges& r) {
    m_controls.predictionMinimumLabel->setText(text(r.prediction.minimum));
    m_controls.predictionMaximumLabel->setText(text(r.prediction.maximum));
    m_controls.errorMinimumLabel->setText(text(r.error.minimum));
    m_controls.errorMaximumLabel->setText(text(r.error.maximum));
    m_controls.xMinimumLabel->setText(text(r.x.minimum));
    m_controls.xMaximumLabel->setText(text(r.x.maximum));
    m_controls.yMinimumLabel->setText(text(r.y.minimum));
    m_controls.yMaximumLabel->setText(text(r.y.maximum));
}

// Replaces whatever was typed. A later typedLimits reads these texts back, so it returns each
// limit as written by bareNumberText, not the double passed in here.
void MapRangeDialog::setDrawingTexts(const DrawingLimits& l) {
    m_controls.predictionMinimumEdit->setText(text(l.dmin));
    m_controls.predictionMaximumEdit->setText(text(l.dmax));
    m_controls.errorMinimumEdit->setText(text(l.vmin));
    m_controls.errorMaximumEdit->setText(text(l.vmax));
    m_controls.xMinimumEdit->setText(text(l.xmin));
    m_controls.xMaximumEdit->setText(text(l.xmax));
    m_controls.yMinimumEdit->setText(text(l.ymin));
    m_controls.yMaximumEdit->setText(text(l.ymax));
}

// The braces match values to fields by position, so this order has to follow the order of the
// fields in DrawingLimits; a swapped pair of numbers would still compile.
DrawingLimits MapRangeDialog::typedLimits() const {
    return {number(m_controls.predictionMinimumEdit), number(m_controls.predictionMaximumEdit),
            number(m_controls.errorMinimumEdit),      number(m_controls.errorMaximumEdit),
            number(m_controls.xMinimumEdit),          number(m_controls.xMaximumEdit),
            number(m_controls.yMinimumEdit),          number(m_controls.yMaximumEdit)};
}

void MapRangeDialog::redrawWithTypedLimits() {
    // On an error the window stays open with the typed texts unchanged, so the user can correct
    // them, and the maps are not redrawn.
    if (const std::optional<std::string> error = typedLimitsError(typedLimits())) {
        m_state.dialogs().message(this, QString::fromStdString(*error));
        return;
    }
    // The procedure may be unset, in which case OK only hides the window. The call passes neither
    // the limits nor the Blue-Red choice, which stay in this window's controls.
    if (m_state.procedures.drawResultMaps) m_state.procedures.drawResultMaps(QString(), QString(), true);
    // Hiding is not closing, so the window is not deleted here and its typed texts are still there
    // when it is shown again.
    hide();
}

}  // namespace kestro::frontend
