#pragma once
// The program's frame: its text and graphics windows as child windows, a
// Help menu with the about text, and the end-of-program question. Lives on
// the GUI thread; the program reaches it through GuiSession.
#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

#include "ui/ui.hpp"
#include "window/graphics_canvas.hpp"
#include "window/text_grid.hpp"
#include "window/text_grid_widget.hpp"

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
    // Width of the area the child windows can use on this screen.
    int roomForWindows() const;
    // Where a new window of `size` goes: right of `last`, which a text window
    // narrows for, else cascaded from it.
    QPoint placeBeside(QMdiSubWindow* last, QSize size);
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
