/*
 * Runs small programs through runProgram in forked child processes with KESTRO_HEADLESS set, and
 * checks their printed text, their answers to questions and their exit codes. Each test hands
 * runInChild a lambda as the main procedure, with the text of its standard input. The child works
 * on a copy of the test's memory, so whatever the lambda finds out must come back as an exit code,
 * as output or in a file.
 */
#include "platform/window/run_program.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using kestro::ui::Answer;
using kestro::ui::Buttons;
using kestro::ui::Colour;
using kestro::ui::ExitMode;
using kestro::ui::Icon;
using kestro::ui::Session;

namespace {

struct ChildRun {
    // Stays -1 when the pipes can't be made or the child dies from a signal; a normal exit gives 0
    // to 255, so the two can't be confused.
    int exitCode = -1;
    std::string output;
};

// Runs `mainProcedure` through runProgram in a child process whose standard
// input is `input` and whose standard output is captured, as a program
// started from a script without a display.
ChildRun runInChild(const std::string& input, const std::function<int(Session&)>& mainProcedure,
                    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
    // Anything still buffered here would be copied into the child by fork and printed a second
    // time, into the captured output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // The child must drop its copy of toChild[1] above all: while a write end stays open, its
        // standard input never reaches the end.
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        setenv("KESTRO_HEADLESS", "1", 1);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        char name[] = "headless_run_test";
        char* arguments[] = {name, nullptr};
        const int code = kestro::window::runProgram(1, arguments, "TEST", mainProcedure);
        // _exit neither flushes stdio nor runs the exit handlers copied from the test process, so
        // the output has to be flushed first.
        std::fflush(nullptr);
        _exit(code);
    }
    close(toChild[0]);
    // With this write end left open in the parent, the read loop below would never see the end of
    // the output.
    close(fromChild[1]);
    // All the input is sent before any output is read; input larger than the pipe holds makes this
    // call wait for the child to read.
    if (!input.empty() && write(toChild[1], input.data(), input.size()) < 0) std::perror("write");
    close(toChild[1]);
    ChildRun run;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fromChild[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(count));
    close(fromChild[0]);
    int status = 0;
    // Waited for only after the output is drained: a child blocked on a full pipe would never
    // exit.
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HeadlessRun, WindowTextReachesStandardOutput) {
    const ChildRun run = runInChild("", [](Session& session) {
        auto& text = session.textWindow("KESTRO", 40, 110);
        text.writeLine(" first line");
        // Placed at row 1, yet it comes out after the first line instead of replacing it, without
        // its trailing blanks; the row of 46 blanks prints nothing.
        text.writeAt(1, 1, "  Kriging point          1 of          2   ");
        text.writeAt(2, 1, std::string(46, ' '));
        session.standardOutput().writeLine(" exact hit");
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, " first line\n  Kriging point          1 of          2\n exact hit\n");
}

TEST(HeadlessRun, YesNoBoxReadsItsAnswerAndEndOfInputMeansNo) {
    const auto askTwice = [](Session& session) {
        const Answer first = session.messageBox("Go on?", "KESTRO", Icon::Question, Buttons::YesNo);
        const Answer second = session.messageBox("Again?", "KESTRO", Icon::Question, Buttons::YesNo);
        // Both answers are packed into one exit code, tens for the first and units for the second:
        // Yes then No gives 10 + 2 = 12.
        return (first == Answer::Yes ? 10 : 20) + (second == Answer::Yes ? 1 : 2);
    };
    // In the third case "maybe" and the empty line are passed over, N answers the first question
    // and y the second: 20 + 1 = 21.
    const struct {
        const char* input;
        int exitCode;
    } cases[] = {
        {"y\nn\n", 12},
        {"Yes\nYES\n", 11},
        {"maybe\n\nN\ny\n", 21},
        {"y\n", 12},
        {"", 22},
    };
    for (const auto& c : cases) {
        const ChildRun run = runInChild(c.input, askTwice);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.input;
        EXPECT_NE(run.output.find("KESTRO: Go on? (y/n)\n"), std::string::npos) << run.output;
    }
}

TEST(HeadlessRun, OkBoxPrintsWithoutReadingAndTypedValuesComeFromInput) {
    const ChildRun run = runInChild("control.txt\n", [](Session& session) {
        const Answer ok = session.messageBox("Error in Data file ", "KESTRO", Icon::Stop, Buttons::Ok);
        const auto value = session.readValue();
        const auto nothing = session.readValue();
        return ok == Answer::Ok && value == std::string("control.txt") && !nothing ? 0 : 1;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "KESTRO: Error in Data file \n");
}

// Input without line ends (/dev/zero, a binary file) is read no further than
// the readers' line limit: it ends the input once, said on the output, and
// every later question takes its default without reading.
TEST(HeadlessRun, ALineLongerThanTheLimitEndsTheInput) {
    const std::string tooLong(1024 * 1024 + 1, 'y');
    // The text is one character over the limit, and the y after it would turn the answer to Yes if
    // reading went on.
    const ChildRun run = runInChild("control.txt\n" + tooLong + "\ny\n", [](Session& session) {
        const auto value = session.readValue();
        const auto cut = session.readValue();
        const Answer answer = session.messageBox("Go on?", "KESTRO", Icon::Question, Buttons::YesNo);
        return value == std::string("control.txt") && !cut && answer == Answer::No ? 0 : 1;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Standard input: line 2 is longer than 1048576 characters; taken as the end of input\n"
                          "KESTRO: Go on? (y/n)\n");
}

TEST(HeadlessRun, EndOfProgramQuestionAndExitCode) {
    // The exit question shows only with code 0, followed by that code; the third case sets it too
    // but ends with 4 and gets the general message.
    const struct {
        bool ask;
        bool finished;
        int code;
        const char* question;
    } cases[] = {
        {true, true, 0, "Program Finished 0\nExit Window? (y/n)\n"},
        {true, false, 0, "Program ended with exit code 0\nExit Window? (y/n)\n"},
        {true, true, 4, "Program ended with exit code 4\nExit Window? (y/n)\n"},
        {false, true, 0, ""},
    };
    for (const auto& c : cases) {
        // No input at all: the question takes its default and the run ends.
        const ChildRun run = runInChild("", [&c](Session& session) {
            session.setExitMode(c.ask ? ExitMode::AskToClose : ExitMode::CloseAtOnce);
            if (c.finished) session.setExitQuestion("Program Finished ");
            return c.code;
        });
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_EQ(run.output, c.question);
    }
}

TEST(HeadlessRun, ExceptionFromTheProgramIsReportedNotACrash) {
    // The return type is spelled out because a body that only throws would deduce void, which
    // doesn't fit a function returning int.
    const ChildRun run = runInChild("", [](Session&) -> int { throw std::runtime_error("disk full"); });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("disk full"), std::string::npos);
}

// World window (0, 0)-(10, 5) on the viewport (100, 100)-(300, 200): 20
// pixels per unit, and y = 0 at pixel row 200, counting upward.
TEST(HeadlessRun, PlotPictureShowsTheDrawingAtItsPlace) {
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("kestro_plot_" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(picture);
    const ChildRun run = runInChild(
        "",
        [](Session& session) {
            auto& plot = session.graphicsWindow("plots", 40, 105);
            plot.setViewport(100, 100, 300, 200);
            plot.setWindow(0.0, 0.0, 10.0, 5.0);
            plot.setColour(Colour::palette(4));
            plot.rectangle(1.0, 1.0, 3.0, 2.0, true);
            plot.setColour(Colour::palette(14));
            plot.moveTo(5.0, 0.0);
            plot.lineTo(5.0, 5.0);
            plot.writeLine(" progress");
            return 0;
        },
        {{"KESTRO_PLOT_PNG", picture.string()}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, " progress\n");
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    // 105 columns of 8 pixels make 840, and 40 rows of 16 make 640.
    EXPECT_EQ(image.size(), QSize(840, 640));
    const QRgb red = qRgb(170, 0, 0);
    const QRgb yellow = qRgb(255, 255, 85);
    const QRgb black = qRgb(0, 0, 0);
    // The rectangle: x 120..160, y from row 180 (y = 1) up to row 160 (y = 2).
    EXPECT_EQ(image.pixel(140, 170), red);
    // Both corners belong to the filled rectangle, which is therefore 41 pixels wide and 21 high.
    EXPECT_EQ(image.pixel(120, 160), red);
    EXPECT_EQ(image.pixel(160, 180), red);
    EXPECT_EQ(image.pixel(119, 170), black);
    EXPECT_EQ(image.pixel(161, 170), black);
    EXPECT_EQ(image.pixel(140, 159), black);
    EXPECT_EQ(image.pixel(140, 181), black);
    // The line x = 5 from y = 0 (row 200) to y = 5 (row 100).
    EXPECT_EQ(image.pixel(200, 200), yellow);
    EXPECT_EQ(image.pixel(200, 150), yellow);
    EXPECT_EQ(image.pixel(200, 100), yellow);
    EXPECT_EQ(image.pixel(201, 150), black);
    EXPECT_EQ(image.pixel(200, 201), black);
    std::filesystem::remove(picture);
}

}  // namespace
