// The column chooser driven through its widgets, opened from the main
// window's choosers and from another window through the program's hook.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextStream>

#include "frontend/columns/chooser/column_chooser.hpp"
#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

using namespace kestro::frontend;

namespace {

class ColumnScanTest : public kestro::frontend::testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        registerColumnScan(*state);
    }
    QString writeFile(const QString& name, const QString& text) {
        const QString path = workFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // A header of three words, then records of `columns` numbers.
    QString writeData(const QString& name, int columns, int records = 5) {
        QString text = QStringLiteral("easting northing carbon\n");
        for (int record = 0; record < records; ++record) {
            for (int column = 1; column <= columns; ++column) text += QString::number(record * 10 + column) + ' ';
            text += '\n';
        }
        return writeFile(name, text);
    }
    ColumnChooser* chooser() const {
        return qobject_cast<ColumnChooser*>(state->existingWindow(form_name::columnChooser));
    }
    void setMainColumns(const char* x, const char* y, const char* z) {
        c->xColumnEdit->setText(QString::fromLatin1(x));
        c->yColumnEdit->setText(QString::fromLatin1(y));
        c->dataColumnEdit->setText(QString::fromLatin1(z));
    }
    std::vector<QString> mainColumns() const {
        return {c->columnCountEdit->text(), c->xColumnEdit->text(), c->yColumnEdit->text(), c->dataColumnEdit->text()};
    }
};

