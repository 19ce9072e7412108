// A program run in real windows under a virtual X server of 1600 x 1000,
// and of 1024 x 600: its text and graphics windows are both in sight (on
// the small screen the graphics window's picture smaller, its legend
// included), a screen reader can read them and the end-of-program question,
// the question appears in front of the frame, and Yes ends the program.
//
// The test starts itself again under xvfb-run; that second run (told by an
// environment variable) is the program, and a timer on its GUI thread looks
// for the question, writes what it saw to a report file and presses Yes.
#include "platform/window/run_program.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/window/graphics_widget.hpp"
#include "platform/window/text_grid_widget.hpp"

namespace {

const char* const reportVariable = "KESTRO_EXIT_QUESTION_REPORT";
// The watcher gives up after this many looks (of 20 ms) so a missing
// question ends the run instead of hanging it.
constexpr int watcherLooks = 1500;

std::string oneLine(const QString& text) {
    std::string escaped;
    for (const char character : text.toStdString()) {
        escaped += character == '\n' ? std::string("\\n") : std::string(1, character);
    }
    return escaped;
}

QMainWindow* findFrame() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget)) return frame;
    }
    return nullptr;
}

// What the screen shows of the frame's child windows.
void describeWindows(std::ostream& report, const QMainWindow& frame) {
    const QRect screen = frame.screen()->availableGeometry();
    report << "frameOnScreen=" << screen.contains(frame.frameGeometry()) << '\n';
    const auto* area = qobject_cast<QMdiArea*>(frame.centralWidget());
    if (area == nullptr) return;
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    report << "windows=" << windows.size() << '\n';
    bool apart = true;
    bool inside = true;
    for (int i = 0; i < windows.size(); ++i) {
        inside = inside && area->viewport()->rect().contains(windows[i]->geometry());
        for (int j = i + 1; j < windows.size(); ++j) {
            apart = apart && !windows[i]->geometry().intersects(windows[j]->geometry());
        }
    }
    report << "windowsApart=" << apart << "\nwindowsInsideFrame=" << inside << '\n';
    for (QMdiSubWindow* window : windows) {
        if (auto* text = dynamic_cast<kestro::window::TextGridWidget*>(window->widget())) {
            report << "textWidth=" << window->width() << '\n';
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(text);
            QAccessibleTextInterface* lines = readable->textInterface();
            report << "textRole=" << readable->role() << "\ntextReadable="
                   << (lines != nullptr && lines->text(0, lines->characterCount()).contains(
                                               QStringLiteral("NUMBER OF INTERPOLATIONS =       2601")))
                   << '\n';
        }
        if (auto* picture = dynamic_cast<kestro::window::GraphicsWidget*>(window->widget())) {
            const QRect shown(picture->mapTo(area->viewport(), QPoint(0, 0)), picture->size());
            report << "pictureScale=" << picture->scale() << "\npictureWhole="
                   << area->viewport()->rect().contains(shown) << '\n';
        }
    }
}

// Whether a screen reader finds `text` among the box's parts.
bool readable(QAccessibleInterface* part, const QString& text) {
    if (part == nullptr) return false;
    if (part->text(QAccessible::Name).contains(text) || part->text(QAccessible::Description).contains(text)) return true;
    for (int child = 0; child < part->childCount(); ++child)
        if (readable(part->child(child), text)) return true;
    return false;
}

void watchForTheQuestion(const std::string& reportPath) {
    auto* timer = new QTimer(qApp);
    auto looks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, looks, reportPath] {
        std::ofstream report(reportPath, std::ios::app);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) continue;
            timer->stop();
            const QMainWindow* frame = findFrame();
            report << "question=" << oneLine(box->text()) << '\n'
                   << "modal=" << (QApplication::activeModalWidget() == box) << '\n'
                   << "boxOnScreen=" << box->screen()->geometry().contains(box->frameGeometry()) << '\n'
                   << "inFrontOfFrame="
                   << (frame != nullptr && box->windowHandle()->transientParent() == frame->windowHandle())
                   << "\nquestionReadable="
                   << readable(QAccessible::queryAccessibleInterface(box), QStringLiteral("Exit Window?")) << '\n';
            if (frame != nullptr) describeWindows(report, *frame);
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (++*looks >= watcherLooks) {
            timer->stop();
            report << "question=none\n";
            QApplication::quit();
        }
    });
    timer->start(20);
}

