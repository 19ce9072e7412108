// Every reader of the front end, driven through its window, refuses by name
// what is not a file before opening it (a named pipe must give a message,
// not a frozen window) and stops at a line longer than the programs' limit:
// the column scan, the digitiser's data reader, the map viewer's readers of
// the kriged output and "out.kov", and the workbench's readers of the data
// file and of "variofitted".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/program/register_windows.hpp"
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"
#include "platform/files/testing/non_regular_files.hpp"

using namespace kestro::frontend;

namespace {

namespace fs = std::filesystem;

// What stands at the name a reader is given.
enum class Thing { NamedPipe, Folder, CharacterDevice, LineTooLong };

struct ThingCase {
    const char* name;
    Thing thing;
    std::string expected;  // in the message, after the file's name
};

const ThingCase kThings[] = {
    {"a named pipe", Thing::NamedPipe, "a named pipe (FIFO), not a file"},
    {"a folder", Thing::Folder, "a folder, not a file"},
    {"/dev/zero", Thing::CharacterDevice, "a character device, not a file"},
    {"a line past the limit", Thing::LineTooLong, "line 1 is longer than 1048576 characters"},
};

class FileReaders : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(work.isValid());
    }
    void TearDown() override { endProgram(); }

    // A program of its own for every case: no window remembers another's file.
    void startProgram() {
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(QStringLiteral(KESTRO_BIN_DIR), work.path()));
        registerWindows(*state);
        main = state->form<MainWindow>(form_name::mainWindow);
        main->show();
    }
    void endProgram() {
        state.reset();
        pipe.reset();
        dialogs.shown.clear();
        dialogs.files.clear();
        for (const auto& entry : fs::directory_iterator(work.path().toStdString())) fs::remove_all(entry.path());
    }

    fs::path workPath(const std::string& name) const { return fs::path(work.path().toStdString()) / name; }

    // Puts `thing` at `path`; a named pipe comes with its guard.
    void make(Thing thing, const fs::path& path) {
        switch (thing) {
        case Thing::NamedPipe:
            pipe = std::make_unique<kestro::files::testing::FifoReleasedAfter>(path);
            ASSERT_TRUE(pipe->made());
            break;
        case Thing::Folder: fs::create_directory(path); break;
        case Thing::CharacterDevice: fs::create_symlink("/dev/zero", path); break;
        case Thing::LineTooLong: std::ofstream(path) << std::string(1024 * 1024 + 1, '7') << "\n1 2 3\n"; break;
        }
    }
    void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // A button of the main window, clicked on its own tab.
    void click(QAbstractButton* button) {
        QTabWidget* tabs = main->controls().tabs;
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->widget(tab)->isAncestorOf(button)) tabs->setCurrentIndex(tab);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void setColumns() {
        const MainWindowControls& c = main->controls();
        c.columnCountEdit->setText(QStringLiteral("3"));
        c.xColumnEdit->setText(QStringLiteral("1"));
        c.yColumnEdit->setText(QStringLiteral("2"));
        c.dataColumnEdit->setText(QStringLiteral("3"));
    }
    kestro::workbench::VariogramWorkbench* openWorkbench() {
        click(main->controls().fitVariogramButton);
        return qobject_cast<kestro::workbench::VariogramWorkbench*>(
            state->existingWindow(form_name::variogramWorkbench));
    }
    void openInViewer(const fs::path& file) {
        state->showWindow(form_name::resultMapViewer);
        auto* view = qobject_cast<ResultMapViewer*>(state->existingWindow(form_name::resultMapViewer));
        ASSERT_NE(view, nullptr);
        dialogs.files = {QString::fromStdString(file.string())};
        QTest::mouseClick(view->controls().openFileButton, Qt::LeftButton);
    }

    QTemporaryDir work;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
    MainWindow* main = nullptr;
    std::unique_ptr<kestro::files::testing::FifoReleasedAfter> pipe;
};

TEST_F(FileReaders, WhatIsNotAFileIsRefusedByNameAndALongLineStopsTheReading) {
    struct Reader {
        const char* name;
        const char* file;  // the name in the work folder where the thing stands
        std::function<void(const fs::path&)> read;
    };
    const Reader readers[] = {
        {"column scan", "data.txt",
         [this](const fs::path& path) {
             dialogs.files = {QString::fromStdString(path.string())};
             click(main->controls().browseDataButton);
         }},
        {"digitiser", "data.txt",
         [this](const fs::path& path) {
             main->controls().dataFileEdit->setText(QString::fromStdString(path.string()));
             setColumns();
             click(main->controls().generateBoundaryButton);
         }},
        {"map viewer, kriged output", "kriged.txt", [this](const fs::path& path) { openInViewer(path); }},
        {"map viewer, out.kov", "out.kov",
         [this](const fs::path&) {
             const fs::path kriged = workPath("kriged.txt");
             writeText(kriged, "header\n1 0 0 1 0.2\n2 10 10 2 0.1\n");
             openInViewer(kriged);
         }},
        {"workbench, data file", "data.txt",
         [this](const fs::path& path) {
             main->controls().dataFileEdit->setText(QString::fromStdString(path.string()));
             setColumns();
             auto* workbench = openWorkbench();
             ASSERT_NE(workbench, nullptr);
             workbench->loadVariogramData();
         }},
        {"workbench, variofitted", "variofitted",
         [this](const fs::path&) {
             auto* workbench = openWorkbench();
             ASSERT_NE(workbench, nullptr);
             auto* models = workbench->findChild<QComboBox*>(QStringLiteral("varmodel"));
             ASSERT_NE(models, nullptr);
             // A choice of the user's loads the model's fitted block.
             models->setFocus();
             QTest::keyClick(models, models->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
    };
    for (const Reader& reader : readers) {
        for (const ThingCase& thing : kThings) {
            SCOPED_TRACE(std::string(reader.name) + ", " + thing.name);
            startProgram();
            const fs::path path = workPath(reader.file);
            make(thing.thing, path);
            reader.read(path);
            QApplication::processEvents();
            if (pipe) {
                EXPECT_FALSE(pipe->released()) << "the reader waited on the named pipe";
            }
            ASSERT_EQ(dialogs.shown.size(), 1u);
            const std::string& message = dialogs.shown.front();
            EXPECT_NE(message.find(reader.file), std::string::npos) << message;
            EXPECT_NE(message.find(thing.expected), std::string::npos) << message;
            endProgram();
        }
    }
}

}  // namespace
