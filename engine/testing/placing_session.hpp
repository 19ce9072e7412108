#pragma once
// A window session for tests that keeps where the run placed each text in its
// text window, every line of its standard output window and every call to its
// graphics window, in order.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/recording_graphics.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::engine::testing {

// Text placed at a row and column; a line written in turn has row and column 0.
struct Placed {
    int row = 0, column = 0;
    std::string text;
    bool operator==(const Placed&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "(" << p.row << ", " << p.column << ", \"" << p.text << "\")";
}

class PlacingTextWindow final : public ui::TextWindow {
public:
    void writeLine(std::string_view line) override { written.push_back({0, 0, std::string(line)}); }
    void writeAt(int row, int column, std::string_view text) override {
        placed.push_back({row, column, std::string(text)});
        written.push_back(placed.back());
    }
    std::vector<Placed> placed;   // the texts placed at a row and column
    std::vector<Placed> written;  // every write, lines too
};

class PlacingSession final : public ui::Session {
public:
    void setAboutText(std::string_view) override {}
    ui::TextWindow& textWindow(std::string_view, int, int) override { return text; }
    ui::TextWindow& standardOutput() override { return standard; }
    std::optional<std::string> readValue() override { return std::nullopt; }
    // OK boxes are acknowledged; a question is answered No.
    ui::Answer messageBox(std::string_view, std::string_view, ui::Icon, ui::Buttons buttons) override {
        return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::No;
    }
    ui::GraphicsWindow& graphicsWindow(std::string_view, int, int) override { return graphics; }
    void setExitMode(ui::ExitMode) override {}
    void setExitQuestion(std::string_view) override {}

    PlacingTextWindow text, standard;
    RecordingGraphics graphics;
};

}  // namespace kestro::engine::testing
