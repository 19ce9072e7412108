// Default instances of the forms: created on first use, shown again when open,
// created afresh after they were destroyed.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

// Registers one plain widget under "View" and counts how often its factory runs, which tells a
// window shown again from one made anew.
class ProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        state.registerWindow(QStringLiteral("View"), [this](ProgramState&) {
            ++created;
            return new QWidget;
        });
    }
    // Declared before the state, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    kestro::frontend::testing::ScriptedDialogs dialogs;
    ProgramState state{dialogs, ProgramDirectory(QString(), QString())};
    int created = 0;
};

TEST_F(ProgramStateTest, AWindowIsCreatedOnFirstUseOnly) {
    EXPECT_EQ(state.existingWindow(QStringLiteral("View")), nullptr);
    QWidget* first = state.window(QStringLiteral("View"));
    ASSERT_NE(first, nullptr);
    // window() creates the widget but leaves it hidden; only showWindow() makes it visible.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(state.showWindow(QStringLiteral("View")));
    EXPECT_TRUE(state.showWindow(QStringLiteral("View")));
    EXPECT_EQ(state.window(QStringLiteral("View")), first);
    EXPECT_TRUE(first->isVisible());
    // Two calls of window() and two of showWindow() share the one instance.
    EXPECT_EQ(created, 1);
}

TEST_F(ProgramStateTest, AnUnregisteredWindowOpensNothing) {
    EXPECT_FALSE(state.isRegistered(QStringLiteral("FitVar")));
    EXPECT_EQ(state.window(QStringLiteral("FitVar")), nullptr);
    EXPECT_FALSE(state.showWindow(QStringLiteral("FitVar")));
}

TEST_F(ProgramStateTest, ADestroyedWindowIsCreatedAfresh) {
    QWidget* first = state.window(QStringLiteral("View"));
    // Deleted behind the state's back, as a window that deletes itself on close would be. The map
    // entry stays but its guarded pointer turns null, so the lookup below finds no window and the
    // next request brings the count to 2.
    delete first;
    EXPECT_EQ(state.existingWindow(QStringLiteral("View")), nullptr);
    EXPECT_NE(state.window(QStringLiteral("View")), nullptr);
    EXPECT_EQ(created, 2);
    state.unloadWindow(QStringLiteral("View"));
    // Holds without an event loop running, since unloadWindow() drops the entry before the widget
    // itself is destroyed.
    EXPECT_EQ(state.existingWindow(QStringLiteral("View")), nullptr);
}

TEST_F(ProgramStateTest, SharedValuesStartUnset) {
    EXPECT_EQ(state.shared.modelNumber, 0);
    EXPECT_EQ(state.shared.parameterCount, 3);
    EXPECT_TRUE(state.pickedFile.isEmpty());
    EXPECT_FALSE(state.procedures.scanAndChooseColumns);
}

}  // namespace

// Every window that writes exchange files or starts a program enters the
// program folder first; a folder that has gone says which.
TEST_F(ProgramStateTest, AMissingProgramFolderIsNamedAndNotEntered) {
    // The current folder belongs to the whole process, so it is noted here and put back at the end
    // for the tests that follow.
    const QString before = QDir::currentPath();
    const QString missing = QDir::temp().filePath(QStringLiteral("kestro-no-such-folder"));
    // The case means something only while no such folder exists; stopping here leaves the current
    // folder untouched.
    ASSERT_FALSE(QDir(missing).exists());
    ProgramState elsewhere{dialogs, ProgramDirectory(QString(), missing)};
    EXPECT_FALSE(elsewhere.enterProgramFolder(nullptr));
    EXPECT_EQ(dialogs.take(), (std::vector<std::string>{"Cannot change to the program folder " + missing.toStdString() +
                                                        "; check that it exists."}));
    EXPECT_EQ(QDir::currentPath(), before);

    ProgramState here{dialogs, ProgramDirectory(QString(), QDir::tempPath())};
    EXPECT_TRUE(here.enterProgramFolder(nullptr));
    EXPECT_TRUE(dialogs.take().empty());
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link, which makes the two spellings differ.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    QDir::setCurrent(before);
}
