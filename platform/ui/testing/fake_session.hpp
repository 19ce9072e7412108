/*
 * Stands in for the window run time, so that a program's logic can run in a test without a
 * display. A test fills typedValues and answers beforehand, runs the code under test against the
 * Session interface, and then inspects the public members. Text output is kept in order of
 * arrival, while drawing calls are discarded. Both queues are consumed from the front, and an
 * empty one gives a fixed reply instead of blocking.
 */
#pragma once
// A window session for tests: records every line and message box, answers
// typed values and Yes/No questions from queues.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"

namespace kestro::ui::testing {

class RecordingTextWindow final : public ui::TextWindow {
public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    // The position is dropped, so placed text appears in `lines` as one more entry, in the order
    // of the calls.
    void writeAt(int, int, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

class NullGraphics final : public ui::GraphicsWindow {
public:
    void setViewport(int, int, int, int) override {}
    void setWindow(double, double, double, double) override {}
    void clearViewport() override {}
    void setColour(ui::Colour) override {}
    void moveTo(double, double) override {}
    void lineTo(double, double) override {}
    void rectangle(double, double, double, double, bool) override {}
    void ellipse(double, double, double, double, bool) override {}
    void textAt(int, int, std::string_view) override {}
    void writeLine(std::string_view) override {}
};

struct MessageBoxCall {
    std::string text, title;
    ui::Icon icon;
    ui::Buttons buttons;
};

class FakeSession final : public ui::Session {
public:
    // The parameter hides the member `text` here, so it is the string that is stored, not the
    // window.
    void setAboutText(std::string_view text) override { aboutText = text; }
    ui::TextWindow& textWindow(std::string_view title, int rows, int columns) override {
        windowTitle = title;
        windowRows = rows;
        windowColumns = columns;
        // The same window is returned whatever the title, so lines from several calls collect in
        // one list.
        return text;
    }
    ui::TextWindow& standardOutput() override { return standard; }
    std::optional<std::string> readValue() override {
        // Counted before the queue is checked, so a request that meets the end of input counts
        // too.
        ++valuesAsked;
        if (typedValues.empty()) return std::nullopt;
        std::string value = typedValues.front();
        typedValues.pop_front();
        return value;
    }
    ui::Answer messageBox(std::string_view message, std::string_view title, ui::Icon icon,
                          ui::Buttons buttons) override {
        boxes.push_back({std::string(message), std::string(title), icon, buttons});
        // An Ok box takes nothing from `answers`; only YesNo boxes use up the queue, and they get
        // No once it is empty.
        if (buttons == ui::Buttons::Ok) return ui::Answer::Ok;
        if (answers.empty()) return ui::Answer::No;
        const ui::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    ui::GraphicsWindow& graphicsWindow(std::string_view, int, int) override { return graphics; }
    void setExitMode(ui::ExitMode mode) override { exitMode = mode; }
    void setExitQuestion(std::string_view openingText) override { exitQuestion = openingText; }

    // Searches the main text window only; lines sent to standardOutput() are in `standard`.
    bool hasLine(std::string_view wanted) const {
        for (const auto& line : text.lines)
            if (line == wanted) return true;
        return false;
    }
    bool hasLineStarting(std::string_view wanted) const {
        for (const auto& line : text.lines)
            if (line.rfind(wanted, 0) == 0) return true;
        return false;
    }

    RecordingTextWindow text, standard;
    NullGraphics graphics;
    std::string aboutText, windowTitle;
    int windowRows = 0, windowColumns = 0;
    std::deque<std::string> typedValues;
    std::deque<ui::Answer> answers;
    int valuesAsked = 0;
    std::vector<MessageBoxCall> boxes;
    ui::ExitMode exitMode = ui::ExitMode::CloseAtOnce;
    // Empty until setExitQuestion is called, which tells "never set" from a question set to an
    // empty text.
    std::optional<std::string> exitQuestion;
};

}  // namespace kestro::ui::testing
