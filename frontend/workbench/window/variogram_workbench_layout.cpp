// Building the workbench window: left the data file, the lag settings and
// the lists; right the parameter rows and statistics above the plot.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "session/slider_arithmetic.hpp"
#include "window/variogram_workbench.hpp"
#include "window/variogram_plot.hpp"

namespace kestro::workbench {
namespace {

// Box widths in characters, so the window reads at any font size.
constexpr int kNumberBoxCharacters = 9;
constexpr int kStatisticsBoxCharacters = 8;
constexpr int kStatusCharacters = 5;

template <class Control>
Control* named(Control* control, const QString& objectName, const QString& accessibleName) {
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

// A box as wide as `characters` digits and a margin; it neither grows nor
// shrinks, so the sliders and the plot take the room.
QLineEdit* numberBox(const QString& objectName, const QString& accessibleName, int characters,
                     Qt::Alignment alignment) {
    auto* box = named(new QLineEdit, objectName, accessibleName);
    box->setAlignment(alignment);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (characters + 2));
    return box;
}

// The cross-hair button's two pictures: a cross on a highlighted ground when
// the mode is on, a plain cross when it is off.
QPixmap crossHairPicture(bool on, int size) {
    QPixmap picture(size, size);
    picture.fill(on ? QColor(255, 230, 120) : QColor(Qt::transparent));
    QPainter painter(&picture);
    painter.setPen(QPen(on ? Qt::black : Qt::darkGray, std::max(1, size / 12)));
    painter.drawLine(size / 2, 2, size / 2, size - 3);
    painter.drawLine(2, size / 2, size - 3, size / 2);
    painter.drawEllipse(QPoint(size / 2, size / 2), size / 5, size / 5);
    return picture;
}

}  // namespace

QWidget* VariogramWorkbench::buildDataColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    Label10 = named(new QLabel(QStringLiteral("Data File")), QStringLiteral("Label10"), QStringLiteral("Data File"));
    datfil_text = named(new QLineEdit, QStringLiteral("datfil_text"), QStringLiteral("Data File"));
    Label10->setBuddy(datfil_text);
    browse = named(new QPushButton(QStringLiteral("..")), QStringLiteral("browse"), QStringLiteral("Select file"));
    browse->setToolTip(QStringLiteral("Select file"));
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    select = named(new QPushButton(QStringLiteral("Select Data")), QStringLiteral("select"),
                   QStringLiteral("Select Data"));
    select->setToolTip(QStringLiteral("Select data column"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(datfil_text, 1);
    fileRow->addWidget(browse);
    layout->addWidget(Label10);
    layout->addLayout(fileRow);
    layout->addWidget(select);

    Frame3 = named(new QGroupBox(QStringLiteral("Variogram Calculation")), QStringLiteral("Frame3"),
                   QStringLiteral("Variogram Calculation"));
    auto* lagGrid = new QGridLayout(Frame3);
    Label3_lags = named(new QLabel(QStringLiteral("No. lags")), QStringLiteral("Label3_5"), QStringLiteral("No. lags"));
    num_lag = numberBox(QStringLiteral("num_lag"), QStringLiteral("No. lags"), kNumberBoxCharacters, Qt::AlignCenter);
    num_lag->setText(QStringLiteral("30"));
    Label8 = named(new QLabel(QStringLiteral("Lag tolerance (% of lags)")), QStringLiteral("Label8"),
                   QStringLiteral("Lag tolerance (% of lags)"));
    lagtol = numberBox(QStringLiteral("lagtol"), QStringLiteral("Lag tolerance (% of lags)"), kNumberBoxCharacters,
                       Qt::AlignCenter);
    lagtol->setText(QStringLiteral("0"));
    def_maxdis = named(new QCheckBox(QStringLiteral("Define max distance")), QStringLiteral("def_maxdis"),
                       QStringLiteral("Define max distance"));
    max_dis = numberBox(QStringLiteral("max_dis"), QStringLiteral("Max distance"), kNumberBoxCharacters,
                        Qt::AlignCenter);
    max_dis->setText(QStringLiteral("100"));
    max_dis->setEnabled(false);
    varca = named(new QPushButton(QStringLiteral("Calculate Variogram")), QStringLiteral("varca"),
                  QStringLiteral("Calculate Variogram"));
    varca->setToolTip(QStringLiteral("Update variogram"));
    Label3_lags->setBuddy(num_lag);
    Label8->setBuddy(lagtol);
    Label8->setWordWrap(true);
    lagGrid->addWidget(Label3_lags, 0, 0);
    lagGrid->addWidget(num_lag, 0, 1);
    lagGrid->addWidget(Label8, 1, 0);
    lagGrid->addWidget(lagtol, 1, 1);
    lagGrid->addWidget(def_maxdis, 2, 0);
    lagGrid->addWidget(max_dis, 2, 1);
    lagGrid->addWidget(varca, 3, 0, 1, 2);
    layout->addWidget(Frame3);

    Frame1 = named(new QGroupBox(QStringLiteral("Model")), QStringLiteral("Frame1"), QStringLiteral("Model"));
    auto* modelLayout = new QVBoxLayout(Frame1);
    varmodel = named(new QComboBox, QStringLiteral("varmodel"), QStringLiteral("Variogram model"));
    varmodel->setToolTip(QStringLiteral("Variogram model"));
    Label6 = named(new QLabel(QStringLiteral("Weighting")), QStringLiteral("Label6"), QStringLiteral("Weighting"));
    Weighting = named(new QComboBox, QStringLiteral("Weighting"), QStringLiteral("Weighting"));
    Weighting->setToolTip(QStringLiteral("weighting"));
    Weighting->setEnabled(false);  // until a variogram has been calculated
    Label6->setBuddy(Weighting);
    modelLayout->addWidget(varmodel);
    modelLayout->addWidget(Label6);
    modelLayout->addWidget(Weighting);
    layout->addWidget(Frame1);
    layout->addStretch(1);
    return column;
}

QGroupBox* VariogramWorkbench::buildFittingPanel() {
    Frame2 = named(new QGroupBox(QStringLiteral("Fitting Control Panel")), QStringLiteral("Frame2"),
                   QStringLiteral("Fitting Control Panel"));
    auto* panel = new QVBoxLayout(Frame2);
    auto* grid = new QGridLayout;
    const QStringList headings = {QString(), QStringLiteral("Value"), QStringLiteral("Fix"), QString(),
                                  QStringLiteral("Min"), QStringLiteral("Max")};
    for (int column = 0; column < headings.size(); ++column)
        if (!headings[column].isEmpty()) grid->addWidget(new QLabel(headings[column]), 0, column, Qt::AlignCenter);
    const QStringList captions = {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("A1"),
                                  QStringLiteral("C2"), QStringLiteral("A2")};
    for (int row = 0; row < kParameterRows; ++row) {
        ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
        const QString index = QString::number(row);
        r.Label1 = named(new QLabel, QStringLiteral("Label1_") + index, QString());
        r.Text1 = numberBox(QStringLiteral("Text1_") + index, QString(), kNumberBoxCharacters, Qt::AlignRight);
        r.Check1 = named(new QCheckBox, QStringLiteral("Check1_") + index, QString());
        r.Slider1 = named(new QSlider(Qt::Horizontal), QStringLiteral("Slider1_") + index, QString());
        r.Slider1->setRange(0, kSliderPositions);
        r.Slider1->setPageStep(kSliderPositions / 20);
        r.Text2 = numberBox(QStringLiteral("Text2_") + index, QString(), kNumberBoxCharacters, Qt::AlignLeft);
        r.Text3 = numberBox(QStringLiteral("Text3_") + index, QString(), kNumberBoxCharacters, Qt::AlignLeft);
        r.Label3 = named(new QLabel, QStringLiteral("Label3_") + index, QStringLiteral("Status"));
        r.Label3->setMinimumWidth(r.Label3->fontMetrics().horizontalAdvance(QLatin1Char('M')) * kStatusCharacters);
        setRowCaption(row, captions[row]);
        const int line = row + 1;
        grid->addWidget(r.Label1, line, 0);
        grid->addWidget(r.Text1, line, 1);
        grid->addWidget(r.Check1, line, 2, Qt::AlignCenter);
        grid->addWidget(r.Slider1, line, 3);
        grid->addWidget(r.Text2, line, 4);
        grid->addWidget(r.Text3, line, 5);
        grid->addWidget(r.Label3, line, 6);
    }
    grid->setColumnStretch(3, 1);
    panel->addLayout(grid);

    auto* statistics = new QHBoxLayout;
    const auto statisticBox = [&](QLabel*& label, QLineEdit*& box, const QString& caption, const QString& name) {
        label = named(new QLabel(caption), QStringLiteral("Label_") + name, caption);
        box = numberBox(name, caption, kStatisticsBoxCharacters, Qt::AlignRight);
        box->setReadOnly(true);
        label->setBuddy(box);
        statistics->addWidget(label);
        statistics->addWidget(box);
    };
    statisticBox(Label2, iter_text, QStringLiteral("Iteration"), QStringLiteral("iter_text"));
    statisticBox(Label4, sse_text, QStringLiteral("RMSE"), QStringLiteral("sse_text"));
    statisticBox(Label9, AIC_text, QStringLiteral("AIC"), QStringLiteral("AIC_text"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label9->setObjectName(QStringLiteral("Label9"));
    statistics->addStretch(1);
    go = named(new QPushButton(QStringLiteral("GO")), QStringLiteral("go"), QStringLiteral("GO"));
    save = named(new QPushButton(QStringLiteral("SAVE")), QStringLiteral("save"), QStringLiteral("SAVE"));
    save->setToolTip(QStringLiteral("Save parameters & calculated variogram"));
    statistics->addWidget(go);
    statistics->addWidget(save);
    panel->addLayout(statistics);
    return Frame2;
}

QWidget* VariogramWorkbench::buildPlotArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    const int pictureSize = fontMetrics().height() + 4;
    Image1 = {crossHairPicture(true, pictureSize), crossHairPicture(false, pictureSize)};
    croh = named(new QToolButton, QStringLiteral("croh"), QStringLiteral("Cross Hair Tool"));
    croh->setToolTip(QStringLiteral("Cross Hair Tool"));
    croh->setIcon(Image1[1]);
    croh->setIconSize(QSize(pictureSize, pictureSize));
    print = named(new QToolButton, QStringLiteral("print"), QStringLiteral("Print graph"));
    print->setText(QStringLiteral("Print"));
    print->setToolTip(QStringLiteral("Print graph"));
    copypic = named(new QToolButton, QStringLiteral("copypic"), QStringLiteral("Copy graph"));
    copypic->setText(QStringLiteral("Copy"));
    copypic->setToolTip(QStringLiteral("Copy graph"));
    xlabel = named(new QLabel(QStringLiteral("x")), QStringLiteral("xlabel"), QStringLiteral("Cross hair x"));
    ylabel = named(new QLabel(QStringLiteral("y")), QStringLiteral("ylabel"), QStringLiteral("Cross hair y"));
    const int readoutWidth = fontMetrics().horizontalAdvance(QStringLiteral("X = -1.234567E+07"));
    xlabel->setMinimumWidth(readoutWidth);
    ylabel->setMinimumWidth(readoutWidth);
    tools->addWidget(croh);
    tools->addWidget(print);
    tools->addWidget(copypic);
    tools->addSpacing(fontMetrics().height());
    tools->addWidget(xlabel);
    tools->addWidget(ylabel);
    tools->addStretch(1);
    layout->addLayout(tools);

    Picture1 = new VariogramPlot;
    layout->addWidget(Picture1, 1);

    auto* legendRow = new QHBoxLayout;
    Labelmin = named(new QLabel, QStringLiteral("Labelmin"), QStringLiteral("Fewest pairs"));
    Labelmax = named(new QLabel, QStringLiteral("Labelmax"), QStringLiteral("Most pairs"));
    legend = new PairLegend;
    legendRow->addWidget(new QLabel(QStringLiteral("No. of pairs")));
    legendRow->addWidget(Labelmin);
    legendRow->addWidget(legend, 1);
    legendRow->addWidget(Labelmax);
    layout->addLayout(legendRow);

    auto* statusRow = new QHBoxLayout;
    warning = named(new QLabel(QStringLiteral("warning")), QStringLiteral("warning"), QStringLiteral("Status"));
    ProgressBar1 = named(new QProgressBar, QStringLiteral("ProgressBar1"), QStringLiteral("Progress"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumWidth(fontMetrics().height() * 8);
    ProgressBar1->hide();  // shown while the data reader reads
    statusRow->addWidget(warning, 1);
    statusRow->addWidget(ProgressBar1);
    layout->addLayout(statusRow);
    return area;
}

// The caption as shown names the row's controls for a screen reader.
void VariogramWorkbench::setRowCaption(int row, const QString& caption) {
    ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
    r.Label1->setText(caption);
    r.Label1->setAccessibleName(caption);
    r.Text1->setAccessibleName(caption);
    r.Slider1->setAccessibleName(caption + QStringLiteral(" slider"));
    r.Text2->setAccessibleName(caption + QStringLiteral(" minimum"));
    r.Text3->setAccessibleName(caption + QStringLiteral(" maximum"));
    r.Check1->setAccessibleName(caption + QStringLiteral(" fixed"));
    r.Label3->setAccessibleName(caption + QStringLiteral(" status"));
}

void VariogramWorkbench::showRow(int row, bool shown) {
    const ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
    for (QWidget* control : std::initializer_list<QWidget*>{r.Label1, r.Text1, r.Check1, r.Slider1, r.Text2, r.Text3})
        control->setVisible(shown);
    // The row's status goes with it (a hidden row's status is empty), so a
    // hidden row takes no height in the panel.
    r.Label3->setVisible(shown);
}

}  // namespace kestro::workbench
