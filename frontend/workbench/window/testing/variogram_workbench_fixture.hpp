#pragma once
// The main window and the workbench window on the offscreen platform, with
// scripted dialogs, the program directory a fresh temporary folder and our
// programs from the build.
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"
#include "frontend/workbench/window/register_variogram_workbench.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "frontend/workbench/window/variogram_workbench.hpp"

namespace kestro::workbench::testing {

class WorkbenchWindowTest : public frontend::testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        registerVariogramWorkbench(*state);
        state->procedures.scanAndChooseColumns = [this](const QString& file) { scanned.push_back(file); };
    }

    // "Fit Variogram" in the main window, as a person clicks it.
    VariogramWorkbench* openWorkbench() {
        click(c->fitVariogramButton);
        auto* window =
            qobject_cast<VariogramWorkbench*>(state->existingWindow(frontend::form_name::variogramWorkbench));
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    template <class Control>
    Control* find(VariogramWorkbench* window, const char* name) {
        auto* control = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    template <class Control>
    Control* rowControl(VariogramWorkbench* window, const char* array, int row) {
        return find<Control>(window, (std::string(array) + "_" + std::to_string(row)).c_str());
    }
    // A list choice by keyboard, which is a choice of the user's.
    void choose(QComboBox* list, int position) {
        ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
        list->setFocus();
        for (int keys = 0; keys < list->count() && list->currentIndex() != position; ++keys)
            QTest::keyClick(list, list->currentIndex() < position ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(list->currentIndex(), position);
    }
    // A 12 x 12 field, x y value: the mean of a 5 x 5 window of fixed
    // pseudo-random numbers, so the values are alike over about 50 units
    // and independent beyond: a variogram that levels off.
    QString writeFieldData() {
        constexpr int kSide = 12, kWindow = 5, kNoiseSide = kSide + kWindow - 1;
        std::vector<double> noise(kNoiseSide * kNoiseSide);
        unsigned state = 12345u;
        for (double& value : noise) {
            state = state * 1103515245u + 12345u;
            value = static_cast<double>((state >> 16) & 0x7fff) / 32768.0;
        }
        const QString path = workFile(QStringLiteral("field data.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column) {
                double sum = 0;
                for (int i = 0; i < kWindow; ++i)
                    for (int j = 0; j < kWindow; ++j) sum += noise[(row + i) * kNoiseSide + column + j];
                out << 10 * column << ' ' << 10 * row << ' ' << 20 + 10 * sum / (kWindow * kWindow) << '\n';
            }
        return path;
    }

    std::vector<QString> scanned;
};

}  // namespace kestro::workbench::testing
