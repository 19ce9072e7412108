#pragma once
// A main window on the offscreen platform with scripted dialogs, its program
// directory a fresh temporary folder, our programs from the build.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend::testing {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(work.isValid());
        startFolder = QDir::currentPath();
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(programsFolder(), work.path()));
        state->endProgram = [this] { ++endings; };
        state->registerWindow(form_name::mainWindow, [](ProgramState& s) { return new MainWindow(s); });
        form = state->form<MainWindow>(form_name::mainWindow);
        c = &form->controls();
        form->show();
    }
    void TearDown() override {
        state.reset();
        QDir::setCurrent(startFolder);
    }
    virtual QString programsFolder() const { return QStringLiteral(KESTRO_BIN_DIR); }

    QString workFile(const QString& name) const { return QDir(work.path()).filePath(name); }
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A stand-in for one of our programs: a shell script in `folder`.
    static void writeStandIn(const QString& folder, const QString& name, const QByteArray& script) {
        QFile program(QDir(folder).filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(script);
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Only the data file and its columns set, as after a fresh start.
    void setDataFile(const QString& name) {
        c->dataFileEdit->setText(name);
        c->columnCountEdit->setText(QStringLiteral("3"));
        c->xColumnEdit->setText(QStringLiteral("1"));
        c->yColumnEdit->setText(QStringLiteral("2"));
        c->dataColumnEdit->setText(QStringLiteral("3"));
    }
    // Clicks a button as a person would: on its tab, brought to the front.
    void click(QAbstractButton* button) {
        for (int tab = 0; tab < c->tabs->count(); ++tab)
            if (c->tabs->widget(tab)->isAncestorOf(button)) c->tabs->setCurrentIndex(tab);
        // Options and check boxes take clicks on their mark and caption only.
        const QPoint mark(std::min(10, button->width() / 2), button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, mark);
    }

    QTemporaryDir work;
    QString startFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
    MainWindow* form = nullptr;
    MainWindowControls* c = nullptr;
    int endings = 0;
};

}  // namespace kestro::frontend::testing
