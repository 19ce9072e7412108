#include "window/frame_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "window/graphics_widget.hpp"

namespace kestro::window {

namespace {
// Exit code of a run that the user ended by closing its window.
constexpr int closedWhileRunningCode = 1;
constexpr int cascadeStep = 24;
constexpr int windowMargin = 6;
// Narrower than this a text window shows too little to be worth keeping in sight.
constexpr int minimumTextWidth = 320;
// Used only when the frame has no screen yet.
constexpr int fallbackScreenWidth = 1024;
const QSize initialSize(640, 480);

QMessageBox::Icon toQtIcon(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Stop:
            return QMessageBox::Critical;
        case ui::Icon::Question:
            return QMessageBox::Question;
        case ui::Icon::Information:
            break;
    }
    return QMessageBox::Information;
}
}  // namespace

FrameWindow::FrameWindow(const QString& programName)
    : m_area(new QMdiArea(this)), m_programName(programName) {
    setWindowTitle(programName);
    setCentralWidget(m_area);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"), this, [this] {
        QMessageBox::about(this, QStringLiteral("About ") + m_programName,
                           m_aboutText.isEmpty() ? m_programName : m_aboutText);
    });
    resize(initialSize);
}

QMdiSubWindow* FrameWindow::addWindow(QWidget* widget, const QString& title) {
    const QList<QMdiSubWindow*> existing = m_area->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* window = m_area->addSubWindow(widget);
    // Child windows stay for the whole run: the program keeps writing to them.
    window->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinMaxButtonsHint);
    window->setWindowTitle(title);
    window->resize(window->sizeHint());
    const QPoint place = existing.isEmpty() ? QPoint(0, 0) : placeBeside(existing.back(), window->size());
    // The area must already hold the place, or it moves the window back inside.
    fitToWindows(QRect(place, window->size()));
    window->show();
    window->move(place);
    m_area->setActiveSubWindow(window);
    return window;
}

int FrameWindow::roomForWindows() const {
    const QScreen* screen = this->screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : fallbackScreenWidth;
    // What the frame adds around its area: menu, borders and, with a window
    // manager, its decoration.
    const int chrome = frameGeometry().width() - m_area->viewport()->width();
    return screenWidth - chrome - windowMargin;
}

QPoint FrameWindow::placeBeside(QMdiSubWindow* last, QSize size) {
    const int room = roomForWindows();
    QRect lastPlace = last->geometry();
    if (lastPlace.right() + 1 + size.width() > room) {
        // A text window gives up columns (it scrolls) so that both stay in
        // sight; a picture cannot.
        const int narrowed = room - size.width() - lastPlace.left();
        if (dynamic_cast<TextGridWidget*>(last->widget()) != nullptr && narrowed >= minimumTextWidth) {
            last->resize(narrowed, lastPlace.height());
            lastPlace = last->geometry();
        }
    }
    if (lastPlace.right() + 1 + size.width() <= room) return {lastPlace.right() + 1, lastPlace.top()};
    // A screen too small for both side by side: cascaded.
    return lastPlace.topLeft() + QPoint(cascadeStep, cascadeStep);
}

void FrameWindow::fitToWindows(QRect needed) {
    for (const QMdiSubWindow* window : m_area->subWindowList()) {
        if (window->isVisible()) needed |= window->geometry();
    }
    const QSize chrome = size() - m_area->viewport()->size();
    // A few pixels for the child windows' borders.
    QSize wanted = needed.size() + chrome + QSize(windowMargin, windowMargin);
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        resize(wanted.expandedTo(initialSize));
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize decoration = frameGeometry().size() - size();
    resize(wanted.expandedTo(initialSize).boundedTo(available.size() - decoration));
    // Grown past the screen's edge, the frame moves back inside it.
    const QRect outer = frameGeometry();
    const int left = std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width());
    const int top = std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height());
    if (left != outer.left() || top != outer.top()) move(left, top);
}

TextGridWidget* FrameWindow::widgetOf(const std::shared_ptr<TextGrid>& grid) const {
    for (TextGridWidget* widget : m_textWidgets) {
        if (widget->grid() == grid) return widget;
    }
    return nullptr;
}

void FrameWindow::openTextWindow(std::shared_ptr<TextGrid> grid, const QString& title) {
    auto* widget = new TextGridWidget(std::move(grid));
    m_textWidgets.push_back(widget);
    addWindow(widget, title);
}

void FrameWindow::updateTextWindow(const std::shared_ptr<TextGrid>& grid, const QString& title) {
    TextGridWidget* widget = widgetOf(grid);
    if (widget == nullptr) return;
    auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
    if (window == nullptr) return;
    window->setWindowTitle(title);
    widget->refresh();
    // A new size never reaches under a window placed beside this one.
    QSize wanted = window->sizeHint();
    const QRect place = window->geometry();
    for (const QMdiSubWindow* other : m_area->subWindowList()) {
        const QRect beside = other->geometry();
        if (other == window || beside.left() <= place.left()) continue;
        if (beside.top() < place.top() + wanted.height() && place.top() < beside.bottom() + 1) {
            const int room = std::max(minimumTextWidth, beside.left() - place.left());
            wanted.setWidth(std::min(wanted.width(), room));
        }
    }
    window->resize(wanted);
    fitToWindows(window->geometry());
}

void FrameWindow::openGraphicsWindow(std::shared_ptr<GraphicsCanvas> canvas, const QString& title) {
    addWindow(new GraphicsWidget(std::move(canvas)), title);
}

void FrameWindow::readValue(const std::shared_ptr<TextGrid>& grid, TextGridWidget::InputReply reply) {
    TextGridWidget* widget = widgetOf(grid);
    if (widget == nullptr) {
        reply(std::nullopt);
        return;
    }
    if (auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
        m_area->setActiveSubWindow(window);
    }
    activateWindow();
    widget->beginInput(std::move(reply));
}

ui::Answer FrameWindow::messageBox(const QString& text, const QString& title, ui::Icon icon,
                                   ui::Buttons buttons) {
    const bool yesNo = buttons == ui::Buttons::YesNo;
    QMessageBox box(toQtIcon(icon), title, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    const int pressed = box.exec();
    if (!yesNo) return ui::Answer::Ok;
    return pressed == QMessageBox::Yes ? ui::Answer::Yes : ui::Answer::No;
}

void FrameWindow::programEnded(ui::ExitMode mode, const QString& question) {
    m_programEnded = true;
    if (mode == ui::ExitMode::CloseAtOnce) {
        QApplication::quit();
        return;
    }
    // No leaves the window open until the user closes it.
    if (QMessageBox::question(this, m_programName, question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) == QMessageBox::Yes) {
        QApplication::quit();
    }
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (m_programEnded) {
        event->accept();
        QApplication::quit();
        return;
    }
    // The program's thread cannot be interrupted safely, so ending the run
    // from its window ends the process, after the user has agreed.
    const auto answer = QMessageBox::question(
        this, m_programName, QStringLiteral("The program is still running.\nStop it and close the window?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(closedWhileRunningCode);
}

}  // namespace kestro::window
