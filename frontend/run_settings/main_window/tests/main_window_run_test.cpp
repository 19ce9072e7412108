// Save and Run from the window: the files in the program directory, the
// stops, and a real engine run started from the window.
#include <unistd.h>

#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

using namespace kestro::frontend;

namespace {

class MainWindowRun : public kestro::frontend::testing::MainWindowTest {
protected:
    // A small field: 7 x 7 points, a smooth wave from 15 to 25 in the third
    // column, whose variogram the engine fits without a parameter on a bound.
    QString writeDataFile() {
        const QString path = workFile(QStringLiteral("soil carbon.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column)
                out << column << ' ' << row << ' ' << 20 + 5 * std::sin(1.1 * column) * std::cos(0.9 * row) << '\n';
        return path;
    }
    QStringList workFiles() const { return QDir(work.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(MainWindowRun, SaveWritesTheDefaultControlFileInTheProgramFolder) {
    setDataFile(QStringLiteral("soil.txt"));
    c->outputDirectoryEdit->setText(QStringLiteral("/start"));
    click(c->saveButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(QDir::currentPath(), QDir(work.path()).canonicalPath());
    const QByteArray control = read(workFile(QStringLiteral("control.txt")));
    EXPECT_TRUE(control.startsWith("$kcf\r\ntitle= 'Kriging analysis'\r\ndatfil= 'soil.txt'\r\noutdir= '/start'\r\n"));
    EXPECT_TRUE(control.contains("\r\nsigsqr= 0 \r\nisomod= 1 \r\nmodtyp= 2 \r\n"));
    EXPECT_TRUE(control.endsWith("\r\nigrids= 0 \r\ngridfile=''\r\n$end\r\n"));
    EXPECT_EQ(control.count("\r\n"), 56);
    EXPECT_EQ(read(workFile(QStringLiteral("kestro.ini"))), QByteArray("control.txt\r\n"));
    EXPECT_EQ(state->shared.weightType, 1);
    EXPECT_EQ(state->shared.modelNumber, 2);
    EXPECT_EQ(state->shared.lagCount, 30);
}

TEST_F(MainWindowRun, AStoppedSaveShowsItsMessageAndWritesNothing) {
    setDataFile(QStringLiteral("soil.txt"));
    c->dataColumnEdit->setText(QStringLiteral("4"));
    c->lagCountEdit->setText(QStringLiteral("12"));
    form->selectModel(5);
    click(c->saveButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Data Column > No. column"});
    EXPECT_TRUE(workFiles().isEmpty());
    // Stopped late, it has still stored the model and the lags for the workbench.
    EXPECT_EQ(state->shared.modelNumber, 6);
    EXPECT_EQ(state->shared.lagCount, 12);

    c->dataColumnEdit->setText(QStringLiteral("3"));
    c->minimumPointsEdit->setText(QStringLiteral("19"));
    dialogs.answers = {true};  // yes, increase them
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{
                                  "? Warning too few interpolation points for local variogram, increase no. of points ?"});
    EXPECT_TRUE(workFiles().isEmpty());
}

TEST_F(MainWindowRun, ANameTypedIntoAListThatIsNoneOfItsItemsIsRefused) {
    setDataFile(QStringLiteral("soil.txt"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    c->tabs->setCurrentIndex(2);
    // The caption the window shows beside a list.
    const auto captionOf = [this](QWidget* list) {
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->buddy() == list) return label->text();
        return QString();
    };
    struct Case {
        QComboBox* list;
        const char* typed;
        QAbstractButton* button;
    };
    const Case cases[] = {
        {c->modelList, "Foo", c->saveButton},
        {c->modelList, "Double  spherical", c->runButton},
        {c->modelList, "", c->saveButton},
        {c->weightingList, "No of pairs", c->saveButton},
        {c->weightingList, "Inverse distance", c->runButton},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.list->objectName().toStdString()) + " \"" + t.typed + "\"");
        t.list->setFocus();
        t.list->lineEdit()->selectAll();
        QTest::keyClick(t.list, Qt::Key_Delete);
        QTest::keyClicks(t.list, QString::fromLatin1(t.typed));
        click(t.button);
        const std::vector<std::string> shown = dialogs.take();
        ASSERT_EQ(shown.size(), 1u);
        const std::string named = "Error, " + captionOf(t.list).toStdString() + " holds a name that is not in its list";
        EXPECT_EQ(shown[0].substr(0, named.size()), named) << shown[0];
        EXPECT_TRUE(workFiles().isEmpty());
        // An item chosen from the list by the arrow keys passes.
        t.list->setFocus();
        QTest::keyClick(t.list, Qt::Key_Down);
        QTest::keyClick(t.list, Qt::Key_Up);
        EXPECT_EQ(t.list->currentText(), t.list->itemText(t.list->currentIndex()));
    }
    click(c->saveButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    EXPECT_TRUE(QFile::exists(workFile(QStringLiteral("control.txt"))));
}

TEST_F(MainWindowRun, AControlFileThatCannotBeWrittenIsNamedAndRunStartsNothing) {
    setDataFile(QStringLiteral("soil.txt"));
    c->controlFileEdit->setText(QStringLiteral("no such folder/control.txt"));
    click(c->runButton);
    const std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("no such folder/control.txt"), std::string::npos) << shown[0];
    EXPECT_TRUE(workFiles().isEmpty());
}

// Run writes the files, starts the built engine (headless: the offscreen
// platform), which kriges, and then offers the maps.
TEST_F(MainWindowRun, RunKrigesWithTheRealEngineAndOffersTheMaps) {
    setDataFile(writeDataFile());
    c->outputDirectoryEdit->setText(work.path());
    c->title->setText(QStringLiteral("Bodenkohlenstoff, Müller's Feld"));
    std::vector<QString> drawn;
    state->registerWindow(form_name::resultMapViewer, [](ProgramState&) { return new QWidget; });
    state->procedures.drawResultMaps = [&](const QString& folder, const QString& file, bool rescale) {
        drawn.push_back(folder + "|" + file + "|" + (rescale ? "rescale" : "keep"));
    };
    dialogs.answers = {true};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    EXPECT_EQ(drawn, std::vector<QString>{work.path() + "|kriged.txt|keep"});
    EXPECT_TRUE(state->existingWindow(form_name::resultMapViewer)->isVisible());

    // The data rectangle 0..6 at spacing 1: 49 points, the header line first.
    const QList<QByteArray> lines = read(workFile(QStringLiteral("kriged.txt"))).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 50);
    int estimates = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        ASSERT_EQ(fields.size(), 5) << lines[i].toStdString();
        const double prediction = fields[3].toDouble();
        if (prediction != -99) {
            ++estimates;
            EXPECT_GE(prediction, 9.0);
            EXPECT_LE(prediction, 31.0);
        }
    }
    EXPECT_GT(estimates, 0);
    EXPECT_TRUE(QFile::exists(workFile(QStringLiteral("report.txt"))));
    EXPECT_TRUE(QFile::exists(workFile(QStringLiteral("out.kov"))));

    // Cancel ends Run there.
    dialogs.answers = {false};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    EXPECT_EQ(drawn.size(), 1u);
}

// A Gaussian model without nugget and a range of 30 on the 7 x 7 field,
// kriged every half unit: the systems are too ill-conditioned to solve even
// from 64-bit variogram values, so every point between the data fails. The engine's summary reaches the user: after a block run
// (the window's default), where nothing could be kriged, as the run's
// failure, which keeps the earlier results; after a punctual run, where the 49 points on data keep their
// values, before the maps are offered.
TEST_F(MainWindowRun, PointsThatFailedAreSummedUpForTheUser) {
    setDataFile(writeDataFile());
    c->outputDirectoryEdit->setText(work.path());
    form->select(c->defineParametersOption);
    form->selectModel(2);  // Gaussian
    c->c0Edit->setText(QStringLiteral("0"));
    c->c1Edit->setText(QStringLiteral("10"));
    c->a1Edit->setText(QStringLiteral("30"));
    form->select(c->ownLimitsOption);
    c->xMinimumEdit->setText(QStringLiteral("0"));
    c->xMaximumEdit->setText(QStringLiteral("6"));
    c->yMinimumEdit->setText(QStringLiteral("0"));
    c->yMaximumEdit->setText(QStringLiteral("6"));
    c->spacingEdit->setText(QStringLiteral(".5"));
    c->blockSizeXEdit->setText(QStringLiteral(".2"));
    c->blockSizeYEdit->setText(QStringLiteral(".2"));
    ASSERT_TRUE(c->blockOption->isChecked());
    const std::string reason =
        "of them had a kriging system that is singular, or too ill-conditioned to be solved at the precision of "
        "its variogram values.";
    const std::string report = " Its report is " + workFile(QStringLiteral("report.txt")).toStdString() + ".";
    const auto words = [](const std::string& text) { return QString::fromStdString(text).simplified().toStdString(); };
    const auto endsWithTheReport = [&](const std::string& text) {
        const std::string all = words(text);
        return all.size() >= report.size() && all.substr(all.size() - report.size()) == report;
    };

    click(c->runButton);
    std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("The kriging run failed:\nNone of the 169 prediction points could be kriged, so no "
                             "kriged output, parameter or summary file (out.kov) was written",
                             0),
              0u)
        << shown[0];
    EXPECT_NE(words(shown[0]).find("169 " + reason), std::string::npos) << shown[0];
    EXPECT_TRUE(endsWithTheReport(shown[0])) << shown[0];

    form->select(c->punctualOption);
    dialogs.answers = {false};
    click(c->runButton);
    shown = dialogs.take();
    ASSERT_EQ(shown.size(), 2u) << shown[0];
    EXPECT_EQ(shown[0].rfind("The kriging run finished, but:\n120 of 169 prediction points could not be kriged;", 0),
              0u)
        << shown[0];
    EXPECT_NE(words(shown[0]).find("120 " + reason), std::string::npos) << shown[0];
    EXPECT_TRUE(endsWithTheReport(shown[0])) << shown[0];
    EXPECT_EQ(shown[1], "? View Output Graph ?");
    EXPECT_TRUE(read(workFile(QStringLiteral("kriged.txt"))).contains("-99.00000"));
}

// A child process of ours running `program`, or 0 while there is none.
pid_t childRunning(const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid() && line.substr(open + 1, close - open - 1) == program)
            return static_cast<pid_t>(std::stol(line.substr(0, open)));
    }
    return 0;
}

// The built engine stopped by SIGTERM while it kriges: the message says the
// run was stopped, not that it failed or crashed, and names the report,
// which ends with the stop; no kriged output and no temporary file stay.
TEST_F(MainWindowRun, ARunStoppedByASignalSaysSoAndNamesItsReport) {
    setDataFile(writeDataFile());
    c->outputDirectoryEdit->setText(work.path());
    c->spacingEdit->setText(QStringLiteral("0.02"));  // 301 x 301 points: long enough to be stopped
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        for (const QString& name : QDir(work.path()).entryList(QDir::Hidden | QDir::Files))
            if (name.startsWith(QStringLiteral(".kriged.txt.part")) && QFileInfo(workFile(name)).size() > 16 * 1024)
                if (const pid_t engine = childRunning("KestroEngine")) {
                    ::kill(engine, SIGTERM);
                    stopper.stop();
                }
    });
    stopper.start(10);
    click(c->runButton);
    const std::string report = workFile(QStringLiteral("report.txt")).toStdString();
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{
                                  "The kriging run was stopped by the signal SIGTERM. Its report is " + report + "."});
    EXPECT_TRUE(read(workFile(QStringLiteral("report.txt"))).endsWith("\n Run stopped by the signal SIGTERM\n"));
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("kriged.txt"))));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")),
              QStringList());
}

