#include "platform/window/run_program.hpp"

#include <QApplication>
#include <QMetaObject>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/window/console_session.hpp"
#include "platform/window/exit_question.hpp"
#include "platform/window/frame_window.hpp"
#include "platform/window/gui_session.hpp"
#include "platform/window/run_environment.hpp"
#include "platform/window/thread_probe.hpp"
#include "platform/window/toolkit_workers.hpp"

namespace kestro::window {

namespace {
// Exit code of a main procedure that ended on an exception.
constexpr int unexpectedErrorCode = 1;
// The threads a run in windows starts beside the program's own: the window
// system's event reader, one more the toolkit starts, its image worker, and
// the one that runs the main procedure.
constexpr int kWindowThreads = 4;

// An exception escaping the program is shown like any stop, never a crash.
int callMainProcedure(const MainProcedure& mainProcedure, ui::Session& session,
                      std::string_view programName) {
    std::string message;
    try {
        return mainProcedure(session);
    } catch (const std::bad_alloc& error) {
        // A program that names what it could not hold says so in its own text.
        message = std::string_view(error.what()) == std::bad_alloc().what()
                      ? "not enough memory; free memory or give the program less to hold"
                      : error.what();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unknown error";
    }
    session.messageBox("The program ended on an unexpected error: " + message, programName,
                       ui::Icon::Stop, ui::Buttons::Ok);
    return unexpectedErrorCode;
}

void savePlot(GraphicsCanvas* canvas, const std::string& path, std::string_view programName) {
    if (path.empty() || canvas == nullptr) return;
    if (const auto problem = canvas->savePng(path))
        std::cerr << programName << ": cannot write the plot picture " << path << ": " << *problem << '\n';
}

int runOnConsole(std::string_view programName, const MainProcedure& mainProcedure,
                 const std::string& plotPngPath) {
    ConsoleSession session(std::cin, std::cout);
    const int exitCode = callMainProcedure(mainProcedure, session, programName);
    savePlot(session.canvas(), plotPngPath, programName);
    session.finish(exitCode);
    return exitCode;
}

int runInWindows(int argc, char** argv, std::string_view programName,
                 const MainProcedure& mainProcedure, const std::string& plotPngPath) {
    int argumentCount = argc;
    QApplication application(argumentCount, argv);
    keepOneToolkitWorker();
    const QString name = QString::fromUtf8(programName.data(), static_cast<qsizetype>(programName.size()));
    FrameWindow frame(name);
    frame.show();
    GuiSession session(frame);
    int exitCode = 0;
    std::thread worker([&] {
        exitCode = callMainProcedure(mainProcedure, session, programName);
        QMetaObject::invokeMethod(
            &frame,
            [&] {
                savePlot(session.canvas().get(), plotPngPath, programName);
                frame.programEnded(session.exitMode(), QString::fromStdString(exitQuestionText(
                                                           session.exitOpening(), exitCode)));
            },
            Qt::QueuedConnection);
    });
    QApplication::exec();
    worker.join();
    return exitCode;
}
}  // namespace

int runProgram(int argc, char** argv, std::string_view programName, MainProcedure mainProcedure) {
    const RunEnvironment environment = readRunEnvironment();
    if (environment.headless) return runOnConsole(programName, mainProcedure, environment.plotPngPath);
    if (!threadsCanStart(kWindowThreads)) {
        std::cerr << programName << ": the system starts too few threads for the window (a limit on processes); "
                  << "the program runs without it\n";
        return runOnConsole(programName, mainProcedure, environment.plotPngPath);
    }
    try {
        return runInWindows(argc, argv, programName, mainProcedure, environment.plotPngPath);
    } catch (const std::system_error& error) {
        // Under a process limit the program's thread beside its window may not start.
        std::cerr << programName << ": cannot start the program's thread beside its window ("
                  << error.code().message() << "); raise the limit on processes, or run without a display "
                  << "(KESTRO_HEADLESS=1)\n";
        return unexpectedErrorCode;
    }
}

}  // namespace kestro::window
