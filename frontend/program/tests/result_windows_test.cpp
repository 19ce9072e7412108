// The viewer and the converter as the program hooks them in: the main
// window's buttons open them, and Run's maps reach the viewer.
#include <gtest/gtest.h>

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
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

class ResultWindows : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(work.isValid());
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(QStringLiteral(KESTRO_BIN_DIR), work.path()));
        registerWindows(*state);
        main = state->form<MainWindow>(form_name::mainWindow);
        main->show();
    }
    void TearDown() override { state.reset(); }

    QTemporaryDir work;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
    MainWindow* main = nullptr;
};

TEST_F(ResultWindows, ViewOutputShowsTheViewerWithoutDrawing) {
    ASSERT_TRUE(state->procedures.drawResultMaps);
    QTest::mouseClick(main->controls().viewOutputButton, Qt::LeftButton);
    auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->controls().rescaleButton->isHidden());
    EXPECT_TRUE(view->controls().predictionMinimumLabel->text().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ResultWindows, OutputFileConversionTakesTheMainWindowsFile) {
    main->controls().outputDirectoryEdit->setText(work.path());
    main->controls().krigedFileEdit->setText(QStringLiteral("field.txt"));
    QTest::mouseClick(main->controls().outputConversionButton, Qt::LeftButton);
    auto* converter = qobject_cast<OutputConverter*>(state->existingWindow(form_name::outputConverter));
    ASSERT_NE(converter, nullptr);
    EXPECT_TRUE(converter->isVisible());
    EXPECT_EQ(converter->controls().outputDirectoryEdit->text(), work.path());
    EXPECT_EQ(converter->controls().krigedFileEdit->text(), QStringLiteral("field.txt"));
}

TEST_F(ResultWindows, TheHookDrawsIntoTheViewer) {
    QFile kriged(QDir(work.path()).filePath(QStringLiteral("kriged.txt")));
    ASSERT_TRUE(kriged.open(QIODevice::WriteOnly));
    kriged.write("header\n1 0 0 1 0.2\n2 10 10 2 0.1\n");
    kriged.close();
    state->showWindow(form_name::resultMapViewer);
    state->procedures.drawResultMaps(work.path(), QStringLiteral("kriged.txt"), false);
    auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(view->controls().rescaleButton->isVisible());
    EXPECT_EQ(view->controls().predictionMaximumLabel->text(), QStringLiteral("1.9"));
}

}  // namespace
