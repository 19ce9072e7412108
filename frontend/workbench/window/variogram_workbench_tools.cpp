// The plot's tools: the cross-hair read-out, copying the picture, printing
// the window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include "frontend/common/services/print_window.hpp"
#include "frontend/common/services/value_label.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/plot/pointer_readout.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench {

// Runs the plot's tools, with the cross-hair state held in m_crossHair and pushed from there to
// the plot and the button. Pointer positions arrive as plain numbers and are shown in two labels,
// which are emptied by clearPointer or by switching the cross-hair off. Copying and printing work
// on what is on screen at that moment.
void VariogramWorkbench::toggleCrossHair() {
    m_crossHair = !m_crossHair;
    m_variogramPlot->setCrossHair(m_crossHair);
    m_crossHairButton->setIcon(m_crossHairIcons[m_crossHair ? 0 : 1]);
    // Without this the last position would stay on show after the cross-hair is gone.
    if (!m_crossHair) {
        m_pointerDistanceLabel->clear();
        m_pointerSemivarianceLabel->clear();
    }
}

void VariogramWorkbench::showPointer(double distance, double semivariance) {
    m_pointerDistanceLabel->setText(QStringLiteral("X = ") + QString::fromStdString(singlePrecisionText(distance)));
    m_pointerSemivarianceLabel->setText(QStringLiteral("Y = ") +
                                      QString::fromStdString(singlePrecisionText(semivariance)));
}

void VariogramWorkbench::clearPointer() {
    m_pointerDistanceLabel->clear();
    m_pointerSemivarianceLabel->clear();
}

void VariogramWorkbench::copyPlot() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_variogramPlot->image());
}

void VariogramWorkbench::printPlot() {
    frontend::Dialogs& dialogs = m_state.dialogs();
    // Two chances to back out come before printing: this question, then the printer dialog. Only a
    // failed print brings up a message.
    if (!dialogs.askOkCancel(this, QStringLiteral("Print Form ?"))) return;
    QPrinter printer;
    // A cancelled printer dialog prints nothing.
    if (!dialogs.choosePrinter(this, printer)) return;
    if (!frontend::printWindow(this, printer)) dialogs.message(this, QStringLiteral("Error Printing"));
}

}  // namespace kestro::workbench
