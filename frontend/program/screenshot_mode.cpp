/*
 * Captures windows through an event filter on the application object, so the QApplication must
 * exist before startScreenshotMode() runs. The filter notes a window's first show, lets it settle,
 * then has saveWindowPictures() grab it at its own size and at a bounded one. Saving the main
 * window ends the program.
 */
#include "frontend/program/screenshot_mode.hpp"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// Long enough for a window to be laid out and painted once.
constexpr int kSettleMilliseconds = 600;
const QSize kSmallScreen(1024, 600);

void saveTabs(QWidget* window, const QString& stem) {
    const QList<QTabWidget*> tabSets = window->findChildren<QTabWidget*>();
    if (tabSets.isEmpty()) {
        window->grab().save(stem + QStringLiteral(".png"));
        return;
    }
    // Only the first tab widget found is stepped through, and its current tab is restored
    // afterwards.
    QTabWidget* tabs = tabSets.front();
    const int shown = tabs->currentIndex();
    for (int index = 0; index < tabs->count(); ++index) {
        tabs->setCurrentIndex(index);
        QString tabName = tabs->tabText(index);
        // Drops the mnemonic marker, so "&Files" ends in "_Files.png".
        tabName.remove(QLatin1Char('&'));
        window->grab().save(stem + QLatin1Char('_') + tabName + QStringLiteral(".png"));
    }
    tabs->setCurrentIndex(shown);
}

class ScreenshotFilter : public QObject {
public:
    ScreenshotFilter(ProgramState& state, QString folder) : m_state(state), m_folder(std::move(folder)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        // Child widgets and unnamed windows are skipped; a name already seen is not saved again,
        // even for a new instance.
        if (event->type() == QEvent::Show && window != nullptr && window->isWindow() &&
            !window->objectName().isEmpty() && !m_seen.contains(window->objectName())) {
            m_seen.append(window->objectName());
            // Becomes null if the window is deleted during the wait.
            QPointer<QWidget> later(window);
            QTimer::singleShot(kSettleMilliseconds, this, [this, later] {
                if (later.isNull() || !later->isVisible()) return;
                saveWindowPictures(later, m_folder);
                if (later->objectName() == QLatin1String(form_name::mainWindow)) m_state.endProgram();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ProgramState& m_state;
    QString m_folder;
    QStringList m_seen;
};

}  // namespace

void saveWindowPictures(QWidget* window, const QString& folder) {
    const QString stem = QDir(folder).filePath(window->objectName());
    saveTabs(window, stem);
    const QSize original = window->size();
    // Each side is capped separately: 1280 x 500 becomes 1024 x 500. A larger minimum size still
    // wins.
    window->resize(original.boundedTo(kSmallScreen));
    // Lets pending layout and resize events run before the second grab.
    QApplication::processEvents();
    saveTabs(window, stem + QStringLiteral("_1024x600"));
    window->resize(original);
}

bool startScreenshotMode(ProgramState& state) {
    const QString folder = qEnvironmentVariable("KESTRO_SCREENSHOTS");
    if (folder.isEmpty()) return false;
    QDir().mkpath(folder);
    qApp->installEventFilter(new ScreenshotFilter(state, folder));
    return true;
}

}  // namespace kestro::frontend
