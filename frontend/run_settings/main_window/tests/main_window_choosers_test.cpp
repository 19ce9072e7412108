// The main window's file choosers, lists and the buttons that open windows.
#include <QListWidget>

#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

using namespace kestro::frontend;

namespace {

using MainWindowChoosers = kestro::frontend::testing::MainWindowTest;

// Picking a file also changes the prediction area: the grid file option becomes checked and the
// data range option, which is checked at the start, is cleared.
TEST_F(MainWindowChoosers, TheGridFileChooser) {
    dialogs.files = {QStringLiteral("/data/grid.txt")};
    click(c->browseGridButton);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Grid File ..."));
    EXPECT_FALSE(dialogs.fileRequests.back().save);
    EXPECT_EQ(c->gridFileEdit->text(), QStringLiteral("/data/grid.txt"));
    EXPECT_TRUE(c->gridFileOption->isChecked());
    EXPECT_FALSE(c->dataRangeOption->isChecked());
    // Cancelled: the box is emptied, the choice stays.
    dialogs.files = {std::nullopt};
    click(c->browseGridButton);
    EXPECT_EQ(c->gridFileEdit->text(), QString());
    EXPECT_TRUE(c->gridFileOption->isChecked());
}

TEST_F(MainWindowChoosers, TheOutputChooserSplitsFolderAndName) {
    struct Case {
        std::optional<QString> chosen;
        const char* krigedFile;
        const char* outputDirectory;
    };
    // Each row starts from the boxes as the row before left them, so the order matters: the
    // "field7.txt" and "/" expected by the last two rows were set by the second. That row also
    // shows that a file directly in the root gives the folder "/", not an empty text.
    const Case cases[] = {
        {QStringLiteral("/home/ann/results/field7.txt"), "field7.txt", "/home/ann/results"},
        {QStringLiteral("/field7.txt"), "field7.txt", "/"},
        {QStringLiteral("plain.txt"), "field7.txt", "/"},                    // no folder: nothing changes
        {std::nullopt, "field7.txt", "/"},                                   // cancelled, name without folder
    };
    for (const Case& k : cases) {
        dialogs.files = {k.chosen};
        click(c->browseOutputButton);
        // The title is compared exactly, with its leading and trailing blank.
        EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral(" Save output as .. "));
        EXPECT_TRUE(dialogs.fileRequests.back().save);
        EXPECT_EQ(c->krigedFileEdit->text().toStdString(), k.krigedFile);
        EXPECT_EQ(c->outputDirectoryEdit->text().toStdString(), k.outputDirectory);
    }
    // A cancelled dialog hands back a name that holds a path, which is split too.
    c->krigedFileEdit->setText(QStringLiteral("/srv/out/k.txt"));
    dialogs.files = {std::nullopt};
    click(c->browseOutputButton);
    // The dialog is offered the whole text of the box as its starting name. Cancelling returns
    // that text, so the split at the last slash gives "/srv/out" and "k.txt".
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("/srv/out/k.txt"));
    EXPECT_EQ(c->krigedFileEdit->text(), QStringLiteral("k.txt"));
    EXPECT_EQ(c->outputDirectoryEdit->text(), QStringLiteral("/srv/out"));
}

TEST_F(MainWindowChoosers, TheDataFileChooserScansBeforeSettingTheName) {
    std::vector<std::pair<QString, QString>> scans;  // the name scanned, the data file box at that moment
    // The hook notes what the box holds while the scan is running, which the final text of the box
    // could not tell.
    state->procedures.scanAndChooseColumns = [&](const QString& name) {
        scans.emplace_back(name, c->dataFileEdit->text());
    };
    dialogs.files = {std::nullopt};
    form->browseDataFile();
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Data File ..."));
    EXPECT_TRUE(scans.empty());
    EXPECT_EQ(c->dataFileEdit->text(), QString());
    dialogs.files = {QStringLiteral("/data/soil.txt")};
    click(c->browseDataButton);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].first, QStringLiteral("/data/soil.txt"));
    // The box was still empty during the scan, so a scan has to use the name it is handed and not
    // read it from the box.
    EXPECT_EQ(scans[0].second, QString());
    EXPECT_EQ(c->dataFileEdit->text(), QStringLiteral("/data/soil.txt"));
    // This button scans the name already in the box and asks for no file, so the count goes from 1
    // to 2.
    click(c->selectDataButton);
    EXPECT_EQ(scans.size(), 2u);
    // With no name in the box the button must not reach the scan, and the count stays at 2.
    c->dataFileEdit->clear();
    click(c->selectDataButton);
    EXPECT_EQ(scans.size(), 2u);
}