// The program: a text window and a graphics window of the engine's sizes,
// asking before it closes.
int runTheProgram(const std::string& reportPath) {
    static char name[] = "exit_question_window_test";
    static char* arguments[] = {name, nullptr};
    return kestro::window::runProgram(1, arguments, "KESTRO", [&reportPath](kestro::ui::Session& session) {
        session.setExitMode(kestro::ui::ExitMode::AskToClose);
        kestro::ui::TextWindow& text = session.textWindow("KESTRO", 40, 110);
        text.writeLine("          NUMBER OF INTERPOLATIONS =       2601");
        kestro::ui::GraphicsWindow& graphics = session.graphicsWindow("KESTRO Graphics", 40, 105);
        graphics.setColour(kestro::ui::Colour::palette(14));
        graphics.rectangle(100.0, 100.0, 400.0, 300.0, false);
        QMetaObject::invokeMethod(qApp, [reportPath] { watchForTheQuestion(reportPath); },
                                  Qt::QueuedConnection);
        session.setExitQuestion("Program Finished ");
        return 0;
    });
}

std::map<std::string, std::string> readReport(const std::filesystem::path& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

bool hasXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// The program under a virtual X server of `screen` ("1600x1000"): what it
// reported, and its exit status in "status".
std::map<std::string, std::string> runOnScreen(const std::string& screen) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kestro_exit_question_" + std::to_string(getpid()) + "_" + screen);
    std::filesystem::create_directories(folder);
    const std::filesystem::path report = folder / "report.txt";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The test environment asks for no windows; this child gets a display.
    const std::string command =
        "env -u KESTRO_HEADLESS -u QT_QPA_PLATFORM -u KESTRO_PLOT_PNG -u WAYLAND_DISPLAY " +
        std::string(reportVariable) + "='" + report.string() + "' timeout 120 xvfb-run -a -s '-screen 0 " + screen +
        "x24' '" + self + "' --gtest_filter=ExitQuestionWindow.AppearsInFrontAndYesEndsTheProgram < /dev/null > '" +
        (folder / "output.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::map<std::string, std::string> seen = readReport(report);
    seen["status"] = WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "not ended";
    std::filesystem::remove_all(folder);
    return seen;
}

std::string valueOf(const std::map<std::string, std::string>& seen, const std::string& key) {
    const auto found = seen.find(key);
    return found == seen.end() ? std::string("(not reported)") : found->second;
}

TEST(ExitQuestionWindow, AppearsInFrontAndYesEndsTheProgram) {
    if (const char* reportPath = std::getenv(reportVariable)) {
        const int exitCode = runTheProgram(reportPath);
        std::ofstream(reportPath, std::ios::app) << "exitCode=" << exitCode << '\n';
        return;
    }
    if (!hasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::map<std::string, std::string> seen = runOnScreen("1600x1000");
    EXPECT_EQ(seen.at("status"), "0");
    const auto value = [&seen](const std::string& key) { return valueOf(seen, key); };
    EXPECT_EQ(value("question"), "Program Finished 0\\nExit Window?");
    EXPECT_EQ(value("modal"), "1");
    EXPECT_EQ(value("boxOnScreen"), "1");
    EXPECT_EQ(value("inFrontOfFrame"), "1");
    EXPECT_EQ(value("frameOnScreen"), "1");
    EXPECT_EQ(value("windows"), "2");
    EXPECT_EQ(value("windowsApart"), "1");
    EXPECT_EQ(value("windowsInsideFrame"), "1");
    // Room enough: the picture at its own size.
    EXPECT_EQ(value("pictureScale"), "1");
    EXPECT_EQ(value("pictureWhole"), "1");
    EXPECT_EQ(value("textReadable"), "1");
    EXPECT_EQ(value("questionReadable"), "1");
    // Yes ended the program with its own exit code.
    EXPECT_EQ(value("exitCode"), "0");
}

// On 1024 x 600 the text window keeps its place beside the picture, which is
// shown smaller but whole; text and question stay readable.
TEST(ExitQuestionWindow, ASmallScreenShowsTheTextWindowAndTheWholePicture) {
    if (std::getenv(reportVariable) != nullptr) return;
    if (!hasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::map<std::string, std::string> seen = runOnScreen("1024x600");
    EXPECT_EQ(seen.at("status"), "0");
    const auto value = [&seen](const std::string& key) { return valueOf(seen, key); };
    EXPECT_EQ(value("question"), "Program Finished 0\\nExit Window?");
    EXPECT_EQ(value("frameOnScreen"), "1");
    EXPECT_EQ(value("windows"), "2");
    EXPECT_EQ(value("windowsApart"), "1");
    EXPECT_EQ(value("windowsInsideFrame"), "1");
    EXPECT_EQ(value("pictureWhole"), "1");
    const double scale = std::stod(value("pictureScale"));
    EXPECT_LT(scale, 1.0);
    EXPECT_GE(scale, 0.5);
    EXPECT_GE(std::stoi(value("textWidth")), 320);
    EXPECT_EQ(value("textRole"), std::to_string(QAccessible::Terminal));
    EXPECT_EQ(value("textReadable"), "1");
    EXPECT_EQ(value("questionReadable"), "1");
    EXPECT_EQ(value("exitCode"), "0");
}

}  // namespace