// Names with blanks, apostrophes and letters beyond ASCII reach the engine
// whole: the data file, the output folder and the control file's own name.
TEST_F(MainWindowRun, NamesWithBlanksApostrophesAndAccentsRunToo) {
    const QString folder = workFile(QStringLiteral("Ergebnisse Ä 'Nord'"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString data = QDir(folder).filePath(QStringLiteral("Böden d'été.txt"));
    ASSERT_TRUE(QFile::rename(writeDataFile(), data));
    setDataFile(data);
    c->outputDirectoryEdit->setText(folder);
    c->controlFileEdit->setText(QStringLiteral("Steuerung Ä'1.txt"));
    c->krigedFileEdit->setText(QStringLiteral("Schätzung 1.txt"));
    dialogs.answers = {false};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    EXPECT_EQ(read(workFile(QStringLiteral("kestro.ini"))), QByteArray("'Steuerung Ä''1.txt'\r\n"));
    const QList<QByteArray> lines = read(QDir(folder).filePath(QStringLiteral("Schätzung 1.txt"))).trimmed().split('\n');
    EXPECT_EQ(lines.size(), 50);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("report.txt"))));
}

// An engine that fails: its own stand-in program in a folder of its own.
class MainWindowFailingEngine : public MainWindowRun {
protected:
    QString programsFolder() const override { return programs.path(); }
    void makeEngine(const QByteArray& script) { writeStandIn(programs.path(), QStringLiteral("KestroEngine"), script); }
    QTemporaryDir programs;
};

