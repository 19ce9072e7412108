/*
 * Every override turns its arguments into a DrawCall through one private helper, which appends it
 * to a public vector together with the colour then held. Integer coordinates are widened to
 * double, so one vector type holds the numbers of any call. Tests read the vector directly or
 * filter it by kind, and check colours with the two predicates at the end, which tell palette
 * colours from RGB ones.
 */
#pragma once
// A graphics window for tests that records every call in order, with the
// colour in force, so a test can check what a plot drew and where.
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"

namespace kestro::engine::testing {

enum class Draw { viewport, window, clear, colour, move, line, rectangle, ellipse, text, writeLine };

struct DrawCall {
    Draw kind;
    // Empty for clear, colour and writeLine; for text it holds the row, then the column.
    std::vector<double> values;  // the call's numbers in argument order
    bool filled = false;
    std::string text;
    ui::Colour colour;  // the colour in force after the call
};

class RecordingGraphics final : public ui::GraphicsWindow {
public:
    void setViewport(int left, int top, int right, int bottom) override {
        add(Draw::viewport, {double(left), double(top), double(right), double(bottom)});
    }
    void setWindow(double xLow, double yLow, double xHigh, double yHigh) override {
        add(Draw::window, {xLow, yLow, xHigh, yHigh});
    }
    void clearViewport() override { add(Draw::clear, {}); }
    void setColour(ui::Colour colour) override {
        // Set before the call is recorded, so the colour entry already carries the new colour and
        // not the one before it.
        m_colour = colour;
        add(Draw::colour, {});
    }
    void moveTo(double x, double y) override { add(Draw::move, {x, y}); }
    void lineTo(double x, double y) override { add(Draw::line, {x, y}); }
    void rectangle(double x1, double y1, double x2, double y2, bool filled) override {
        add(Draw::rectangle, {x1, y1, x2, y2}, filled);
    }
    void ellipse(double x1, double y1, double x2, double y2, bool filled) override {
        add(Draw::ellipse, {x1, y1, x2, y2}, filled);
    }
    void textAt(int row, int column, std::string_view text) override {
        add(Draw::text, {double(row), double(column)}, false, text);
    }
    void writeLine(std::string_view line) override { add(Draw::writeLine, {}, false, line); }

    std::vector<DrawCall> calls;

    // Returns copies in call order, so the result outlives a later clear().
    std::vector<DrawCall> of(Draw kind) const {
        std::vector<DrawCall> found;
        for (const DrawCall& call : calls)
            if (call.kind == kind) found.push_back(call);
        return found;
    }
    // Empties the record but keeps m_colour, so later calls still carry the last colour set.
    void clear() { calls.clear(); }

private:
    void add(Draw kind, std::vector<double> values, bool filled = false, std::string_view text = {}) {
        calls.push_back({kind, std::move(values), filled, std::string(text), m_colour});
    }
    ui::Colour m_colour;
};

inline bool isPalette(const ui::Colour& colour, int index) {
    return colour.isPalette && colour.index == index;
}
inline bool isRgb(const ui::Colour& colour, int red, int green, int blue) {
    // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 255, 128, 0 gives 0xFF8000. A
    // component above 255 would spill into its neighbour.
    return !colour.isPalette &&
           colour.rgbValue == ((std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue));
}

}  // namespace kestro::engine::testing
