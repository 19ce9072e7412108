/*
 * Turns calls made on the program's thread into closures queued for the frame's event loop. The
 * grids and the canvas are created here on first request and shared with those closures, so the
 * program can write to them before their window has opened. One mutex guards the shared pointers
 * and the exit settings, which the GUI thread reads back once the program ends. Calls that need an
 * answer wait on a future that a queued closure fulfils.
 */
#include "platform/window/gui_session.hpp"

#include <QMetaObject>

#include <future>

#include "platform/window/run_environment.hpp"

namespace kestro::window {

namespace {
constexpr int standardOutputRows = 25;
constexpr int standardOutputColumns = 80;
const char* const standardOutputTitle = "Standard output";

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

GuiSession::GuiSession(FrameWindow& frame) : m_frame(frame) {}

// Queued closures run later on the frame's thread, in the order one thread posted them, so a
// window opens before a question that follows it. Captures must own their data: a caller's
// string_view may be gone by then, hence the QString copies.
template <typename Function>
void GuiSession::post(Function function) {
    QMetaObject::invokeMethod(&m_frame, std::move(function), Qt::QueuedConnection);
}

void GuiSession::setAboutText(std::string_view text) {
    post([frame = &m_frame, about = toQString(text)] { frame->setAboutText(about); });
}

ui::TextWindow& GuiSession::textWindow(std::string_view title, int rows, int columns) {
    std::lock_guard lock(m_mutex);
    if (!m_textWindow) {
        m_textWindow = std::make_shared<TextGrid>(rows, columns);
        post([frame = &m_frame, grid = m_textWindow, name = toQString(title)] {
            frame->openTextWindow(grid, name);
        });
    } else {
        // The same grid is kept, so references returned by earlier calls stay valid.
        m_textWindow->resize(rows, columns);
        post([frame = &m_frame, grid = m_textWindow, name = toQString(title)] {
            frame->updateTextWindow(grid, name);
        });
    }
    return *m_textWindow;
}

ui::TextWindow& GuiSession::standardOutput() {
    std::lock_guard lock(m_mutex);
    if (!m_standardOutput) {
        m_standardOutput = std::make_shared<TextGrid>(standardOutputRows, standardOutputColumns);
        post([frame = &m_frame, grid = m_standardOutput] {
            frame->openTextWindow(grid, QString::fromLatin1(standardOutputTitle));
        });
    }
    return *m_standardOutput;
}

std::optional<std::string> GuiSession::readValue() {
    std::shared_ptr<TextGrid> target;
    {
        std::lock_guard lock(m_mutex);
        target = m_textWindow;
    }
    // The value is typed into the program's text window, or the standard
    // output window when the program has none.
    if (!target) {
        // standardOutput() locks the same non-recursive mutex, so it must be called with the lock
        // released.
        standardOutput();
        std::lock_guard lock(m_mutex);
        target = m_standardOutput;
    }
    // A promise cannot be copied; sharing it lets both nested closures hold it until the value
    // arrives.
    auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> result = answer->get_future();
    post([frame = &m_frame, target, answer] {
        frame->readValue(target, [answer](std::optional<std::string> value) {
            answer->set_value(std::move(value));
        });
    });
    // The mutex is free during this wait. Called on the frame's own thread, it would never return,
    // because the queued closure could not run.
    return result.get();
}

ui::Answer GuiSession::messageBox(std::string_view text, std::string_view title, ui::Icon icon,
                                  ui::Buttons buttons) {
    auto answer = std::make_shared<std::promise<ui::Answer>>();
    std::future<ui::Answer> result = answer->get_future();
    post([frame = &m_frame, answer, shown = toQString(text), name = toQString(title), icon, buttons] {
        answer->set_value(frame->messageBox(shown, name, icon, buttons));
    });
    return result.get();
}

// Only the first call's title and size count; later calls return the existing canvas unchanged.
ui::GraphicsWindow& GuiSession::graphicsWindow(std::string_view title, int rows, int columns) {
    std::lock_guard lock(m_mutex);
    if (!m_canvas) {
        m_canvas = std::make_shared<GraphicsCanvas>(rows, columns);
        post([frame = &m_frame, canvas = m_canvas, name = toQString(title)] {
            frame->openGraphicsWindow(canvas, name);
        });
    }
    return *m_canvas;
}

void GuiSession::setExitMode(ui::ExitMode mode) {
    std::lock_guard lock(m_mutex);
    m_exitMode = mode;
}

void GuiSession::setExitQuestion(std::string_view openingText) {
    std::lock_guard lock(m_mutex);
    m_exitOpening = std::string(openingText);
}

// The run time saves the picture there (run_program.cpp).
std::string GuiSession::plotPicturePath() const { return readRunEnvironment().plotPngPath; }

ui::ExitMode GuiSession::exitMode() const {
    std::lock_guard lock(m_mutex);
    return m_exitMode;
}

std::optional<std::string> GuiSession::exitOpening() const {
    std::lock_guard lock(m_mutex);
    return m_exitOpening;
}

std::shared_ptr<GraphicsCanvas> GuiSession::canvas() const {
    std::lock_guard lock(m_mutex);
    return m_canvas;
}

}  // namespace kestro::window
