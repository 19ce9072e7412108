// The digitiser's buttons: save the boundary, start again, open the grid
// generator, print and copy the picture.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPrinter>
#include <QToolButton>

#include "frontend/boundary/data/boundary_file.hpp"
#include "frontend/boundary/digitiser/boundary_digitiser.hpp"
#include "frontend/common/services/print_window.hpp"
#include "frontend/common/widgets/user_scale_picture.hpp"
#include "frontend/grid/dialog/grid_dialog.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

// Reached from the Save button and from OK in endBoundary. Saving the same polygon twice is
// harmless to it: once finish has dropped a closing vertex, a second call drops no other. The grid
// button comes on after a successful write and is left as it was otherwise.
void BoundaryDigitiser::finishAndSave() {
    if (m_vertices.finish() == BoundaryVertices::Finish::NoBoundary) {
        m_state.dialogs().message(this, QString::fromUtf8(boundary_text::noBoundary.data()));
        return;
    }
    if (saveBoundary(m_vertices.finished())) gridButton->setEnabled(true);
}

// A cancelled dialog saves nothing: the boundary stays, to be saved later.
bool BoundaryDigitiser::saveBoundary(const std::vector<Vertex>& vertices) {
    const std::optional<QString> chosen =
        m_state.dialogs().saveFileName(this, QStringLiteral("Save boundary as ..."), QStringLiteral("boundary"),
                                      QStringLiteral("*.txt"));
    if (!chosen) return false;
    // A bare name such as "edge" becomes "edge.txt", while "edge.bnd" is kept. The path is made
    // absolute so that it still names the same file if the working directory changes.
    const QString name = QFileInfo(QString::fromStdString(withDefaultExtension(chosen->toStdString(), "txt")))
                             .absoluteFilePath();
    if (const auto error = writeBoundaryFile(name.toStdString(), vertices)) {
        m_state.dialogs().message(this, QString::fromStdString(*error));
        return false;
    }
    // Handed over after the write has succeeded, so a failed or cancelled save leaves the grid
    // dialog with its earlier file name.
    if (auto* grid = m_state.form<GridDialog>(form_name::gridDialog)) grid->setBoundaryFile(name);
    return true;
}

void BoundaryDigitiser::resetBoundary() {
    plotData();
    gridButton->setEnabled(false);
}

void BoundaryDigitiser::openGridDialog() {
    if (auto* grid = m_state.form<GridDialog>(form_name::gridDialog)) grid->openFromDigitiser();
}

void BoundaryDigitiser::printGraph() {
    if (!m_state.dialogs().askOkCancel(this, QStringLiteral("Print Graph ?"))) return;
    // Paints at once, where update would wait for the event loop, so the window is redrawn after
    // the question closes and before it is printed.
    repaint();
    QPrinter printer;
    if (!m_state.dialogs().choosePrinter(this, printer)) return;
    if (!printWindow(this, printer, PrintedAs::ScreenPicture)) m_state.dialogs().message(this, QStringLiteral("Error Printing"));
}

void BoundaryDigitiser::copyGraph() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture->plotImage());
}

}  // namespace kestro::frontend
