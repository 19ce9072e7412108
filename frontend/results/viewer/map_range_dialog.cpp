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

QString text(double value) { return QString::fromStdString(bareNumberText(value)); }
double number(const QLineEdit* box) { return numberOfText(box->text().toStdString()); }

}  // namespace

MapRangeDialog::MapRangeDialog(ProgramState& state) : m_state(state) {
    setObjectName(QLatin1String(form_name::mapRangeDialog));
    setWindowTitle(QStringLiteral("Min Max"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connect(c.okButton, &QPushButton::clicked, this, &MapRangeDialog::redrawWithTypedLimits);
}

void MapRangeDialog::buildWindow() {
    auto* grid = new QGridLayout;
    struct Row {
        const char* caption;
        const char* labelName;
        const char* boxName;
        QLabel** label;
        QLineEdit** box;
    };
    const Row rows[] = {
        {"Data min", "datmin", "dat_min", &c.predictionMinimumLabel, &c.predictionMinimumEdit},
        {"Data max", "datmax", "dat_max", &c.predictionMaximumLabel, &c.predictionMaximumEdit},
        {"Var Min", "varmin", "var_min", &c.errorMinimumLabel, &c.errorMinimumEdit},
        {"Var Max", "varmax", "var_max", &c.errorMaximumLabel, &c.errorMaximumEdit},
        {"x min", "xmin", "xmintxt", &c.xMinimumLabel, &c.xMinimumEdit},
        {"x max", "xmax", "xmaxtxt", &c.xMaximumLabel, &c.xMaximumEdit},
        {"y min", "ymin", "ymintxt", &c.yMinimumLabel, &c.yMinimumEdit},
        {"y max", "ymax", "ymaxtxt", &c.yMaximumLabel, &c.yMaximumEdit},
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
    grid->setColumnStretch(2, 1);

    c.blueRedBox = new QCheckBox(QStringLiteral("Blue-Red"), this);
    c.blueRedBox->setObjectName(QStringLiteral("blue"));
    c.blueRedBox->setAccessibleName(QStringLiteral("Blue-Red"));
    c.okButton = new QPushButton(QStringLiteral("OK"), this);
    c.okButton->setObjectName(QStringLiteral("Command1"));
    c.okButton->setAccessibleName(QStringLiteral("OK"));
    c.okButton->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(c.blueRedBox);
    bottom->addStretch();
    bottom->addWidget(c.okButton);
    auto* window = new QVBoxLayout(this);
    window->addLayout(grid);
    window->addLayout(bottom);
}

bool MapRangeDialog::blueRed() const { return c.blueRedBox->isChecked(); }

void MapRangeDialog::showFound(const MapRanges& r) {
    c.predictionMinimumLabel->setText(text(r.prediction.minimum));
    c.predictionMaximumLabel->setText(text(r.prediction.maximum));
    c.errorMinimumLabel->setText(text(r.error.minimum));
    c.errorMaximumLabel->setText(text(r.error.maximum));
    c.xMinimumLabel->setText(text(r.x.minimum));
    c.xMaximumLabel->setText(text(r.x.maximum));
    c.yMinimumLabel->setText(text(r.y.minimum));
    c.yMaximumLabel->setText(text(r.y.maximum));
}

void MapRangeDialog::setDrawingTexts(const DrawingLimits& l) {
    c.predictionMinimumEdit->setText(text(l.dmin));
    c.predictionMaximumEdit->setText(text(l.dmax));
    c.errorMinimumEdit->setText(text(l.vmin));
    c.errorMaximumEdit->setText(text(l.vmax));
    c.xMinimumEdit->setText(text(l.xmin));
    c.xMaximumEdit->setText(text(l.xmax));
    c.yMinimumEdit->setText(text(l.ymin));
    c.yMaximumEdit->setText(text(l.ymax));
}

DrawingLimits MapRangeDialog::typedLimits() const {
    return {number(c.predictionMinimumEdit), number(c.predictionMaximumEdit), number(c.errorMinimumEdit),
            number(c.errorMaximumEdit),      number(c.xMinimumEdit),          number(c.xMaximumEdit),
            number(c.yMinimumEdit),          number(c.yMaximumEdit)};
}

void MapRangeDialog::redrawWithTypedLimits() {
    if (const std::optional<std::string> error = typedLimitsError(typedLimits())) {
        m_state.dialogs().message(this, QString::fromStdString(*error));
        return;
    }
    if (m_state.procedures.drawResultMaps) m_state.procedures.drawResultMaps(QString(), QString(), true);
    hide();
}

}  // namespace kestro::frontend
