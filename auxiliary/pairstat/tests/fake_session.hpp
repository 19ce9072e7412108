/*
 * Stands in for the user interface so that tests can run the program without a screen. Every text
 * window and the standard output are one shared RecordingTextWindow, so its lines hold their text
 * in the order written. Graphics calls go to an object that ignores them.
 */
#pragma once
// A session that records what the program shows and answers every read with
// end of input, as a closed standard input would.
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.hpp"

namespace kestro::pairstat::testing {

class RecordingTextWindow : public ui::TextWindow {
public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    // The position is dropped, so text written twice to the same place gives two entries.
    void writeAt(int, int, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

class NullGraphicsWindow : public ui::GraphicsWindow {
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

class FakeSession : public ui::Session {
public:
    void setAboutText(std::string_view) override {}
    ui::TextWindow& textWindow(std::string_view, int, int) override { return window; }
    ui::TextWindow& standardOutput() override { return window; }
    std::optional<std::string> readValue() override {
        // Counts the attempts, which shows a test whether the program stopped to wait for input.
        ++reads;
        return std::nullopt;
    }
    ui::Answer messageBox(std::string_view, std::string_view, ui::Icon, ui::Buttons) override {
        // The answer is Ok whichever buttons were offered, and the message is not recorded.
        return ui::Answer::Ok;
    }
    ui::GraphicsWindow& graphicsWindow(std::string_view, int, int) override { return graphics; }
    void setExitMode(ui::ExitMode mode) override { exitMode = mode; }
    void setExitQuestion(std::string_view) override {}

    RecordingTextWindow window;
    NullGraphicsWindow graphics;
    int reads = 0;
    // Empty until the program sets a mode; a later call replaces the earlier one.
    std::optional<ui::ExitMode> exitMode;
};

}  // namespace kestro::pairstat::testing