TEST_F(MainWindowChoosers, TheFolderAndFileLists) {
    const QDir dir(work.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("field")));
    ASSERT_TRUE(dir.mkdir(QStringLiteral(".cache")));
    // The files are made out of order and one has a leading dot. The count of 2 and "a.txt" in row
    // 0 below therefore show that the list is sorted and leaves hidden files out.
    for (const char* name : {"field/b.txt", "field/a.txt", "field/.hidden"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString outdir = c->outputDirectoryEdit->text();
    ASSERT_TRUE(c->folderList->setPath(work.path()));
    EXPECT_EQ(c->folderList->item(0)->text(), QStringLiteral(".."));
    EXPECT_TRUE(c->folderList->findItems(QStringLiteral(".cache"), Qt::MatchExactly).isEmpty());
    c->folderList->setCurrentItem(c->folderList->findItems(QStringLiteral("field"), Qt::MatchExactly).front());
    // The signal is sent directly because the platform's style decides whether one click or two
    // activates an item.
    emit c->folderList->itemActivated(c->folderList->currentItem());
    EXPECT_EQ(c->fileList->count(), 2);
    EXPECT_EQ(c->fileList->item(0)->text(), QStringLiteral("a.txt"));
    EXPECT_EQ(c->outputDirectoryEdit->text(), outdir);  // moving in the list leaves the output folder

    std::vector<QString> scans;
    state->procedures.scanAndChooseColumns = [&](const QString& name) { scans.push_back(name); };
    c->fileList->setCurrentRow(1);
    emit c->fileList->itemClicked(c->fileList->item(1));
    EXPECT_EQ(c->dataFileEdit->text(), dir.filePath(QStringLiteral("field/b.txt")));
    // A single click only fills in the name. The double click below is what starts the scan, and
    // it does so once.
    EXPECT_TRUE(scans.empty());
    emit c->fileList->itemDoubleClicked(c->fileList->item(1));
    EXPECT_EQ(scans, std::vector<QString>{dir.filePath(QStringLiteral("field/b.txt"))});

    // In the root a file's path has one slash.
    ASSERT_TRUE(c->folderList->setPath(QStringLiteral("/")));
    // The root has no parent folder, so its list does not begin with a way up.
    EXPECT_NE(c->folderList->item(0)->text(), QStringLiteral(".."));
    // What the root really holds differs between machines, so a known name takes its place.
    // Joining "/" and "x.txt" must give "/x.txt", not "//x.txt".
    c->fileList->clear();
    c->fileList->addItem(QStringLiteral("x.txt"));
    c->fileList->setCurrentRow(0);
    emit c->fileList->itemClicked(c->fileList->item(0));
    EXPECT_EQ(c->dataFileEdit->text(), QStringLiteral("/x.txt"));

    // A folder that cannot be read keeps the list where it was, and says so.
    EXPECT_FALSE(c->folderList->setPath(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(c->folderList->path(), QStringLiteral("/"));
    EXPECT_EQ(dialogs.take().size(), 1u);
}

// Moving through the file list by keyboard picks the file as a click does;
// tabbing into the list picks nothing.
TEST_F(MainWindowChoosers, TheFileListByKeyboard) {
    const QDir dir(work.path());
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(c->folderList->setPath(work.path()));
    ASSERT_EQ(c->fileList->count(), 2);
    std::vector<QString> scans;
    state->procedures.scanAndChooseColumns = [&](const QString& name) { scans.push_back(name); };
    // When focus arrives by Tab and no item is current, Qt's item view makes one current by
    // itself. That change must not count as a choice, so the data file box has to stay empty.
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(c->fileList, &tabbedIn);
    EXPECT_EQ(c->dataFileEdit->text(), QString());
    // Two presses end on "b.txt" whether or not the focus event already made the first row
    // current, since Down stops at the last row.
    QTest::keyClick(c->fileList, Qt::Key_Down);
    QTest::keyClick(c->fileList, Qt::Key_Down);
    EXPECT_EQ(c->dataFileEdit->text().toStdString(), dir.filePath(QStringLiteral("b.txt")).toStdString());
    QTest::keyClick(c->fileList, Qt::Key_Up);
    EXPECT_EQ(c->dataFileEdit->text().toStdString(), dir.filePath(QStringLiteral("a.txt")).toStdString());
    // Moving by keyboard fills in the name at each step but does not start a scan.
    EXPECT_TRUE(scans.empty());
    // A new folder empties the list without picking anything.
    c->dataFileEdit->setText(QStringLiteral("kept.txt"));
    // Emptying the list changes its current item too, and that change must not overwrite the name
    // in the box.
    ASSERT_TRUE(c->folderList->setPath(QStringLiteral("/")));
    EXPECT_EQ(c->dataFileEdit->text(), QStringLiteral("kept.txt"));
}

TEST_F(MainWindowChoosers, EachButtonOpensItsWindowOnceWhenItExists) {
    // Until a window is hooked in, its button opens nothing.
    click(c->fitVariogramButton);
    click(c->outputConversionButton);
    click(c->viewOutputButton);
    // Counts how often each window is built, by its registered name.
    std::map<QString, int> created;
    for (const char* name : {form_name::variogramWorkbench, form_name::outputConverter, form_name::resultMapViewer}) {
        // Registration comes after the first clicks, so a button that found nothing before must
        // look again. The name is captured by value because the function runs after this loop has
        // moved on.
        state->registerWindow(name, [&created, name](ProgramState&) {
            ++created[QString::fromLatin1(name)];
            auto* window = new QWidget;
            window->setObjectName(QString::fromLatin1(name));
            return window;
        });
    }
    // The second round must find the windows built in the first, which keeps each count at 1.
    for (int round = 0; round < 2; ++round)
        for (QPushButton* button : {c->fitVariogramButton, c->outputConversionButton, c->viewOutputButton})
            click(button);
    for (const char* name : {form_name::variogramWorkbench, form_name::outputConverter, form_name::resultMapViewer}) {
        EXPECT_EQ(created[QString::fromLatin1(name)], 1) << name;
        EXPECT_TRUE(state->existingWindow(name)->isVisible()) << name;
    }
}

// The exit button and the window's own close both lead to the endProgram hook, which the fixture
// replaces with a counter so that the test process keeps running.
TEST_F(MainWindowChoosers, ClosingTheWindowEndsTheProgram) {
    form->show();
    click(c->exitButton);
    EXPECT_EQ(endings, 1);
    // Shown again so that the second ending also starts from an open window. The count goes from 1
    // to 2, one for each way out.
    form->show();
    form->close();
    EXPECT_EQ(endings, 2);
}

}  // namespace
