#pragma once
// The program's frame: its text and graphics windows as child windows, a
// Help menu with the about text, and the end-of-program question. Lives on
// the GUI thread; the program reaches it through GuiSession.
#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

#include "platform/ui/ui.hpp"
#include "platform/window/graphics_canvas.hpp"
#include "platform/window/text_grid.hpp"
#include "platform/window/text_grid_widget.hpp"

class QMdiArea;
class QMdiSubWindow;

namespace kestro::window {

class FrameWindow final : public QMainWindow {
public:
    explicit FrameWindow(const QString& programName);

    void setAboutText(const QString& text) { m_aboutText = text; }
    void openTextWindow(std::shared_ptr<TextGrid> grid, const QString& title);
    // A later call for the same window: new title and size.
    void updateTextWindow(const std::shared_ptr<TextGrid>& grid, const QString& title);
    void openGraphicsWindow(std::shared_ptr<GraphicsCanvas> canvas, const QString& title);
    void readValue(const std::shared_ptr<TextGrid>& grid, TextGridWidget::InputReply reply);
    ui::Answer messageBox(const QString& text, const QString& title, ui::Icon icon,
                          ui::Buttons buttons);
    // The program has returned: close at once, or ask first.
    void programEnded(ui::ExitMode mode, const QString& question);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiSubWindow* addWindow(QWidget* widget, const QString& title);
    // The area the child windows can use on this screen.
    QSize roomForWindows() const;
    // A window taller than the room: a text window gets shorter (it
    // scrolls), a picture is shown smaller.
    void fitHeight(QMdiSubWindow* window);
    // Shows a graphics window's picture smaller so that the window fits
    // `box`; false, and nothing changed, for any other window and where the
    // picture would become too small to read.
    bool shrinkPicture(QMdiSubWindow* window, QSize box);
    // Where `window` goes: right of `last`, which a text window narrows for
    // and a picture shrinks for, else cascaded from it.
    QPoint placeBeside(QMdiSubWindow* last, QMdiSubWindow* window);
    // Grows the frame to show its windows and `needed`, within the screen.
    void fitToWindows(QRect needed);
    TextGridWidget* widgetOf(const std::shared_ptr<TextGrid>& grid) const;

    QMdiArea* m_area;
    QString m_programName;
    QString m_aboutText;
    bool m_programEnded = false;
    std::vector<TextGridWidget*> m_textWidgets;
};

}  // namespace kestro::window
