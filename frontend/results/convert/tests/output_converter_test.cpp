// The converter window: loading from the main window, browsing, the text
// conversion and the outside grid converter, driven through the widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/results/convert/output_converter.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

// One header line and two records shaped to show the number rules: trailing zeros, a fraction
// below 1, a negative number, and a second record whose prediction is the missing value -9999.
const QByteArray kKriged =
    "     No           X                     Y                     Predicted             SE_Pred\n"
    "         1            10.000            20.500             1.50000             0.25000\n"
    "     40000        123456.789            -0.500         -9999.00000             0.00000\n";

// Each test gets its own three temporary folders: `programs` holds the grid converter, `work` is
// where "congrd.kpx" is written, and `results` is the output directory typed in the main window.
class OutputConvert : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(work.isValid() && programs.isValid() && results.isValid());
        // Taken before the program state exists, because the program works from `work` as its
        // current directory and TearDown has to lead back out of it.
        startFolder = QDir::currentPath();
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(programs.path(), work.path()));
        state->registerWindow(form_name::mainWindow, [](ProgramState& s) { return new MainWindow(s); });
        state->registerWindow(form_name::outputConverter, [](ProgramState& s) { return new OutputConverter(s); });
        // The main window's fields are filled before the converter window is shown, since that
        // window takes its directory and file name from them when it loads.
        MainWindowControls& main = state->form<MainWindow>(form_name::mainWindow)->controls();
        main.outputDirectoryEdit->setText(results.path());
        main.krigedFileEdit->setText(QStringLiteral("run 1.txt"));
        write(results.filePath(QStringLiteral("run 1.txt")), kKriged);
        ASSERT_TRUE(state->showWindow(form_name::outputConverter));
        window = state->form<OutputConverter>(form_name::outputConverter);
        c = &window->controls();
    }
    // The state goes first, with the dialogs it was built on still alive; then the process leaves
    // `work`, so that the temporary folder is not the current directory when it is removed.
    void TearDown() override {
        state.reset();
        QDir::setCurrent(startFolder);
    }
    static void write(const QString& path, const QByteArray& text, bool executable = false) {
        QFile file(path);
        // A fatal assertion only leaves this helper; the calling test runs on and fails again at
        // its own checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        if (executable) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, so tests that need a file to be absent ask
        // QFile::exists instead.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Presses near the left edge at half height, where the mark of a check box or radio button
    // lies; the centre of a wide one may be blank space that does not react.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }
    // A stand-in for the outside converter in our programs' folder.
    void makeConverter(const QByteArray& script) {
        write(QDir(programs.path()).filePath(QStringLiteral("convert")), script, true);
    }

    // Declared ahead of the state and so destroyed after it: the folders outlast whatever still
    // uses them.
    QTemporaryDir work, programs, results;
    QString startFolder;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
    OutputConverter* window = nullptr;
    OutputConverter::Controls* c = nullptr;
};

TEST_F(OutputConvert, OpensWithTheMainWindowsFileAndTheDefaults) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestro Output File Conversion"));
    EXPECT_EQ(c->outputDirectoryEdit->text(), results.path());
    EXPECT_EQ(c->krigedFileEdit->text(), QStringLiteral("run 1.txt"));
    EXPECT_EQ(c->convertedFileEdit->text(), QStringLiteral("kriged_output.txt"));
    EXPECT_EQ(c->krigedGridFileEdit->text(), QStringLiteral("kriged.asc"));
    EXPECT_EQ(c->errorGridFileEdit->text(), QStringLiteral("sd_kriged.asc"));
    EXPECT_TRUE(c->commaSeparatorOption->isChecked());
    EXPECT_TRUE(c->includeHeaderBox->isChecked());
    EXPECT_FALSE(c->includeRowNumberBox->isChecked());
    EXPECT_TRUE(c->includeMissingValuesBox->isChecked());
    EXPECT_TRUE(c->arcAsciiFormatOption->isChecked());
    EXPECT_EQ(c->browseKrigedButton->toolTip(), QStringLiteral("Browse directory"));
    // For a look by hand: KESTRO_SCREENSHOTS names a folder for the picture.
    const QString shots = qEnvironmentVariable("KESTRO_SCREENSHOTS");
    // Skipped unless the variable is set, so ordinary runs neither wait nor leave a picture
    // behind.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QTest::qWait(200);
        window->grab().save(QDir(shots).filePath(QStringLiteral("output_convert.png")));
    }
}

