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
        {"Data min", "datmin", "dat_min", &c.datmin, &c.dat_min}, {"Data max", "datmax", "dat_max", &c.datmax, &c.dat_max},
        {"Var Min", "varmin", "var_min", &c.varmin, &c.var_min},  {"Var Max", "varmax", "var_max", &c.varmax, &c.var_max},
        {"x min", "xmin", "xmintxt", &c.xmin, &c.xmintxt},         {"x max", "xmax", "xmaxtxt", &c.xmax, &c.xmaxtxt},
        {"y min", "ymin", "ymintxt", &c.ymin, &c.ymintxt},         {"y max", "ymax", "ymaxtxt", &c.ymax, &c.ymaxtxt},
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

    c.blue = new QCheckBox(QStringLiteral("Blue-Red"), this);
    c.blue->setObjectName(QStringLiteral("blue"));
    c.blue->setAccessibleName(QStringLiteral("Blue-Red"));
    c.okButton = new QPushButton(QStringLiteral("OK"), this);
    c.okButton->setObjectName(QStringLiteral("Command1"));
    c.okButton->setAccessibleName(QStringLiteral("OK"));
    c.okButton->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(c.blue);
    bottom->addStretch();
    bottom->addWidget(c.okButton);
    auto* window = new QVBoxLayout(this);
    window->addLayout(grid);
    window->addLayout(bottom);
}

bool MapRangeDialog::blueRed() const { return c.blue->isChecked(); }

void MapRangeDialog::showFound(const MapRanges& r) {
    c.datmin->setText(text(r.prediction.minimum));
    c.datmax->setText(text(r.prediction.maximum));
    c.varmin->setText(text(r.error.minimum));
    c.varmax->setText(text(r.error.maximum));
    c.xmin->setText(text(r.x.minimum));
    c.xmax->setText(text(r.x.maximum));
    c.ymin->setText(text(r.y.minimum));
    c.ymax->setText(text(r.y.maximum));
}

void MapRangeDialog::setDrawingTexts(const DrawingLimits& l) {
    c.dat_min->setText(text(l.dmin));
    c.dat_max->setText(text(l.dmax));
    c.var_min->setText(text(l.vmin));
    c.var_max->setText(text(l.vmax));
    c.xmintxt->setText(text(l.xmin));
    c.xmaxtxt->setText(text(l.xmax));
    c.ymintxt->setText(text(l.ymin));
    c.ymaxtxt->setText(text(l.ymax));
}

DrawingLimits MapRangeDialog::typedLimits() const {
    return {number(c.dat_min), number(c.dat_max), number(c.var_min), number(c.var_max),
            number(c.xmintxt), number(c.xmaxtxt), number(c.ymintxt), number(c.ymaxtxt)};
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
