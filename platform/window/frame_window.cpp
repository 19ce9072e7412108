#include "platform/window/frame_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/files/stop_signals.hpp"
#include "platform/files/temporary_cleanup.hpp"
#include "platform/window/accessible_text.hpp"
#include "platform/window/graphics_widget.hpp"

namespace kestro::window {

namespace {
// Exit code of a run that the user ended by closing its window.
constexpr int closedWhileRunningCode = 1;
constexpr int cascadeStep = 24;
constexpr int windowMargin = 6;
// Narrower than this a text window shows too little to be worth keeping in sight.
constexpr int minimumTextWidth = 320;
// Beside a picture shown smaller, a text window keeps this many columns: the
// run's messages and their values lie within them.
constexpr int textColumnsBesideAPicture = 50;
// Smaller than this a picture's text cannot be read: the window is cascaded
// at a size that can.
constexpr double smallestPictureScale = 0.5;
// Used only when the frame has no screen yet.
const QSize fallbackScreenSize(1024, 768);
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
    installWindowAccessibility();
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
    widget->setAccessibleName(title);
    window->resize(window->sizeHint());
    fitHeight(window);
    const QPoint place = existing.isEmpty() ? QPoint(0, 0) : placeBeside(existing.back(), window);
    // The area must already hold the place, or it moves the window back inside.
    fitToWindows(QRect(place, window->size()));
    window->show();
    window->move(place);
    m_area->setActiveSubWindow(window);
    return window;
}

QSize FrameWindow::roomForWindows() const {
    const QScreen* screen = this->screen();
    const QSize screenSize = screen != nullptr ? screen->availableGeometry().size() : fallbackScreenSize;
    // What the frame adds around its area: menu, borders and, with a window
    // manager, its decoration.
    const QSize chrome = frameGeometry().size() - m_area->viewport()->size();
    return screenSize - chrome - QSize(windowMargin, windowMargin);
}

void FrameWindow::fitHeight(QMdiSubWindow* window) {
    const int room = roomForWindows().height();
    if (window->height() <= room) return;
    if (shrinkPicture(window, QSize(window->width(), room))) return;
    if (dynamic_cast<TextGridWidget*>(window->widget()) != nullptr) window->resize(window->width(), room);
}

bool FrameWindow::shrinkPicture(QMdiSubWindow* window, QSize box) {
    auto* picture = dynamic_cast<GraphicsWidget*>(window->widget());
    if (picture == nullptr) return false;
    // The window's title bar and borders keep their size.
    const QSize chrome = window->sizeHint() - picture->sizeHint();
    const QSize full = picture->canvas()->size();
    const double scale = std::min({picture->scale(), double(box.width() - chrome.width()) / full.width(),
                                   double(box.height() - chrome.height()) / full.height()});
    if (scale < smallestPictureScale) return false;
    picture->setScale(scale);
    window->resize(picture->sizeHint() + chrome);
    return true;
}

QPoint FrameWindow::placeBeside(QMdiSubWindow* last, QMdiSubWindow* window) {
    const int room = roomForWindows().width();
    const QRect before = last->geometry();
    QRect lastPlace = before;
    const auto fits = [&] { return lastPlace.right() + 1 + window->width() <= room; };
    const auto* text = dynamic_cast<TextGridWidget*>(last->widget());
    if (!fits() && text != nullptr) {
        // A text window gives up columns (it scrolls) so that both stay in
        // sight...
        int narrowed = room - window->width() - lastPlace.left();
        if (narrowed < minimumTextWidth) {
            const int chrome = last->width() - text->width();
            narrowed = std::max(minimumTextWidth, text->widthForColumns(textColumnsBesideAPicture) + chrome);
        }
        if (narrowed < lastPlace.width()) {
            last->resize(narrowed, lastPlace.height());
            lastPlace = last->geometry();
        }
    }
    // ...and a picture is shown smaller where even that leaves too little room.
    if (!fits()) shrinkPicture(window, QSize(room - lastPlace.right() - 1, window->height()));
    if (fits()) return {lastPlace.right() + 1, lastPlace.top()};
    // A screen too small for both side by side: cascaded, the text window as it was.
    last->resize(before.size());
    return before.topLeft() + QPoint(cascadeStep, cascadeStep);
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
    widget->setAccessibleName(title);
    widget->refresh();
    // A new size never reaches under a window placed beside this one, nor
    // below the screen.
    QSize wanted = window->sizeHint();
    wanted.setHeight(std::min(wanted.height(), roomForWindows().height()));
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
    // Whoever started the program reads why it ended (the front end quotes it).
    std::fflush(stdout);
    std::cerr << m_programName.toStdString() << ": " << files::kClosedWindowStop << std::endl;
    // Its temporary files removed and its report put in place, as after a signal.
    files::stopForClosedWindow(closedWhileRunningCode);
}

}  // namespace kestro::window
