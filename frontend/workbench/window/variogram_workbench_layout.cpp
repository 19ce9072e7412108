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

#include "frontend/common/services/value_label.hpp"
#include "frontend/workbench/session/slider_arithmetic.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {
namespace {

// Box widths in characters, so the window reads at any font size.
constexpr int kNumberBoxCharacters = 9;
constexpr int kStatisticsBoxCharacters = 8;
// Enough for "Fixed", the longest status.
constexpr int kStatusCharacters = 5;

// Returns the control with its own type, so a widget can be created, named and assigned in one
// expression. The object name identifies it to code, the accessible name to a screen reader.
template <class Control>
Control* named(Control* control, const QString& objectName, const QString& accessibleName) {
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

// A label showing a value: heard as its caption followed by that value.
frontend::ValueLabel* valueLabel(const QString& objectName, const QString& caption, const QString& text = QString()) {
    auto* label = new frontend::ValueLabel(caption);
    label->setObjectName(objectName);
    label->setText(text);
    return label;
}

// A box as wide as `characters` digits and a margin; it neither grows nor
// shrinks, so the sliders and the plot take the room.
QLineEdit* numberBox(const QString& objectName, const QString& accessibleName, int characters,
                     Qt::Alignment alignment) {
    auto* box = named(new QLineEdit, objectName, accessibleName);
    box->setAlignment(alignment);
    // The margin is two digits: 9 characters give a box as wide as 11 zeros. The width is measured
    // once, from the font the box has at this moment.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (characters + 2));
    return box;
}

// The cross-hair button's two pictures: a cross on a highlighted ground when
// the mode is on, a plain cross when it is off.
QPixmap crossHairPicture(bool on, int size) {
    QPixmap picture(size, size);
    // A new QPixmap holds undefined pixels, so the off picture needs its transparent fill as much
    // as the on picture needs its colour.
    picture.fill(on ? QColor(255, 230, 120) : QColor(Qt::transparent));
    QPainter painter(&picture);
    // Integer division gives 0 below 12 pixels, hence the floor of 1; a size of 20 gives a pen of
    // 1 and a size of 30 a pen of 2.
    painter.setPen(QPen(on ? Qt::black : Qt::darkGray, std::max(1, size / 12)));
    // The arms stop two pixels short of the edges: at size 20 this one runs from y = 2 to y = 17
    // at x = 10, and the circle's radius is 4.
    painter.drawLine(size / 2, 2, size / 2, size - 3);
    painter.drawLine(2, size / 2, size - 3, size / 2);
    painter.drawEllipse(QPoint(size / 2, size / 2), size / 5, size / 5);
    return picture;
}

}  // namespace

// Widgets are created without a parent and get one when their layout is attached to the column.
// The column itself is returned without a parent, so the caller must place it in the window, which
// then owns it.
QWidget* VariogramWorkbench::buildDataColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    m_dataFileLabel =
        named(new QLabel(QStringLiteral("Data File")), QStringLiteral("Label10"), QStringLiteral("Data File"));
    m_dataFileEdit = named(new QLineEdit, QStringLiteral("datfil_text"), QStringLiteral("Data File"));
    // The buddy link lets assistive tools connect the caption with its box.
    m_dataFileLabel->setBuddy(m_dataFileEdit);
    m_browseDataButton =
        named(new QPushButton(QStringLiteral("..")), QStringLiteral("browse"), QStringLiteral("Select file"));
    m_browseDataButton->setToolTip(QStringLiteral("Select file"));
    // Capped at about eight dots' width so that the button stays small beside the file name, which
    // takes the spare room through its stretch of 1 below.
    m_browseDataButton->setMaximumWidth(
        m_browseDataButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    m_selectDataButton =
        named(new QPushButton(QStringLiteral("Select Data")), QStringLiteral("select"), QStringLiteral("Select Data"));
    m_selectDataButton->setToolTip(QStringLiteral("Select data column"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_dataFileEdit, 1);
    fileRow->addWidget(m_browseDataButton);
    layout->addWidget(m_dataFileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(m_selectDataButton);

    m_calculationGroup = named(new QGroupBox(QStringLiteral("Variogram Calculation")), QStringLiteral("Frame3"),
                             QStringLiteral("Variogram Calculation"));
    auto* lagGrid = new QGridLayout(m_calculationGroup);
    m_lagCountLabel =
        named(new QLabel(QStringLiteral("No. lags")), QStringLiteral("Label3_5"), QStringLiteral("No. lags"));
    m_lagCountEdit =
        numberBox(QStringLiteral("num_lag"), QStringLiteral("No. lags"), kNumberBoxCharacters, Qt::AlignCenter);
    // The starting texts of the lag boxes are what lagCountText, lagToleranceText and
    // maxDistanceText return until something changes them.
    m_lagCountEdit->setText(QStringLiteral("30"));
    m_lagToleranceLabel = named(new QLabel(QStringLiteral("Lag tolerance (% of lags)")), QStringLiteral("Label8"),
                              QStringLiteral("Lag tolerance (% of lags)"));
    m_lagToleranceEdit = numberBox(QStringLiteral("lagtol"), QStringLiteral("Lag tolerance (% of lags)"),
                                 kNumberBoxCharacters, Qt::AlignCenter);
    m_lagToleranceEdit->setText(QStringLiteral("0"));
    m_maxDistanceBox = named(new QCheckBox(QStringLiteral("Define max distance")), QStringLiteral("def_maxdis"),
                           QStringLiteral("Define max distance"));
    m_maxDistanceEdit =
        numberBox(QStringLiteral("max_dis"), QStringLiteral("Max distance"), kNumberBoxCharacters, Qt::AlignCenter);
    m_maxDistanceEdit->setText(QStringLiteral("100"));
    // Matches the check box, which starts unticked. The two must change together, or the user
    // could type a distance that maxDistanceDefined reports as not set.
    m_maxDistanceEdit->setEnabled(false);
    m_calculateVariogramButton = named(new QPushButton(QStringLiteral("Calculate Variogram")), QStringLiteral("varca"),
                                     QStringLiteral("Calculate Variogram"));
    m_calculateVariogramButton->setToolTip(QStringLiteral("Update variogram"));
    m_lagCountLabel->setBuddy(m_lagCountEdit);
    m_lagToleranceLabel->setBuddy(m_lagToleranceEdit);
    // Wrapping keeps this long caption from setting the width of the whole column.
    m_lagToleranceLabel->setWordWrap(true);
    lagGrid->addWidget(m_lagCountLabel, 0, 0);
    lagGrid->addWidget(m_lagCountEdit, 0, 1);
    lagGrid->addWidget(m_lagToleranceLabel, 1, 0);
    lagGrid->addWidget(m_lagToleranceEdit, 1, 1);
    lagGrid->addWidget(m_maxDistanceBox, 2, 0);
    lagGrid->addWidget(m_maxDistanceEdit, 2, 1);
    // Spans both grid columns, under the captions and the boxes.
    lagGrid->addWidget(m_calculateVariogramButton, 3, 0, 1, 2);
    layout->addWidget(m_calculationGroup);

    m_modelGroup = named(new QGroupBox(QStringLiteral("Model")), QStringLiteral("Frame1"), QStringLiteral("Model"));
    auto* modelLayout = new QVBoxLayout(m_modelGroup);
    // Neither this list nor the weighting list gets entries here, so modelPosition and
    // weightingPosition return -1 until they are filled.
    m_modelList = named(new QComboBox, QStringLiteral("varmodel"), QStringLiteral("Variogram model"));
    m_modelList->setToolTip(QStringLiteral("Variogram model"));
    m_weightingLabel =
        named(new QLabel(QStringLiteral("Weighting")), QStringLiteral("Label6"), QStringLiteral("Weighting"));
    m_weightingList = named(new QComboBox, QStringLiteral("Weighting"), QStringLiteral("Weighting"));
    m_weightingList->setToolTip(QStringLiteral("weighting"));
    m_weightingList->setEnabled(false);  // until a variogram has been calculated
    m_weightingLabel->setBuddy(m_weightingList);
    modelLayout->addWidget(m_modelList);
    modelLayout->addWidget(m_weightingLabel);
    modelLayout->addWidget(m_weightingList);
    layout->addWidget(m_modelGroup);
    // Takes the spare height, which keeps the groups together at the top when the window grows.
    layout->addStretch(1);
    return column;
}

// Fills m_rows, whose pointers are null until this has run; the row accessors, setRowCaption and
// showRow check for no null, so they must not be called earlier.
QGroupBox* VariogramWorkbench::buildFittingPanel() {
    m_fittingPanel = named(new QGroupBox(QStringLiteral("Fitting Control Panel")), QStringLiteral("Frame2"),
                         QStringLiteral("Fitting Control Panel"));
    auto* panel = new QVBoxLayout(m_fittingPanel);
    auto* grid = new QGridLayout;
    const QStringList headings = {QString(), QStringLiteral("Value"), QStringLiteral("Fix"), QString(),
                                  QStringLiteral("Min"), QStringLiteral("Max")};
    // Blank headings mark the caption and slider columns and get no label. The status column,
    // number 6, lies beyond the list and has no heading either.
    for (int column = 0; column < headings.size(); ++column)
        if (!headings[column].isEmpty()) grid->addWidget(new QLabel(headings[column]), 0, column, Qt::AlignCenter);
    // Needs an entry for each of the kParameterRows rows, since the loop below indexes it by row.
    const QStringList captions = {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("A1"),
                                  QStringLiteral("C2"), QStringLiteral("A2")};
    for (int row = 0; row < kParameterRows; ++row) {
        // A reference, so the controls created below are stored in m_rows itself and not in a
        // copy.
        ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
        const QString index = QString::number(row);
        // The empty accessible names in this block are placeholders that setRowCaption replaces
        // further down.
        r.caption = named(new QLabel, QStringLiteral("Label1_") + index, QString());
        r.valueBox = numberBox(QStringLiteral("Text1_") + index, QString(), kNumberBoxCharacters, Qt::AlignRight);
        r.fixedBox = named(new QCheckBox, QStringLiteral("Check1_") + index, QString());
        r.slider = named(new QSlider(Qt::Horizontal), QStringLiteral("Slider1_") + index, QString());
        // setSliderPosition relies on this range, because Qt limits a slider's value to it.
        r.slider->setRange(0, kSliderPositions);
        // A page step is a twentieth of the range: with 1000 positions it moves 50, so twenty
        // steps cross the slider.
        r.slider->setPageStep(kSliderPositions / 20);
        r.minimumBox = numberBox(QStringLiteral("Text2_") + index, QString(), kNumberBoxCharacters, Qt::AlignLeft);
        r.maximumBox = numberBox(QStringLiteral("Text3_") + index, QString(), kNumberBoxCharacters, Qt::AlignLeft);
        r.statusLabel = valueLabel(QStringLiteral("Label3_") + index, QStringLiteral("Status"));
        // Reserving the width in advance stops the sliders from changing length when a status
        // appears or is cleared after a fit.
        r.statusLabel->setMinimumWidth(r.statusLabel->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                                       kStatusCharacters);
        // Must follow the creation of the row's controls, as it writes to every one of them.
        setRowCaption(row, captions[row]);
        const int line = row + 1;
        grid->addWidget(r.caption, line, 0);
        grid->addWidget(r.valueBox, line, 1);
        grid->addWidget(r.fixedBox, line, 2, Qt::AlignCenter);
        grid->addWidget(r.slider, line, 3);
        grid->addWidget(r.minimumBox, line, 4);
        grid->addWidget(r.maximumBox, line, 5);
        grid->addWidget(r.statusLabel, line, 6);
    }
    // The slider column alone takes extra width; the number boxes beside it are fixed.
    grid->setColumnStretch(3, 1);
    // Attaching the grid makes the panel the parent of the rows' widgets. Until then they have
    // none, and making one visible would open it as a separate window.
    panel->addLayout(grid);

    auto* statistics = new QHBoxLayout;
    // Label and box are taken by reference to the member pointers, so a call both creates the pair
    // and stores it in the window. The pairs stand from left to right in the order of the calls.
    const auto statisticBox = [&](QLabel*& label, QLineEdit*& box, const QString& caption, const QString& name) {
        label = named(new QLabel(caption), QStringLiteral("Label_") + name, caption);
        box = numberBox(name, caption, kStatisticsBoxCharacters, Qt::AlignRight);
        // Bars typing but not setText, so setIterationText, setRmseText and setAicText still write
        // here, and the user can still select and copy the figure.
        box->setReadOnly(true);
        label->setBuddy(box);
        statistics->addWidget(label);
        statistics->addWidget(box);
    };
    statisticBox(m_iterationLabel, m_iterationEdit, QStringLiteral("Iteration"), QStringLiteral("iter_text"));
    statisticBox(m_rmseLabel, m_rmseEdit, QStringLiteral("RMSE"), QStringLiteral("sse_text"));
    statisticBox(m_aicLabel, m_aicEdit, QStringLiteral("AIC"), QStringLiteral("AIC_text"));
    // Replaces the names the lambda has just given: this label was "Label_iter_text" until now.
    // Moved above the calls, these lines would dereference null pointers.
    m_iterationLabel->setObjectName(QStringLiteral("Label2"));
    m_rmseLabel->setObjectName(QStringLiteral("Label4"));
    m_aicLabel->setObjectName(QStringLiteral("Label9"));
    // Pushes the two buttons to the right edge, away from the statistics.
    statistics->addStretch(1);
    m_fitButton = named(new QPushButton(QStringLiteral("GO")), QStringLiteral("go"), QStringLiteral("GO"));
    m_saveReportButton = named(new QPushButton(QStringLiteral("SAVE")), QStringLiteral("save"), QStringLiteral("SAVE"));
    m_saveReportButton->setToolTip(QStringLiteral("Save parameters & calculated variogram"));
    statistics->addWidget(m_fitButton);
    statistics->addWidget(m_saveReportButton);
    panel->addLayout(statistics);
    return m_fittingPanel;
}

// Builds from top to bottom the tools, the plot, the pair legend and the status line. As with the
// data column, the caller must place the returned widget.
QWidget* VariogramWorkbench::buildPlotArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    // Tied to the window's font, so the pictures grow with the text: a font 16 pixels high gives
    // pictures of 20.
    const int pictureSize = fontMetrics().height() + 4;
    m_crossHairIcons = {crossHairPicture(true, pictureSize), crossHairPicture(false, pictureSize)};
    m_crossHairButton = named(new QToolButton, QStringLiteral("croh"), QStringLiteral("Cross Hair Tool"));
    m_crossHairButton->setToolTip(QStringLiteral("Cross Hair Tool"));
    // Index 1 is the off picture, in step with m_crossHair starting false; code that changes the
    // flag has to change the icon too.
    m_crossHairButton->setIcon(m_crossHairIcons[1]);
    // Set to the pictures' own size, since the style's default icon size could scale them down.
    m_crossHairButton->setIconSize(QSize(pictureSize, pictureSize));
    m_printButton = named(new QToolButton, QStringLiteral("print"), QStringLiteral("Print graph"));
    m_printButton->setText(QStringLiteral("Print"));
    m_printButton->setToolTip(QStringLiteral("Print graph"));
    m_copyButton = named(new QToolButton, QStringLiteral("copypic"), QStringLiteral("Copy graph"));
    m_copyButton->setText(QStringLiteral("Copy"));
    m_copyButton->setToolTip(QStringLiteral("Copy graph"));
    m_pointerDistanceLabel = valueLabel(QStringLiteral("xlabel"), QStringLiteral("Cross hair x"), QStringLiteral("x"));
    m_pointerSemivarianceLabel =
        valueLabel(QStringLiteral("ylabel"), QStringLiteral("Cross hair y"), QStringLiteral("y"));
    // The sample is a long reading with sign, six decimals and exponent. Reserving its width keeps
    // the labels from shifting as the numbers change under the moving pointer.
    const int readoutWidth = fontMetrics().horizontalAdvance(QStringLiteral("X = -1.234567E+07"));
    m_pointerDistanceLabel->setMinimumWidth(readoutWidth);
    m_pointerSemivarianceLabel->setMinimumWidth(readoutWidth);
    tools->addWidget(m_crossHairButton);
    tools->addWidget(m_printButton);
    tools->addWidget(m_copyButton);
    tools->addSpacing(fontMetrics().height());
    tools->addWidget(m_pointerDistanceLabel);
    tools->addWidget(m_pointerSemivarianceLabel);
    tools->addStretch(1);
    layout->addLayout(tools);

    m_variogramPlot = new VariogramPlot;
    // The stretch of 1 gives the plot the spare height, while the rows above and below keep their
    // own.
    layout->addWidget(m_variogramPlot, 1);

    auto* legendRow = new QHBoxLayout;
    // Both end labels stay empty until showPlot supplies the scene's texts. They stand on either
    // side of the legend, fewest on the left and most on the right.
    m_fewestPairsLabel = valueLabel(QStringLiteral("Labelmin"), QStringLiteral("Fewest pairs"));
    m_mostPairsLabel = valueLabel(QStringLiteral("Labelmax"), QStringLiteral("Most pairs"));
    m_legend = new PairLegend;
    legendRow->addWidget(new QLabel(QStringLiteral("No. of pairs")));
    legendRow->addWidget(m_fewestPairsLabel);
    legendRow->addWidget(m_legend, 1);
    legendRow->addWidget(m_mostPairsLabel);
    layout->addLayout(legendRow);

    auto* statusRow = new QHBoxLayout;
    // Starts out reading "warning" and keeps that text until setWarning or another writer replaces
    // it.
    m_warningLabel = valueLabel(QStringLiteral("warning"), QStringLiteral("Fit status"), QStringLiteral("warning"));
    m_progressBar = named(new QProgressBar, QStringLiteral("ProgressBar1"), QStringLiteral("Progress"));
    // A range of 0 to 1 with value 0 is an empty bar; setProgressMaximum sets the real range and
    // shows it.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumWidth(fontMetrics().height() * 8);
    m_progressBar->hide();  // shown while the data reader reads
    statusRow->addWidget(m_warningLabel, 1);
    statusRow->addWidget(m_progressBar);
    layout->addLayout(statusRow);
    return area;
}

// The caption as shown names the row's controls for a screen reader; the
// status is heard with its text.
void VariogramWorkbench::setRowCaption(int row, const QString& caption) {
    // Can be called again to rename a row: "C0" yields "C0 slider", "C0 minimum", "C0 maximum",
    // "C0 fixed" and "C0 status". Object names follow the row number and stay as they are, so code
    // that finds a control by name is unaffected.
    ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
    r.caption->setText(caption);
    r.caption->setAccessibleName(caption);
    r.valueBox->setAccessibleName(caption);
    r.slider->setAccessibleName(caption + QStringLiteral(" slider"));
    r.minimumBox->setAccessibleName(caption + QStringLiteral(" minimum"));
    r.maximumBox->setAccessibleName(caption + QStringLiteral(" maximum"));
    r.fixedBox->setAccessibleName(caption + QStringLiteral(" fixed"));
    // The status label gets a caption, not an accessible name, because it combines the caption
    // with its current text itself; a fixed name would leave the status out.
    r.statusLabel->setCaption(caption + QStringLiteral(" status"));
}

// Changes visibility and nothing else: a hidden row keeps its texts, tick and slider position, and
// valueText or fixedTicked still return them. Callers must decide from the model, not from these
// contents, whether a row counts.
void VariogramWorkbench::showRow(int row, bool shown) {
    const ParameterRow& r = m_rows[static_cast<std::size_t>(row)];
    // The list's type is spelled out because the controls are of different classes, from which the
    // compiler could not deduce a common pointer type.
    for (QWidget* control :
         std::initializer_list<QWidget*>{r.caption, r.valueBox, r.fixedBox, r.slider, r.minimumBox, r.maximumBox})
        control->setVisible(shown);
    // The row's status goes with it (a hidden row's status is empty), so a
    // hidden row takes no height in the panel.
    r.statusLabel->setVisible(shown);
}

}  // namespace kestro::workbench
