// The plot's tools: the cross-hair read-out, copying the picture, printing
// the window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include "forms/program_state.hpp"
#include "plot/pointer_readout.hpp"
#include "services/print_window.hpp"
#include "window/variogram_workbench.hpp"
#include "window/variogram_plot.hpp"

namespace kestro::workbench {

void VariogramWorkbench::croh_Click() {
    m_crossHair = !m_crossHair;
    Picture1->setCrossHair(m_crossHair);
    croh->setIcon(Image1[m_crossHair ? 0 : 1]);
    if (!m_crossHair) {
        xlabel->clear();
        ylabel->clear();
    }
}

void VariogramWorkbench::Picture1_MouseMove(double distance, double semivariance) {
    xlabel->setText(QStringLiteral("X = ") + QString::fromStdString(single_precision_text(distance)));
    ylabel->setText(QStringLiteral("Y = ") + QString::fromStdString(single_precision_text(semivariance)));
}

void VariogramWorkbench::Picture1_MouseUp() {
    xlabel->clear();
    ylabel->clear();
}

void VariogramWorkbench::copypic_Click() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(Picture1->image());
}

void VariogramWorkbench::print_Click() {
    frontend::Dialogs& dialogs = m_state.dialogs();
    if (!dialogs.askOkCancel(this, QStringLiteral("Print Form ?"))) return;
    QPrinter printer;
    // A cancelled printer dialog prints nothing.
    if (!dialogs.choosePrinter(this, printer)) return;
    if (!frontend::printWindow(this, printer)) dialogs.message(this, QStringLiteral("Error Printing"));
}

}  // namespace kestro::workbench