// The message names the report where the engine leaves it (in the output
// folder, or in the program folder when the output folder is empty or
// missing), but only when this run wrote it: a report an earlier run left
// there is never named.
TEST_F(MainWindowFailingEngine, AFailedRunIsReportedInsteadOfOfferingMaps) {
    setDataFile(QStringLiteral("soil.txt"));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("results")));
    const QString results = workFile(QStringLiteral("results"));
    QTemporaryDir elsewhere;
    struct Case {
        QString outputDirectory, reportFile, report;
    };
    const Case cases[] = {
        {results, QStringLiteral("report.txt"), results + QStringLiteral("/report.txt")},
        {QStringLiteral("results"), QStringLiteral("north.rep"), results + QStringLiteral("/north.rep")},
        {QString(), QStringLiteral("report.txt"), workFile(QStringLiteral("report.txt"))},
        {QStringLiteral("/no/such/folder"), QStringLiteral("report.txt"), workFile(QStringLiteral("report.txt"))},
        {results, elsewhere.filePath(QStringLiteral("r.txt")), elsewhere.filePath(QStringLiteral("r.txt"))},
    };
    for (const Case& r : cases) {
        c->outputDirectoryEdit->setText(r.outputDirectory);
        c->reportFileEdit->setText(r.reportFile);
        // A stand-in that writes the report, then one that leaves the earlier one alone.
        makeEngine("#!/bin/sh\necho this run > '" + r.report.toUtf8() + "'\nexit 3\n");
        click(c->runButton);
        EXPECT_EQ(dialogs.take(), std::vector<std::string>{
                                      "The kriging run failed: the kriging program ended with exit code 3. Its "
                                      "report is " + r.report.toStdString() + "."});
        makeEngine("#!/bin/sh\nexit 3\n");
        click(c->runButton);
        EXPECT_EQ(dialogs.take(), std::vector<std::string>{
                                      "The kriging run failed: the kriging program ended with exit code 3."});
    }
}

