// The viewer and the converter as the program hooks them in: the main
// window's buttons open them, and Run's maps reach the viewer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/program/register_windows.hpp"
#include "frontend/results/convert/output_converter.hpp"
#include "frontend/results/viewer/map_range_dialog.hpp"
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

// Drives the viewer and the converter through a real MainWindow. Each test gets a fresh
// ProgramState with the windows registered, clicks a main window button or calls a hook in
// state->procedures, then looks up the opened window by its form name and reads its controls.
// ScriptedDialogs plays the user: files holds the open dialog's answers, fileRequests what the
// dialog was asked, and shown the messages, so an empty shown means that nothing was reported.
class ResultWindows : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs;
        // resetting a null state does nothing.
        ASSERT_TRUE(work.isValid());
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(QStringLiteral(KESTRO_BIN_DIR), work.path()));
        registerWindows(*state);
        main = state->form<MainWindow>(form_name::mainWindow);
        main->show();
    }
    // main is a plain pointer got from state, so nothing may use it after this reset.
    void TearDown() override { state.reset(); }

    QTemporaryDir work;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
    MainWindow* main = nullptr;
};

TEST_F(ResultWindows, ViewOutputShowsTheViewerWithoutDrawing) {
    // Stops the test if the drawing hook was left unset.
    ASSERT_TRUE(state->procedures.drawResultMaps);
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    // The cast gives null both for a missing window and for one of another type; the ASSERT below
    // ends the test before view is dereferenced.
    auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // isHidden() asks about the button itself, while isVisible() would also be false for a button
    // whose window is not shown. A hidden rescale button and empty labels are the signs of a
    // viewer without maps.
    EXPECT_TRUE(view->controls().rescaleButton->isHidden());
    EXPECT_TRUE(view->controls().predictionMinimumLabel->text().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// With maps of an earlier run on the screen, "View Output" draws the main
// window's kriged output file once a run has written it since; otherwise it
// only shows the viewer. The open dialog starts at that file, in the output
// folder; the window names the file its maps show.
TEST_F(ResultWindows, ViewOutputShowsTheLastRunsFileAndOpenStartsInTheOutputFolder) {
    // A subfolder, so that the output folder differs from the program's work folder and a mix-up
    // of the two would show.
    const QString folder = QDir(work.path()).filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The age is subtracted from the present time: hours(1) stamps the file an hour ago, -hours(1)
    // an hour ahead. That puts a file before or after the drawing without any waiting.
    const auto writeKriged = [&](const QString& name, const QByteArray& records, std::chrono::hours age) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("header\n" + records);
        // Closed before the time is set, because a later flush of buffered data would stamp the
        // file with the present time again.
        file.close();
        const std::filesystem::path written = path.toStdString();
        std::filesystem::last_write_time(written, std::filesystem::file_time_type::clock::now() - age);
        return path;
    };
    main->controls().outputDirectoryEdit->setText(folder);
    main->controls().krigedFileEdit->setText(QStringLiteral("kriged.txt"));
    const QString first =
        writeKriged(QStringLiteral("kriged.txt"), "1 0 0 1 0.2\n2 10 10 2 0.1\n", std::chrono::hours(1));

    // The file already exists, but this viewer is new and has no maps, so the click draws nothing.
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->controls().rescaleButton->isHidden());
    EXPECT_TRUE(view->controls().fileLabel->text().isEmpty());

    dialogs.files = {first};
    QTest::mouseClick(view->controls().openFileButton, Qt::LeftButton);
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].initialName, first);
    // Drawing the maps also opens the range dialog. The same pointer is read after every later
    // redraw up to the closing of the viewer, so the test relies on this dialog staying alive
    // until then.
    auto* limits = qobject_cast<MapRangeDialog*>(state->existingWindow(form_name::mapRangeDialog));
    ASSERT_NE(limits, nullptr);
    // Reads the label anew at each call, so one lambda serves before and after each redraw.
    const auto foundMaximum = [&] { return limits->controls().predictionMaximumLabel->text(); };
    // The fourth field of the records is the kriged value: 1 and 2 here, so the largest is 2.
    EXPECT_EQ(foundMaximum(), QStringLiteral("2"));
    EXPECT_EQ(view->controls().fileLabel->text(), QStringLiteral("Maps of kriged.txt in ") + folder);

    // Written before the maps were drawn: they stay.
    writeKriged(QStringLiteral("kriged.txt"), "1 0 0 10 0.2\n2 10 10 20 0.1\n", std::chrono::hours(1));
    // The file now holds 20 but is stamped an hour ago, before the maps were drawn, so the label
    // keeps the 2 of the earlier content.
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    EXPECT_EQ(foundMaximum(), QStringLiteral("2"));
    // Written by a run since: drawn.
    writeKriged(QStringLiteral("kriged.txt"), "1 0 0 10 0.2\n2 10 10 20 0.1\n", -std::chrono::hours(1));
    // Same content with a stamp an hour ahead: it counts as written since the drawing, and 20
    // appears.
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    EXPECT_EQ(foundMaximum(), QStringLiteral("20"));
    // Another file named in the main window, written since.
    main->controls().krigedFileEdit->setText(QStringLiteral("second run.txt"));
    // Each new stamp lies further ahead (one, two, then three hours), so it is later than both the
    // present time and the previous file's stamp.
    writeKriged(QStringLiteral("second run.txt"), "1 0 0 3 0.2\n2 10 10 4 0.1\n", -std::chrono::hours(2));
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    EXPECT_EQ(foundMaximum(), QStringLiteral("4"));
    EXPECT_EQ(view->controls().fileLabel->text(), QStringLiteral("Maps of second run.txt in ") + folder);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    // The open dialog starts at the main window's file, whatever was opened last.
    dialogs.files = {std::nullopt};
    // An answer of nullopt is a cancelled dialog: the request is still recorded, so its starting
    // name can be checked without opening a file.
    QTest::mouseClick(view->controls().openFileButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QDir(folder).filePath(QStringLiteral("second run.txt")));

    // A viewer opened afresh shows no maps, and "View Output" draws none.
    view->close();
    // Carries out the closed viewer's deferred deletion now, so the next lookup cannot find the
    // old window. view dangles from here until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This is the newest file of all, so only the lack of maps in the new viewer can keep it from
    // being drawn.
    writeKriged(QStringLiteral("second run.txt"), "1 0 0 5 0.2\n2 10 10 6 0.1\n", -std::chrono::hours(3));
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->controls().rescaleButton->isHidden());
    EXPECT_TRUE(view->controls().fileLabel->text().isEmpty());
}

