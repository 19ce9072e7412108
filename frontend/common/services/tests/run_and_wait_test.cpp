// Starting programs without a shell and waiting for them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "frontend/common/services/program_directory.hpp"
#include "frontend/common/services/run_and_wait.hpp"
#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"

using namespace kestro::frontend;

namespace {

class RunAndWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir folder;
    QString previous;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    ProgramDirectory programs{QStringLiteral(KESTRO_BIN_DIR), QDir::tempPath()};
};

TEST_F(RunAndWaitTest, AMissingProgramShowsOneMessageAndGivesFalse) {
    const RunOutcome outcome = runAndWait(QStringLiteral("kestro_no_such_program --help"), dialogs, programs);
    EXPECT_FALSE(outcome);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].find("kestro_no_such_program"), std::string::npos) << dialogs.shown[0];
}

TEST_F(RunAndWaitTest, AnEmptyCommandLineStartsNothing) {
    EXPECT_FALSE(runAndWait(QStringLiteral("   "), dialogs, programs));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(RunAndWaitTest, AProgramEndingWithAnErrorStillCountsAsRun) {
    const RunOutcome outcome = runAndWait(QStringLiteral("false"), dialogs, programs);
    EXPECT_TRUE(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(runAndWait(QStringLiteral("true"), dialogs, programs).succeeded());
}

// Captured, both of the program's output channels are kept in the outcome.
TEST_F(RunAndWaitTest, CapturedOutputIsKeptInTheOutcome) {
    const RunOutcome outcome = runAndWait(QStringLiteral("sh -c \"echo printed; echo complained >&2; exit 4\""),
                                          dialogs, programs, ProgramOutput::Captured);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_TRUE(outcome.output.contains("printed\n"));
    EXPECT_TRUE(outcome.output.contains("complained\n"));
    EXPECT_TRUE(runAndWait(QStringLiteral("echo forwarded"), dialogs, programs).output.isEmpty());
}

// A quoted argument with a blank and a semicolon reaches the program as one
// argument: no shell splits it or runs the second half.
TEST_F(RunAndWaitTest, NoShellInterpretsTheCommandLine) {
    const RunOutcome outcome =
        runAndWait(QStringLiteral("touch \"two words;touch injected\" $HOME_NOT_EXPANDED"), dialogs, programs);
    ASSERT_TRUE(outcome.succeeded());
    const std::filesystem::path here = folder.path().toStdString();
    EXPECT_TRUE(std::filesystem::exists(here / "two words;touch injected"));
    EXPECT_TRUE(std::filesystem::exists(here / "$HOME_NOT_EXPANDED"));
    EXPECT_FALSE(std::filesystem::exists(here / "injected"));
    EXPECT_FALSE(std::filesystem::exists(here / "two words"));
}

// While the program runs, timers still tick (so windows repaint) but a click
// is dropped, not delivered once the program has ended.
TEST_F(RunAndWaitTest, OurWindowsRefuseInputWhileTheProgramRuns) {
    QPushButton button(QStringLiteral("Run"));
    button.show();
    int clicks = 0;
    int ticks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QTimer::singleShot(100, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    ASSERT_TRUE(runAndWait(QStringLiteral("sleep 0.5"), dialogs, programs).succeeded());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_GE(ticks, 5);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The engine's start name finds our engine in the programs' folder; with an
// empty standard input its question for a control file ends at once.
TEST_F(RunAndWaitTest, TheEngineIsFoundUnderItsStartName) {
    const RunOutcome outcome = runAndWait(QStringLiteral("KestroEngine.exe"), dialogs, programs);
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ProgramDirectory, ResolvesOurProgramsAndLeavesOthersToTheSearchPath) {
    const ProgramDirectory programs(QStringLiteral(KESTRO_BIN_DIR), QDir::tempPath());
    const QString bin = QStringLiteral(KESTRO_BIN_DIR "/");
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("KestroEngine.exe")), bin + "KestroEngine");
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("pairstat.exe")), bin + "pairstat");
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("GRIDFENCE.EXE")), bin + "gridfence");
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("gridfence")), bin + "gridfence");
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("true")), QStringLiteral("/usr/bin/true"));
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("./local/tool")), QStringLiteral("./local/tool"));
    EXPECT_EQ(programs.resolveProgram(QStringLiteral("kestro_no_such_program")),
              QStringLiteral("kestro_no_such_program"));

    // Ours are never taken from the search path, even when missing from our folder.
    const ProgramDirectory empty(QDir::tempPath() + QStringLiteral("/kestro-no-programs"), QDir::tempPath());
    EXPECT_EQ(empty.resolveProgram(QStringLiteral("pairstat.exe")),
              QDir::tempPath() + QStringLiteral("/kestro-no-programs/pairstat"));
}

// A program that must come from our programs' folder is started by its path
// there, even when a program of that name is on the search path, and the
// path is not split at blanks or quotes.
TEST_F(RunAndWaitTest, AProgramNamedByItsPathComesFromThatFolderOnly) {
    const QString programsFolder = folder.filePath(QStringLiteral("our \"programs\""));
    ASSERT_TRUE(QDir().mkpath(programsFolder));
    const ProgramDirectory ours(programsFolder, folder.path());
    const QString converter = ours.inProgramsFolder(QStringLiteral("true"));
    EXPECT_EQ(converter, programsFolder + QStringLiteral("/true"));

    EXPECT_FALSE(runAndWait(converter, {}, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].find(converter.toStdString()), std::string::npos) << dialogs.shown[0];

    QFile script(converter);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" > ran\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(runAndWait(converter, {QStringLiteral("one argument")}, dialogs).succeeded());
    QFile ran(folder.filePath(QStringLiteral("ran")));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), QByteArray("one argument\n"));
    EXPECT_EQ(ProgramDirectory(QString(), folder.path()).inProgramsFolder(QStringLiteral("convert")),
              QDir::current().absoluteFilePath(QStringLiteral("convert")));
}

TEST(ProgramDirectory, MakesTheWorkFolderCurrent) {
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    const ProgramDirectory programs(QStringLiteral(KESTRO_BIN_DIR), work.path());
    EXPECT_TRUE(programs.makeCurrent());
    EXPECT_EQ(QDir::currentPath(), QDir(work.path()).canonicalPath());
    EXPECT_FALSE(ProgramDirectory(QString(), work.path() + "/missing").makeCurrent());
    QDir::setCurrent(previous);
}

}  // namespace
