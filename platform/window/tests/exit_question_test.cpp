/*
 * Checks the wording of the end-of-program question, the reading of a yes or no answer, and the
 * choice between windows and console made from environment variables. The first two tests compare
 * results of single calls. The last one changes the process's own environment between calls, so it
 * holds a SavedVariable for each variable it touches.
 */
#include "platform/window/exit_question.hpp"
#include "platform/window/run_environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using kestro::window::exitQuestionText;
using kestro::window::parseYesNo;

namespace {

// The code follows the text directly, so the blank before the 0 is the text's own last character.
TEST(ExitQuestion, NormalEndOpensWithTheProgramsTextAndTheCode) {
    EXPECT_EQ(exitQuestionText(std::string("Program Finished "), 0), "Program Finished 0\nExit Window?");
}

// Code 0 with no text set still counts as a stop, and a text that was set is dropped once the code
// is 3.
TEST(ExitQuestion, StopsGetTheRunTimesOwnWording) {
    EXPECT_EQ(exitQuestionText(std::nullopt, 0), "Program ended with exit code 0\nExit Window?");
    EXPECT_EQ(exitQuestionText(std::string("Program Finished "), 3),
              "Program ended with exit code 3\nExit Window?");
}

TEST(ExitQuestion, YesNoAnswers) {
    const struct {
        const char* line;
        std::optional<bool> answer;
    } cases[] = {
        {"y", true}, {"Yes", true}, {"  y", true}, {"n", false}, {"NO", false},
        {"", std::nullopt}, {"maybe", std::nullopt}, {"1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseYesNo(c.line), c.answer) << c.line;
}

// Restores one environment variable when the test ends.
class SavedVariable {
public:
    // Copies the value, since a later setenv may invalidate the pointer from getenv. An unset
    // variable leaves m_value empty, which the destructor tells apart from an empty string.
    explicit SavedVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name)) m_value = value;
    }
    ~SavedVariable() {
        if (m_value) {
            setenv(m_name, m_value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    void set(const char* value) {
        if (value == nullptr) {
            unsetenv(m_name);
        } else {
            setenv(m_name, value, 1);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

TEST(RunEnvironment, HeadlessWhenAskedOrWithoutADisplay) {
    const struct {
        const char* headless;
        const char* platform;
        const char* display;
        const char* wayland;
        bool expected;
    } cases[] = {
        {"1", nullptr, ":0", nullptr, true},
        {nullptr, "offscreen", ":0", nullptr, true},
        {nullptr, "xcb", nullptr, nullptr, true},
        {nullptr, nullptr, ":0", nullptr, false},
        {nullptr, nullptr, nullptr, "wayland-0", false},
        {"0", "xcb", ":0", nullptr, false},
    };
    SavedVariable headless("KESTRO_HEADLESS"), platform("QT_QPA_PLATFORM"), display("DISPLAY"),
        wayland("WAYLAND_DISPLAY"), png("KESTRO_PLOT_PNG");
    png.set("/tmp/plot.png");
    // Each row sets or unsets all four variables, so nothing carries over from the row before.
    for (const auto& c : cases) {
        headless.set(c.headless);
        platform.set(c.platform);
        display.set(c.display);
        wayland.set(c.wayland);
        const auto environment = kestro::window::readRunEnvironment();
        EXPECT_EQ(environment.headless, c.expected)
            << (c.headless ? c.headless : "-") << ' ' << (c.platform ? c.platform : "-");
        EXPECT_EQ(environment.plotPngPath, "/tmp/plot.png");
    }
}

}  // namespace