TEST_F(ResultWindows, OutputFileConversionTakesTheMainWindowsFile) {
    // Filled in before the click, because the converter copies these boxes once, in its
    // constructor.
    main->controls().outputDirectoryEdit->setText(work.path());
    main->controls().krigedFileEdit->setText(QStringLiteral("field.txt"));
    QTest::mouseClick(main->controls().outputConversionButton, Qt::LeftButton);
    auto* converter = qobject_cast<OutputConverter*>(state->existingWindow(form_name::outputConverter));
    ASSERT_NE(converter, nullptr);
    EXPECT_TRUE(converter->isVisible());
    EXPECT_EQ(converter->controls().outputDirectoryEdit->text(), work.path());
    // "field.txt" differs from the converter's own default "kriged.txt", so a match proves that
    // the name was copied.
    EXPECT_EQ(converter->controls().krigedFileEdit->text(), QStringLiteral("field.txt"));
}

TEST_F(ResultWindows, TheHookDrawsIntoTheViewer) {
    QFile kriged(QDir(work.path()).filePath(QStringLiteral("kriged.txt")));
    ASSERT_TRUE(kriged.open(QIODevice::WriteOnly));
    kriged.write("header\n1 0 0 1 0.2\n2 10 10 2 0.1\n");
    kriged.close();
    state->showWindow(form_name::resultMapViewer);
    // Calls the hook directly, with the viewer already shown.
    state->procedures.drawResultMaps(work.path(), QStringLiteral("kriged.txt"), false);
    auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(view->controls().rescaleButton->isVisible());
    // The viewer's own label reads 1.9, not the file's largest value 2 that the range dialog gives
    // as found.
    EXPECT_EQ(view->controls().predictionMaximumLabel->text(), QStringLiteral("1.9"));
}

}  // namespace
