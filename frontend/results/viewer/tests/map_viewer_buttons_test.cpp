// The viewer's buttons: Open File, the two copyButtons buttons, Print and Rescale.
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include "frontend/results/viewer/testing/map_viewer_fixture.hpp"

using namespace kestro::frontend;

namespace {

// The prediction rises from the first point to the second, its standard
// error falls.
const QByteArray kTwoPoints = "header\n1 0 0 1 0.2\n2 10 10 2 0.1\n";

class ViewerButtons : public kestro::frontend::testing::MapViewerTest {};

// The dialog opens on the name it returned last; cancelled, it hands that
// name back, so the earlier file is drawn again.
TEST_F(ViewerButtons, OpenFileDrawsThePickedFile) {
    const QString path = write(QStringLiteral("run one.txt"), kTwoPoints);
    std::vector<QString> drawn;
    state->procedures.drawResultMaps = [&](const QString& folder, const QString& file, bool rescale) {
        drawn.push_back(folder + "|" + file + "|" + (rescale ? "rescale" : "file"));
    };
    dialogs.files = {path, std::nullopt, QStringLiteral("no folder.txt"), QString()};
    for (int click = 0; click < 4; ++click) QTest::mouseClick(c().openFileButton, Qt::LeftButton);
    const QString folder = work.path() + "/";
    EXPECT_EQ(drawn, (std::vector<QString>{folder + "|run one.txt|file", folder + "|run one.txt|file"}));
    ASSERT_EQ(dialogs.fileRequests.size(), 4u);
    EXPECT_EQ(dialogs.fileRequests[0].title, QString());
    EXPECT_EQ(dialogs.fileRequests[0].initialName, QString());
    EXPECT_EQ(dialogs.fileRequests[1].initialName, path);
    EXPECT_FALSE(dialogs.fileRequests[1].save);
    EXPECT_EQ(dialogs.fileRequests[1].filter, QString());
    EXPECT_EQ(state->pickedFile, QStringLiteral("run one.txt"));
}

TEST_F(ViewerButtons, OpenFileDrawsForReal) {
    const QString path = write(QStringLiteral("kriged.txt"), kTwoPoints);
    dialogs.files = {path};
    QTest::mouseClick(c().openFileButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(c().rescaleButton->isVisible());
    // 1..2 narrowed to 1.1..1.9, rounded to 1.12..1.92.
    EXPECT_EQ(c().predictionMaximumLabel->text(), QStringLiteral("1.9"));
}

TEST_F(ViewerButtons, CopyPutsEachMapOnTheClipboard) {
    write(QStringLiteral("kriged.txt"), kTwoPoints);
    draw(QStringLiteral("kriged.txt"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTest::mouseClick(c().copyButtons[0], Qt::LeftButton);
    EXPECT_EQ(clipboard->image(), c().predictionMap->image());
    QTest::mouseClick(c().copyButtons[1], Qt::LeftButton);
    EXPECT_EQ(clipboard->image(), c().errorMap->image());
    EXPECT_NE(c().predictionMap->image(), c().errorMap->image());
    EXPECT_EQ(c().copyButtons[1]->toolTip(), QStringLiteral("Copy graph of variance"));
    EXPECT_EQ(c().copyButtons[1]->accessibleName(), QStringLiteral("Copy graph of variance"));
}

// Print asks first, then shows the print dialog, where printing to a PDF
// file is offered also on a machine without a printer; a printer that cannot
// print gives "Error Printing".
TEST_F(ViewerButtons, PrintAsksFirstThenShowsThePrintDialog) {
    write(QStringLiteral("kriged.txt"), kTwoPoints);
    draw(QStringLiteral("kriged.txt"));
    const QString pdf = QDir(work.path()).filePath(QStringLiteral("maps.pdf"));
    const QString nowhere = QDir(work.path()).filePath(QStringLiteral("no folder/maps.pdf"));
    const struct {
        bool print;
        std::optional<QString> printer;  // the print dialog's answer; nothing cancels
        std::vector<std::string> shown;
        int printDialogs;
    } cases[] = {
        {false, std::nullopt, {"? Print Graph ?"}, 0},
        {true, std::nullopt, {"? Print Graph ?"}, 1},
        {true, pdf, {"? Print Graph ?"}, 1},
        {true, nowhere, {"? Print Graph ?", "Error Printing"}, 1},
    };
    for (const auto& k : cases) {
        dialogs.answers = {k.print};
        if (k.print) dialogs.printers = {k.printer};
        dialogs.printDialogs = 0;
        QTest::mouseClick(c().printButton, Qt::LeftButton);
        EXPECT_EQ(dialogs.take(), k.shown) << k.printer.value_or(QStringLiteral("cancelled")).toStdString();
        EXPECT_EQ(dialogs.printDialogs, k.printDialogs);
    }
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(4) == "%PDF");
    EXPECT_GT(printed.size(), 5000);

    // No printer installed, as on a build machine: the printer as it came fails.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogs.answers = {true};
        dialogs.printers = {QString()};
        QTest::mouseClick(c().printButton, Qt::LeftButton);
        EXPECT_EQ(dialogs.take(), (std::vector<std::string>{"? Print Graph ?", "Error Printing"}));
    }
}

TEST_F(ViewerButtons, RescaleShowsTheColourRangeDialogOnceADrawingHasEnded) {
    EXPECT_TRUE(c().rescaleButton->isHidden());
    write(QStringLiteral("kriged.txt"), kTwoPoints);
    draw(QStringLiteral("kriged.txt"));
    ASSERT_TRUE(c().rescaleButton->isVisible());
    QTest::mouseClick(c().rescaleButton, Qt::LeftButton);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Min Max"));
    EXPECT_EQ(view().windowTitle(), QStringLiteral("Kestro Map"));
    for (const char* name : {"Command1", "Command4", "schange"}) {
        auto* button = view().findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << name;
    }
}

}  // namespace
