// The window's controls as the procedures behind it read and write them.
// Boxes the procedures write show at once: a fit keeps the window busy.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

#include "frontend/common/services/value_label.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {
namespace {

// Reads the std::string as UTF-8, which is also what toStdString writes in the readers below, so
// text passes both ways unchanged.
QString qtext(const std::string& text) { return QString::fromStdString(text); }

// setText merely queues a paint for the next turn of the event loop, which does not come while a
// procedure is still running on this thread; repaint draws the box before returning.
void showAtOnce(QLineEdit* box, const std::string& text) {
    box->setText(qtext(text));
    box->repaint();
}

}  // namespace

// Both positions are -1 while a list has no current entry, so a caller must rule that out before
// using one as an index.
int VariogramWorkbench::modelPosition() const { return m_modelList->currentIndex(); }
int VariogramWorkbench::weightingPosition() const { return m_weightingList->currentIndex(); }
std::string VariogramWorkbench::dataFileText() const { return m_dataFileEdit->text().toStdString(); }
bool VariogramWorkbench::maxDistanceDefined() const { return m_maxDistanceBox->isChecked(); }
// The text comes back whether or not the box is ticked and enabled; ask maxDistanceDefined first
// to learn whether it applies.
std::string VariogramWorkbench::maxDistanceText() const { return m_maxDistanceEdit->text().toStdString(); }
std::string VariogramWorkbench::lagCountText() const { return m_lagCountEdit->text().toStdString(); }
std::string VariogramWorkbench::lagToleranceText() const { return m_lagToleranceEdit->text().toStdString(); }

// at() checks the row in this and the other row accessors: a row past the end throws
// std::out_of_range, and so does -1, which the cast turns into a huge index.
std::string VariogramWorkbench::valueText(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).valueBox->text().toStdString();
}
void VariogramWorkbench::setValueText(int row, const std::string& text) {
    showAtOnce(m_rows.at(static_cast<std::size_t>(row)).valueBox, text);
}
std::string VariogramWorkbench::minimumText(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).minimumBox->text().toStdString();
}
// Unlike setValueText this does not repaint, so a new limit appears once the event loop runs
// again.
void VariogramWorkbench::setMinimumText(int row, const std::string& text) {
    m_rows.at(static_cast<std::size_t>(row)).minimumBox->setText(qtext(text));
}
std::string VariogramWorkbench::maximumText(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).maximumBox->text().toStdString();
}
void VariogramWorkbench::setMaximumText(int row, const std::string& text) {
    m_rows.at(static_cast<std::size_t>(row)).maximumBox->setText(qtext(text));
}
bool VariogramWorkbench::fixedTicked(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).fixedBox->isChecked();
}

// A position set here moves the slider only; it never changes a parameter.
void VariogramWorkbench::setSliderPosition(int row, int position) {
    QSlider* slider = m_rows.at(static_cast<std::size_t>(row)).slider;
    // setValue would otherwise emit valueChanged to whatever is connected; the blocker restores
    // the earlier signal state when it leaves scope. A position outside the slider's range is
    // pulled to the nearer end.
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

void VariogramWorkbench::setStatusText(int row, const std::string& text) {
    QLabel* status = m_rows.at(static_cast<std::size_t>(row)).statusLabel;
    status->setText(qtext(text));
    status->repaint();
}

void VariogramWorkbench::setIterationText(const std::string& text) { showAtOnce(m_iterationEdit, text); }
void VariogramWorkbench::setRmseText(const std::string& text) { showAtOnce(m_rmseEdit, text); }
void VariogramWorkbench::setAicText(const std::string& text) { showAtOnce(m_aicEdit, text); }

void VariogramWorkbench::setWarning(const std::string& text) {
    m_warningLabel->setText(qtext(text));
    m_warningLabel->repaint();
}

void VariogramWorkbench::setProgressMaximum(int maximum) {
    // A range of 0 to 0 makes Qt draw a busy animation, so a maximum of 0 becomes 1.
    m_progressBar->setRange(0, std::max(1, maximum));
    m_progressBar->show();
}

// Back at 0 the reading has ended.
void VariogramWorkbench::setProgress(int value) {
    // QProgressBar ignores a value outside its range, so setProgressMaximum has to come first:
    // with the starting range of 0 to 1, a value of 5 would show the bar without moving it.
    m_progressBar->setValue(value);
    m_progressBar->setVisible(value > 0);
}

// Calls do not nest: one false removes the wait cursor however many times true was passed.
void VariogramWorkbench::setBusy(bool busy) {
    if (busy) setCursor(Qt::WaitCursor);
    else unsetCursor();
}

// Plot, legend and end labels take the same scene, so the pair counts shown agree. show() comes
// last and brings up a hidden window with its contents already in place.
void VariogramWorkbench::showPlot(const PlotScene& scene) {
    m_variogramPlot->setScene(scene);
    m_legend->setScene(scene);
    m_fewestPairsLabel->setText(qtext(scene.fewestPairsText));
    m_mostPairsLabel->setText(qtext(scene.mostPairsText));
    show();
}

}  // namespace kestro::workbench