TEST_F(ColumnScanTest, TheDataFileChooserScansAndOkCopiesTheChoice) {
    const QString data = writeData(QStringLiteral("soil data.txt"), 4);
    setMainColumns("", "0", "9");
    dialogs.files = {data};
    click(c->browseDataButton);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(chooser()->windowTitle(), QStringLiteral("Data file"));
    EXPECT_EQ(chooser()->fileNameLabel->text(), data);
    EXPECT_EQ(chooser()->firstLines->toPlainText(),
              QStringLiteral("easting northing carbon\n1 2 3 4 \n11 12 13 14 \n21 22 23 24 "));
    // The column count reaches the main window at once, the rest waits for OK.
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(c->xColumnEdit->text(), QString());
    EXPECT_EQ(c->dataFileEdit->text(), data);  // the chooser button sets it itself
    EXPECT_EQ(chooser()->xColumnEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(chooser()->yColumnEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(chooser()->dataColumnEdit->text(), QStringLiteral("4"));

    // The user's own texts are copied as they stand.
    chooser()->yColumnEdit->setText(QStringLiteral(" 3"));
    c->dataFileEdit->clear();
    QPointer<ColumnChooser> shown = chooser();
    QTest::mouseClick(shown->okButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(c->dataFileEdit->text(), data);
    EXPECT_EQ(mainColumns(), (std::vector<QString>{"4", "1", " 3", "4"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    // Counted in memory: nothing is written beside the data or in the current folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"soil data.txt"});
    EXPECT_FALSE(QFile::exists(QStringLiteral("scan")));
}

TEST_F(ColumnScanTest, ProposalsFollowTheMainWindowsColumns) {
    const QString data = writeData(QStringLiteral("four.txt"), 4);
    const struct {
        const char *x, *y, *z;
        std::vector<QString> proposed;
    } cases[] = {
        {"", "0", "3", {"1", "2", "3"}},
        {"7", "2", "3", {"7", "2", "3"}},
        {"2", "1", "5", {"2", "1", "4"}},
        {"2.5", "abc", "-1", {"2.5", "2", "4"}},
    };
    for (const auto& k : cases) {
        setMainColumns(k.x, k.y, k.z);
        state->procedures.scanAndChooseColumns(data);
        ASSERT_NE(chooser(), nullptr);
        EXPECT_EQ((std::vector<QString>{chooser()->xColumnEdit->text(), chooser()->yColumnEdit->text(),
                                        chooser()->dataColumnEdit->text()}),
                  k.proposed);
    }
    // x 7 on a four-column file: OK reports it, copies nothing and stays open.
    setMainColumns("7", "2", "3");
    c->dataFileEdit->setText(QStringLiteral("old.txt"));
    state->procedures.scanAndChooseColumns(data);
    QTest::mouseClick(chooser()->okButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Column x, y, z > No. Column"});
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(c->dataFileEdit->text(), QStringLiteral("old.txt"));
    EXPECT_EQ(mainColumns(), (std::vector<QString>{"4", "7", "2", "3"}));
}

TEST_F(ColumnScanTest, ColumnLimits) {
    // Sixty columns: the chooser shows them, then the warning; OK accepts them.
    const QString wide = writeData(QStringLiteral("wide.txt"), 60);
    state->procedures.scanAndChooseColumns(wide);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Max No. Column = 50"});
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(chooser()->columnCountEdit->text(), QStringLiteral("60"));
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("60"));
    QTest::mouseClick(chooser()->okButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(c->dataFileEdit->text(), wide);

    // 301 typed into the chooser: copied, then reported.
    state->procedures.scanAndChooseColumns(wide);
    dialogs.take();
    chooser()->columnCountEdit->setText(QStringLiteral("301"));
    QTest::mouseClick(chooser()->okButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, No. columns > 300"});
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("301"));
}

TEST_F(ColumnScanTest, AFailedScanShowsNoChooserAndChangesNothing) {
    c->columnCountEdit->setText(QStringLiteral("3"));
    const QString missing = workFile(QStringLiteral("no such data.txt"));
    state->procedures.scanAndChooseColumns(missing);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{("File : " + missing + " not found").toStdString()});
    EXPECT_EQ(chooser(), nullptr);

    const QString short_ = writeFile(QStringLiteral("three lines.txt"), QStringLiteral("x y z\n1 2 3 4 5\n1 2 3 4 5\n"));
    state->procedures.scanAndChooseColumns(short_);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Bad File, Error occured # 62"});
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("3"));

    // A chooser already open stays with the file it shows.
    const QString good = writeData(QStringLiteral("good.txt"), 5);
    state->procedures.scanAndChooseColumns(good);
    ColumnChooser* open = chooser();
    state->procedures.scanAndChooseColumns(short_);
    dialogs.take();
    EXPECT_EQ(chooser(), open);
    EXPECT_EQ(open->fileNameLabel->text(), good);
    EXPECT_EQ(open->columnCountEdit->text(), QStringLiteral("5"));
}

TEST_F(ColumnScanTest, ARescanReusesTheOpenChooser) {
    state->procedures.scanAndChooseColumns(writeData(QStringLiteral("a.txt"), 4));
    ColumnChooser* first = chooser();
    const QString b = writeData(QStringLiteral("b.txt"), 6);
    state->procedures.scanAndChooseColumns(b);
    EXPECT_EQ(chooser(), first);
    EXPECT_EQ(first->fileNameLabel->text(), b);
    EXPECT_EQ(first->columnCountEdit->text(), QStringLiteral("6"));
    EXPECT_TRUE(first->firstLines->toPlainText().startsWith(QStringLiteral("easting northing carbon\n1 2 3 4 5 6")));
}

// The main window's other ways in: "Select Data" and a double click in the file list.
TEST_F(ColumnScanTest, SelectDataAndTheFileList) {
    const QString data = writeData(QStringLiteral("listed.txt"), 3);
    c->dataFileEdit->setText(data);
    c->columnCountEdit->clear();
    click(c->selectDataButton);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("3"));
    chooser()->close();

    c->folderList->setPath(work.path());
    c->tabs->setCurrentIndex(0);
    const QList<QListWidgetItem*> items = c->fileList->findItems(QStringLiteral("listed.txt"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    c->columnCountEdit->clear();
    c->fileList->setCurrentItem(items[0]);
    emit c->fileList->itemDoubleClicked(items[0]);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->fileNameLabel->text(), QDir(work.path()).filePath(QStringLiteral("listed.txt")));
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("3"));
}

// Another window, as the workbench does, calls the scan through the
// program's hook; the main window's boxes receive the choice.
TEST_F(ColumnScanTest, AnotherWindowCallsTheScan) {
    const QString data = writeData(QStringLiteral("for the workbench.txt"), 5);
    QWidget other;
    auto* selectData = new QPushButton(QStringLiteral("Select Data"), &other);
    QObject::connect(selectData, &QPushButton::clicked, [&] { state->procedures.scanAndChooseColumns(data); });
    other.show();
    setMainColumns("0", "0", "0");
    QTest::mouseClick(selectData, Qt::LeftButton);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(c->columnCountEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(c->dataFileEdit->text(), QString());
    QTest::mouseClick(chooser()->okButton, Qt::LeftButton);
    EXPECT_EQ(c->dataFileEdit->text(), data);
    EXPECT_EQ(mainColumns(), (std::vector<QString>{"5", "1", "2", "5"}));
}

}  // namespace