// The real engine stops on a missing data file: the message quotes its
// reason, as its window showed it, and names the report it ended with it.
TEST_F(MainWindowRun, AFailedRunQuotesTheEnginesReason) {
    setDataFile(workFile(QStringLiteral("absent.txt")));
    c->outputDirectoryEdit->setText(work.path());
    click(c->runButton);
    const std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    const std::string report = workFile(QStringLiteral("report.txt")).toStdString();
    EXPECT_EQ(shown[0], "The kriging run failed:\ndata file : " + workFile(QStringLiteral("absent.txt")).toStdString() +
                            "\nERROR - data file does not exist,\nIts report is " + report + ".");
    const QByteArray written = read(workFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(written.endsWith(" ERROR - data file does not exist,\n")) << written.right(200).toStdString();
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("kriged.txt"))));
}

// "Define field boundary" chosen and the grid dialog left without GO: no area
// is chosen, so neither Save nor Run writes a file or starts the engine.
TEST_F(MainWindowFailingEngine, ABoundaryWithoutItsGridStopsSaveAndRun) {
    makeEngine("#!/bin/sh\ntouch \"$0.ran\"\n");
    setDataFile(QStringLiteral("soil.txt"));
    dialogs.files = {QStringLiteral("/fields/north.bnd")};
    click(c->boundaryOption);
    ASSERT_TRUE(c->boundaryOption->isChecked());
    const std::vector<std::string> refused = {
        "Error, no grid has been generated from the field boundary yet: generate it with GO in the Grid "
        "Generator, or choose another interpolation area"};
    click(c->saveButton);
    EXPECT_EQ(dialogs.take(), refused);
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), refused);
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(programs.path()).filePath(QStringLiteral("KestroEngine.ran"))));

    // The grid dialog's hand-over chooses the grid file: now the run goes ahead.
    c->gridFileEdit->setText(QStringLiteral("/fields/north.grd"));
    form->select(c->gridFileOption);
    dialogs.answers = {false};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    EXPECT_TRUE(QFile::exists(QDir(programs.path()).filePath(QStringLiteral("KestroEngine.ran"))));
    EXPECT_TRUE(read(workFile(QStringLiteral("control.txt"))).contains("\r\nigrids= 1 \r\n"));
}