TEST_F(OutputConvert, TextConversionWritesTheChosenForm) {
    click(c->convertTextButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Finished Converting"});
    const QString converted = results.filePath(QStringLiteral("kriged_output.txt"));
    // With commas the numbers stand bare: 20.500 becomes 20.5, 0.25000 becomes .25 without its
    // leading zero, and 0.00000 becomes 0. The row number is left out by default and the missing
    // record is kept.
    EXPECT_EQ(read(converted), QByteArray("X,Y,Predicted,SD\r\n10,20.5,1.5,.25\r\n123456.789,-.5,-9999,0\r\n"));

    click(c->spaceSeparatorOption);
    click(c->includeRowNumberBox);
    // A click toggles: row numbers go from off to on here, and missing values from on to off,
    // which drops the -9999 record from the next two files.
    click(c->includeMissingValuesBox);
    c->convertedFileEdit->setText(QStringLiteral("spaced.txt"));  // names are taken in the output directory
    click(c->convertTextButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Finished Converting"});
    // With spaces or tabs each number carries a blank on both sides. The space form sets these
    // side by side, giving two blanks between numbers, while the header names stay one blank
    // apart.
    EXPECT_EQ(read(results.filePath(QStringLiteral("spaced.txt"))), QByteArray("No X Y Predicted SD\r\n 1  10  20.5  1.5  .25 \r\n"));

    click(c->tabSeparatorOption);
    // Only the header changes with the separator; row numbers on and missing values off carry over
    // from the step before.
    click(c->includeHeaderBox);
    c->convertedFileEdit->setText(work.filePath(QStringLiteral("tabbed.txt")));  // a name with a folder stands as it is
    click(c->convertTextButton);
    EXPECT_EQ(read(work.filePath(QStringLiteral("tabbed.txt"))), QByteArray(" 1 \t 10 \t 20.5 \t 1.5 \t .25 \r\n"));
}

// The failures of a text conversion name the file and never end in
// "Finished Converting"; an earlier converted file stays as it was.
TEST_F(OutputConvert, TextConversionFailuresNameTheFile) {
    // Input and output are now the same file. The conversion must refuse before it opens the
    // output, or the kriged data would be lost.
    c->convertedFileEdit->setText(QStringLiteral("run 1.txt"));
    click(c->convertTextButton);
    std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("is the kriged output file itself"), std::string::npos) << shown[0];
    EXPECT_EQ(read(results.filePath(QStringLiteral("run 1.txt"))), kKriged);

    write(results.filePath(QStringLiteral("kriged_output.txt")), "earlier");
    c->convertedFileEdit->setText(QStringLiteral("kriged_output.txt"));
    c->krigedFileEdit->setText(QStringLiteral("missing.txt"));
    click(c->convertTextButton);
    shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    // The message holds the full path, the output directory joined with the typed name, not just
    // the name.
    EXPECT_NE(shown[0].find(results.filePath(QStringLiteral("missing.txt")).toStdString()), std::string::npos)
        << shown[0];
    EXPECT_EQ(read(results.filePath(QStringLiteral("kriged_output.txt"))), QByteArray("earlier"));

    // Blanks alone count as no name. The kriged file is still "missing.txt" here, so this single
    // message also shows that the name is checked before the input is read.
    c->convertedFileEdit->setText(QStringLiteral("  "));
    click(c->convertTextButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Enter a name for the converted file."});
}

TEST_F(OutputConvert, BrowseSplitsThePickedFile) {
    // The scripted answers are used up in order, one for each click: a file, a cancel, a name
    // without a folder, and a file in the root folder.
    dialogs.files = {QStringLiteral("/data/runs/kriged.txt"), std::nullopt, QStringLiteral("no folder.txt"),
                     QStringLiteral("/top.txt")};
    click(c->browseKrigedButton);
    EXPECT_EQ(c->outputDirectoryEdit->text(), QStringLiteral("/data/runs"));
    EXPECT_EQ(c->krigedFileEdit->text(), QStringLiteral("kriged.txt"));
    EXPECT_EQ(state->pickedFile, QStringLiteral("/data/runs/kriged.txt"));
    click(c->browseKrigedButton);  // cancelled
    click(c->browseKrigedButton);  // no folder
    EXPECT_EQ(c->outputDirectoryEdit->text(), QStringLiteral("/data/runs"));
    EXPECT_EQ(c->krigedFileEdit->text(), QStringLiteral("kriged.txt"));
    click(c->browseKrigedButton);
    // The root keeps its slash: "/top.txt" splits into "/" and "top.txt", not into an empty
    // directory.
    EXPECT_EQ(c->outputDirectoryEdit->text(), QStringLiteral("/"));
    EXPECT_EQ(c->krigedFileEdit->text(), QStringLiteral("top.txt"));
    ASSERT_EQ(dialogs.fileRequests.size(), 4u);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral(" Kestro output file .. "));
    // The dialog is offered whatever the file field holds at that moment, so the second request
    // already names the file picked by the first.
    EXPECT_EQ(dialogs.fileRequests[0].initialName, QStringLiteral("run 1.txt"));
    EXPECT_EQ(dialogs.fileRequests[1].initialName, QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// The converter runs from the program directory, where "congrd.kpx" waits
// for it, and is taken from our programs' folder only.
TEST_F(OutputConvert, GridConversionTellsTheConverterAndWaitsForIt) {
    // The script uses bare file names, so the copy succeeds only if "congrd.kpx" was written
    // before the start and the converter runs in `work`.
    makeConverter("#!/bin/sh\ncp congrd.kpx seen.kpx\n");
    c->krigedGridFileEdit->setText(QStringLiteral("surface.grd"));
    click(c->surferFormatOption);
    click(c->convertGridButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Finished Converting"});
    // Four names as typed, then the Surfer code 1 as number text with its blanks, each line ended
    // by CR LF.
    const QByteArray expected = results.path().toUtf8() + "\r\nrun 1.txt\r\nsurface.grd\r\nsd_kriged.asc\r\n 1 \r\n";
    EXPECT_EQ(read(work.filePath(QStringLiteral("congrd.kpx"))), expected);
    // Read straight after the click: the copy would not reliably be there if the window did not
    // wait for the converter to end.
    EXPECT_EQ(read(work.filePath(QStringLiteral("seen.kpx"))), expected);
    // Compared in canonical form, because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir::currentPath(), QDir(work.path()).canonicalPath());
}

TEST_F(OutputConvert, AMissingOrFailingConverterIsReported) {
    // A converter on the search path is never taken.
    QTemporaryDir onPath;
    // This decoy leaves "convert.ran" beside itself when it runs, so a wrongly chosen converter
    // shows up as a file.
    write(QDir(onPath.path()).filePath(QStringLiteral("convert")), "#!/bin/sh\ntouch \"$0.ran\"\n", true);
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old path, so that any lookup by search path would find the decoy first.
    qputenv("PATH", onPath.path().toUtf8() + ":" + path);
    click(c->convertGridButton);
    // Restored before the checks, so a failing one cannot leave the changed path to later tests.
    qputenv("PATH", path);
    // Not there: said in words, and nothing is left for a converter to read.
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"The grid converter program \"convert\" is not installed in "
                                                        "the program folder " + programs.path().toStdString() +
                                                        ": install it there to convert to grid files."});
    EXPECT_FALSE(QFile::exists(QDir(onPath.path()).filePath(QStringLiteral("convert.ran"))));
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("congrd.kpx"))));
    // A folder of that name is no converter either.
    ASSERT_TRUE(QDir(programs.path()).mkdir(QStringLiteral("convert")));
    click(c->convertGridButton);
    EXPECT_EQ(dialogs.take().size(), 1u);
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("congrd.kpx"))));
    // The folder has to go before the script of the same name can be written.
    ASSERT_TRUE(QDir(programs.path()).rmdir(QStringLiteral("convert")));

    const std::string converter = QDir(programs.path()).filePath(QStringLiteral("convert")).toStdString();

    makeConverter("#!/bin/sh\nexit 3\n");
    click(c->convertGridButton);
    // A converter that starts but fails is named by its full path with its exit code, and
    // "Finished Converting" does not appear.
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"The grid converter " + converter +
                                                        " ended with exit code 3; its grid files may be missing or "
                                                        "incomplete."});
}

}  // namespace
