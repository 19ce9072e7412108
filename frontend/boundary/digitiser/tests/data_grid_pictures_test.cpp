// Pictures of the column chooser, the digitiser with a boundary half drawn
// over the example data, and the grid dialog, for a person to look at: run
// by hand on a virtual display with KESTRO_SCREENSHOTS naming a folder
// (QT_QPA_PLATFORM=xcb); skipped otherwise.
#include <QPlainTextEdit>

#include "frontend/boundary/digitiser/testing/digitiser_fixture.hpp"
#include "frontend/columns/chooser/column_chooser.hpp"
#include "frontend/program/screenshot_mode.hpp"

using namespace kestro::frontend;

namespace {

using DataGridPictures = kestro::frontend::testing::DigitiserTest;

TEST_F(DataGridPictures, SavedForLooking) {
    const QString folder = qEnvironmentVariable("KESTRO_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KESTRO_SCREENSHOTS names no folder";
    QDir().mkpath(folder);
    registerColumnScan(*state);
    const QString data = workFile(QStringLiteral("soil_carbon.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRO_SOURCE_DIR "/examples/soil_carbon.txt"), data));

    state->procedures.scanAndChooseColumns(data);
    auto* chooser = qobject_cast<ColumnChooser*>(state->existingWindow(form_name::columnChooser));
    ASSERT_NE(chooser, nullptr);
    QTest::qWait(300);
    saveWindowPictures(chooser, folder);
    QTest::mouseClick(chooser->okButton, Qt::LeftButton);

    click(c->generateBoundaryButton);
    ASSERT_NE(digitiser(), nullptr);
    QTest::qWait(300);
    clickAt(Qt::RightButton, {200, 200});
    for (QPointF vertex : {QPointF(200, 200), QPointF(800, 150), QPointF(850, 700)}) clickAt(Qt::LeftButton, vertex);
    moveTo({520, 860});
    QTest::qWait(100);
    saveWindowPictures(digitiser(), folder);

    dialogs.answers = {true};
    dialogs.files = {workFile(QStringLiteral("boundary.txt"))};
    clickAt(Qt::LeftButton, {150, 750});
    clickAt(Qt::RightButton, {150, 750});
    QTest::mouseClick(digitiser()->gridButton, Qt::LeftButton);
    ASSERT_NE(gridDialog(), nullptr);
    gridDialog()->spacingEdit->setText(QStringLiteral("20"));
    gridDialog()->statusLabel->setText(QStringLiteral("grid generated"));
    QTest::qWait(300);
    saveWindowPictures(gridDialog(), folder);
}

}  // namespace
