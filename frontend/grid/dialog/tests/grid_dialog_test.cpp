// The grid generator dialog: how it opens, "gengrid" byte for byte, the real
// gridfence and stand-ins for it, and what reaches the main window.
#include <QProgressBar>
#include <QStandardPaths>

#include "frontend/boundary/digitiser/testing/digitiser_fixture.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"

using namespace kestro::frontend;

namespace {

// Drives the dialog the way a user does, through the main window's options and the GO button. The
// fixture's `dialogs` stands in for the choosers and messages: `files` holds the answers to come,
// `fileRequests` what was asked, and `shown` the messages.
class GridderTest : public kestro::frontend::testing::DigitiserTest {
protected:
    GridDialog* openFromMainWindow(const QString& boundary) {
        setDataFile(QStringLiteral("soil.txt"));
        // The answer must be waiting before the click, because the boundary option asks for its
        // file while the click is handled.
        dialogs.files = {boundary};
        // Chosen afresh, as a click on the chosen option does nothing.
        if (c->boundaryOption->isChecked()) click(c->dataRangeOption);
        click(c->boundaryOption);
        return gridDialog();
    }
    // Four corners with carriage return line ends; the first corner is not repeated at the end.
    QString writeSquare() {
        return writeFile(QStringLiteral("square.txt"), "0 0\r\n10 0\r\n10 10\r\n0 10\r\n");
    }
    // Runs GO, answering the grid file dialog with `grid`.
    void go(const QString& grid) {
        // Added before the click for the same reason: GO opens the chooser before it does anything
        // else.
        dialogs.files.push_back(grid);
        QTest::mouseClick(gridDialog()->okButton, Qt::LeftButton);
    }
    // The main window's grid settings.
    std::vector<QString> mainGrid() const {
        // The option is turned into a word so that all three settings compare as one list of
        // texts.
        return {c->spacingEdit->text(),
                c->gridFileOption->isChecked() ? QStringLiteral("grid file") : QStringLiteral("no"),
                c->gridFileEdit->text()};
    }
    bool workHas(const QString& name) const { return QFile::exists(workFile(name)); }
    // The main window's settings as they stand before a grid is handed over: spacing 1, grid
    // option off, no grid file.
    std::vector<std::string> untouched() const { return {"1", "no", ""}; }
    // Converts to the type untouched() returns, so that the two lists can be compared.
    std::vector<std::string> asStd(const std::vector<QString>& texts) const {
        std::vector<std::string> result;
        for (const QString& text : texts) result.push_back(text.toStdString());
        return result;
    }
};

// Covers the opening state, a GO that is cancelled in the chooser, and a second opening of the
// same dialog.
TEST_F(GridderTest, OpenedFromTheMainWindowForABoundaryFile) {
    GridDialog* dialog = openFromMainWindow(QStringLiteral("/data/edge.txt"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Grid Generator"));
    EXPECT_EQ(dialog->boundaryFileEdit->text(), QStringLiteral("/data/edge.txt"));
    EXPECT_EQ(dialog->spacingEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->gridFileEdit->text(), QString());
    EXPECT_EQ(dialog->cancelButton->text(), QStringLiteral("Cancel"));

    // GO asks for the grid file at every run, preset "grid"; cancelled, nothing runs.
    dialogs.files = {std::nullopt};
    // The empty answer stands for a cancelled chooser, which makes generateGrid return before it
    // checks or writes anything.
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Save Grid File as ..."));
    EXPECT_EQ(dialogs.fileRequests.back().filter, QStringLiteral("*.txt"));
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("grid"));
    EXPECT_TRUE(dialogs.fileRequests.back().save);
    // No message either: cancelling is not an error.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialog->gridFileEdit->text(), QString());
    // The button changes from "Cancel" to "Done" once GO was pressed, even though this run was
    // cancelled.
    EXPECT_EQ(dialog->cancelButton->text(), QStringLiteral("Done"));
    EXPECT_EQ(asStd(mainGrid()), untouched());

    // Opened again: the spacing and grid file start afresh.
    c->spacingEdit->setText(QStringLiteral("12.5"));
    // A leftover name, to show that opening the dialog clears it.
    dialog->gridFileEdit->setText(QStringLiteral("old grid.txt"));
    openFromMainWindow(QStringLiteral("/data/other edge.txt"));
    // The spacing is taken from the main window at each opening, not kept from the dialog's last
    // use.
    EXPECT_EQ(dialog->spacingEdit->text(), QStringLiteral("12.5"));
    EXPECT_EQ(dialog->gridFileEdit->text(), QString());
    EXPECT_EQ(dialog->boundaryFileEdit->text(), QStringLiteral("/data/other edge.txt"));
}

// Runs the installed gridfence from the request to the finished file. A square of side 10 with
// spacing 5 has nodes at 0, 5 and 10 in each direction, nine in all.
TEST_F(GridderTest, TheRealGridfenceFillsTheSquareAndTheMainWindowTakesTheGrid) {
    GridDialog* dialog = openFromMainWindow(writeSquare());
    dialog->spacingEdit->setText(QStringLiteral("5"));
    // The name has a blank in it and no extension, so it also shows that the whole line is read
    // and that ".txt" is added.
    const QString grid = workFile(QStringLiteral("square grid"));
    go(grid);
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    EXPECT_EQ(dialog->statusLabel->text(), QStringLiteral("grid generated"));
    EXPECT_EQ(dialog->progressBar->value(), 0);
    EXPECT_EQ(dialog->cancelButton->text(), QStringLiteral("Done"));
    EXPECT_EQ(dialog->gridFileEdit->text(), grid + ".txt");
    // The nine nodes, rows from the top, each row from the left.
    std::vector<std::pair<double, double>> nodes;
    // simplified() drops the carriage return and joins runs of blanks; lines without exactly two
    // fields, such as the empty one after the last line end, are passed over.
    for (const QByteArray& line : read(grid + ".txt").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2) nodes.emplace_back(fields[0].toDouble(), fields[1].toDouble());
    }
    // The order is checked as well as the values: y falls from 10 to 0, and x rises within each
    // row.
    EXPECT_EQ(nodes, (std::vector<std::pair<double, double>>{
                         {0, 10}, {5, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {5, 0}, {10, 0}}));
    EXPECT_FALSE(workHas(QStringLiteral("gengrid")));
    // The main window gets the name with its extension, the one gridfence was given.
    EXPECT_EQ(mainGrid(), (std::vector<QString>{"5", "grid file", grid + ".txt"}));
    // The grid option's rule ran.
    EXPECT_TRUE(c->gridFileEdit->isEnabled());
    // The field still holds 5 but can no longer be edited while the grid file option is chosen.
    EXPECT_FALSE(c->spacingEdit->isEnabled());
    EXPECT_FALSE(c->dataRangeOption->isChecked());
    EXPECT_FALSE(c->boundaryOption->isChecked());
}

// The boundary file does not exist, which the checks before the start do not look for, so it is
// gridfence itself that fails.
TEST_F(GridderTest, WhatTheRealGridfenceReportsIsShownAndTheMainWindowKept) {
    GridDialog* dialog = openFromMainWindow(workFile(QStringLiteral("no such boundary.txt")));
    dialog->spacingEdit->setText(QStringLiteral("5"));
    go(workFile(QStringLiteral("grid.txt")));
    const std::vector<std::string> shown = dialogs.take();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this tests how the message
    // begins.
    EXPECT_EQ(shown[0].rfind("The grid generator did not write the grid file " +
                                 workFile(QStringLiteral("grid.txt")).toStdString() + " (it ended with exit code 1).",
                             0),
              0u)
        << shown[0];
    // gridfence's own words must reach the user; the two dots are part of what it prints before
    // the name.
    EXPECT_NE(shown[0].find("Error cannot find boundary file .." + workFile("no such boundary.txt").toStdString()),
              std::string::npos)
        << shown[0];
    // The prompt to press Enter would make no sense in a message shown after the program has
    // ended.
    EXPECT_EQ(shown[0].find("Press Enter"), std::string::npos) << shown[0];
    EXPECT_EQ(dialog->statusLabel->text(), QStringLiteral("grid not generated"));
    EXPECT_FALSE(workHas(QStringLiteral("gengrid")));
    EXPECT_FALSE(workHas(QStringLiteral("grid.txt")));
    EXPECT_EQ(asStd(mainGrid()), untouched());
}

// Each case fails a check in gridRequestError, so there is one message and gridfence never runs.
TEST_F(GridderTest, RefusedBeforeGridfenceStarts) {
    const struct {
        const char* boundary;
        const char* spacing;
        const char* starts;
    } cases[] = {
        {"", "25", "No bound file is specified yet"},
        {"b.txt", "0", "The distance between interpolation points \"0\" is not a positive number"},
        {"b.txt", "-5", "The distance between interpolation points \"-5\""},
        {"b.txt", "five", "The distance between interpolation points \"five\""},
        {"b.txt", "", "The distance between interpolation points \"\""},
    };
    // Opened with an empty boundary name; each case then sets its own texts in the same dialog.
    GridDialog* dialog = openFromMainWindow(QString());
    ASSERT_NE(dialog, nullptr);
    for (const auto& k : cases) {
        dialog->boundaryFileEdit->setText(QString::fromLatin1(k.boundary));
        dialog->spacingEdit->setText(QString::fromLatin1(k.spacing));
        go(workFile(QStringLiteral("grid.txt")));
        // The messages are taken in each round, so that the count of one holds for this case
        // alone.
        const std::vector<std::string> shown = dialogs.take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(k.starts, 0), 0u) << shown[0];
        // The chooser was asked even though the request was then refused, as the check comes after
        // it.
        EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Save Grid File as ..."));
        // Neither "gengrid" nor a grid file appears: choosing a name creates no file.
        EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
    }
    EXPECT_EQ(asStd(mainGrid()), untouched());
}

// A cancelled chooser must leave its field as it was, and a hidden dialog must come back with its
// boundary.
TEST_F(GridderTest, TheChoosersAndCancel) {
    GridDialog* dialog = openFromMainWindow(QStringLiteral("/data/edge.txt"));
    dialogs.files = {QStringLiteral("/data/fine grid")};
    QTest::mouseClick(dialog->browseGridButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Save Grid File as ..."));
    // The browse button offers "grid.txt" for an empty field, where GO offers "grid".
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("grid.txt"));
    EXPECT_EQ(dialog->gridFileEdit->text(), QStringLiteral("/data/fine grid.txt"));
    dialogs.files = {std::nullopt};
    QTest::mouseClick(dialog->browseGridButton, Qt::LeftButton);
    EXPECT_EQ(dialog->gridFileEdit->text(), QStringLiteral("/data/fine grid.txt"));

    dialogs.files = {QStringLiteral("/data/edge2.bnd")};
    QTest::mouseClick(dialog->browseBoundaryButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Open Boundary File ..."));
    // The boundary chooser starts from the name already in the field.
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("/data/edge.txt"));
    EXPECT_FALSE(dialogs.fileRequests.back().save);
    EXPECT_EQ(dialog->boundaryFileEdit->text(), QStringLiteral("/data/edge2.bnd"));
    dialogs.files = {std::nullopt};
    QTest::mouseClick(dialog->browseBoundaryButton, Qt::LeftButton);
    EXPECT_EQ(dialog->boundaryFileEdit->text(), QStringLiteral("/data/edge2.bnd"));

    // Cancel hides it; opened from the digitiser it keeps the boundary the digitiser set.
    dialog->setBoundaryFile(QStringLiteral("/data/digitised.txt"));
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    dialog->openFromDigitiser();
    EXPECT_TRUE(dialog->isVisible());
    // Opening from the digitiser does not ask for or clear the boundary, so the name set while the
    // dialog was still open survives the hiding.
    EXPECT_EQ(dialog->boundaryFileEdit->text(), QStringLiteral("/data/digitised.txt"));
    // It is the same dialog object: closing it hides it and does not destroy it.
    EXPECT_EQ(gridDialog(), dialog);
}

// Stand-ins for gridfence, in a programs folder of their own.
class GridderWithStandIn : public GridderTest {
protected:
    // Makes the program look for gridfence in the temporary folder, where a test decides what is
    // found, or that nothing is.
    QString programsFolder() const override { return programs.path(); }
    // Calling it again replaces the script, so one test can go through several endings.
    void makeGridfence(const QByteArray& script) {
        writeStandIn(programs.path(), QStringLiteral("gridfence"), "#!/bin/sh\n" + script);
    }
    // Keeps the request it was given and writes the grid file it names.
    static constexpr const char* kKeepsRequest =
        "cp gengrid gengrid.seen\nprintf ' 1 2\\n' > \"$(sed -n 2p gengrid | tr -d '\\r')\"\n";
    // Each test gets a fresh, empty folder, removed with the fixture.
    QTemporaryDir programs;
};

TEST_F(GridderWithStandIn, GengridByteForByteAndTheMainWindowInOrder) {
    makeGridfence(kKeepsRequest);
    GridDialog* dialog = openFromMainWindow(QStringLiteral("/data/field edge.txt"));
    dialog->spacingEdit->setText(QStringLiteral("25"));
    std::vector<std::string> changes;
    // Connected only after the dialog is open, so that the list holds the changes made by the
    // handover and none from the opening.
    QObject::connect(c->spacingEdit, &QLineEdit::textChanged,
                     [&] { changes.push_back("numint " + c->spacingEdit->text().toStdString()); });
    // Records the grid file field as it stands at the moment the option is switched on, which is
    // what shows the order.
    QObject::connect(c->gridFileOption, &QAbstractButton::toggled, [&](bool on) {
        if (on) changes.push_back("intergrid (gridfile " + c->gridFileEdit->text().toStdString() + ")");
    });
    QObject::connect(c->gridFileEdit, &QLineEdit::textChanged,
                     [&] { changes.push_back("gridfile " + c->gridFileEdit->text().toStdString()); });
    const QString grid = workFile(QStringLiteral("G.txt"));
    go(grid);
    EXPECT_TRUE(dialogs.shown.empty());
    // Three lines in the order spacing, grid file, boundary file, each ended by a carriage return
    // and a line feed; the blank in the boundary name is kept without quotes.
    EXPECT_EQ(read(workFile(QStringLiteral("gengrid.seen"))),
              "25\r\n" + grid.toUtf8() + "\r\n/data/field edge.txt\r\n");
    EXPECT_FALSE(workHas(QStringLiteral("gengrid")));
    EXPECT_EQ(dialog->statusLabel->text(), QStringLiteral("grid generated"));
    // The grid file field is still empty when the option is switched on, so the name arrives after
    // the option's rule has run.
    EXPECT_EQ(changes, (std::vector<std::string>{"numint 25", "intergrid (gridfile )", "gridfile " + grid.toStdString()}));
}

// Goes through the ways a run can fail: no file written, a file written with a failing exit code,
// a crash, and a stop by signal.
TEST_F(GridderWithStandIn, ARunThatWroteNoGridChangesNothing) {
    const QString grid = workFile(QStringLiteral("grid.txt"));
    const struct {
        QByteArray script;
        const char* expected;
    } cases[] = {
        // Ends well but writes nothing; the grid file from an earlier run is not this run's.
        {"echo ' Generating grid'\nexit 0\n", "(it ended with exit code 0).\nIt printed:\nGenerating grid"},
        // Writes the grid but fails.
        {QByteArray(kKeepsRequest) + "echo ' Error cannot write grid file' >&2\nexit 3\n",
         "(it ended with exit code 3).\nIt printed:\nError cannot write grid file"},
        {"kill -9 $$\n", "(it crashed). It printed nothing."},
        // Stopped from outside, it was not a crash.
        {"kill -TERM $$\n", "(it was stopped by the signal SIGTERM). It printed nothing."},
    };
    GridDialog* dialog = openFromMainWindow(QStringLiteral("/data/edge.txt"));
    dialog->spacingEdit->setText(QStringLiteral("25"));
    // An older grid under the same name, so that the first case would pass as a success if only
    // the file's existence were tested.
    writeFile(QStringLiteral("grid.txt"), "1 1\n");
    for (const auto& k : cases) {
        makeGridfence(k.script);
        go(grid);
        const std::vector<std::string> shown = dialogs.take();
        // One message for each failed run, with the reason and the printed lines in it.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(k.expected), std::string::npos) << shown[0];
        EXPECT_EQ(dialog->statusLabel->text(), QStringLiteral("grid not generated"));
        EXPECT_FALSE(workHas(QStringLiteral("gengrid")));
        // Holds for the second case too, where the grid file was written but the exit code was 3.
        EXPECT_EQ(asStd(mainGrid()), untouched());
    }
}

TEST_F(GridderWithStandIn, AGridfenceThatCannotStart) {
    if (!QStandardPaths::findExecutable(QStringLiteral("gridfence")).isEmpty())
        GTEST_SKIP() << "a gridfence is installed on the search path";
    GridDialog* dialog = openFromMainWindow(QStringLiteral("/data/edge.txt"));
    dialog->spacingEdit->setText(QStringLiteral("25"));
    go(workFile(QStringLiteral("grid.txt")));
    const std::vector<std::string> shown = dialogs.take();
    // Just one message: the failed start is reported by the run, and runGridfence adds none of its
    // own.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("gridfence"), std::string::npos) << shown[0];
    EXPECT_EQ(dialog->statusLabel->text(), QStringLiteral("grid not generated"));
    // The request was written before the start was tried, so it must be deleted on this path as
    // well.
    EXPECT_FALSE(workHas(QStringLiteral("gengrid")));
    EXPECT_EQ(asStd(mainGrid()), untouched());
}

}  // namespace