TEST_F(MainWindowFailingEngine, AnEngineThatCannotStartIsReportedInsteadOfOfferingMaps) {
    if (!QStandardPaths::findExecutable(QStringLiteral("KestroEngine")).isEmpty())
        GTEST_SKIP() << "an engine is installed on the search path";
    setDataFile(QStringLiteral("soil.txt"));
    click(c->runButton);
    const std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("KestroEngine"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1].rfind("The kriging run failed: the kriging program could not be started.", 0), 0u) << shown[1];
}

// The real engine under a limit of three processes, as an unprivileged user
// no other program runs as (the limit does not bind the superuser, and
// counts all of a user's processes), asked for 8 threads:
// it kriges on those the system starts, so Run, which waits for it, ends and
// offers the maps. (A stand-in ends the engine after a minute, so a hang
// fails the test instead of holding it.)
TEST_F(MainWindowFailingEngine, RunWithTheEngineUnderAProcessLimitEndsAndOffersTheMaps) {
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || prlimit.isEmpty() || setpriv.isEmpty())
        GTEST_SKIP() << "needs the superuser (to run the engine as a user the limit binds), prlimit and setpriv";
    makeEngine("#!/bin/sh\nexec timeout 60 " + prlimit.toUtf8() + " --nproc=3 " + setpriv.toUtf8() +
               " --reuid=64992 --regid=64992 --clear-groups env KESTRO_THREADS=8 '" KESTRO_BIN_DIR
               "/KestroEngine' \"$@\"\n");
    // The engine, as that user, reads and writes in the work folder.
    QFile::setPermissions(work.path(), QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setDataFile(writeDataFile());
    c->outputDirectoryEdit->setText(work.path());
    dialogs.answers = {false};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    EXPECT_EQ(read(workFile(QStringLiteral("kriged.txt"))).count('\n'), 50);
    const QByteArray report = read(workFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(report.contains("\n          Kriged on 2 of the 8 threads asked for (the system would start no more: "))
        << report.toStdString();
}

}  // namespace
