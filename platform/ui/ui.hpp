#pragma once
// What the engine and pairstat need of their window run time, free of Qt so
// the programs' logic builds and is tested without a display. The Qt windows
// and the headless console both implement it (platform/window).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::ui {

class TextWindow {
public:
    virtual ~TextWindow() = default;
    // One line (a free-format or formatted record's line, without its line end).
    virtual void writeLine(std::string_view line) = 0;
    // Text placed at a 1-based row and column; the cursor stays after it.
    virtual void writeAt(int row, int column, std::string_view text) = 0;
};

enum class Icon { Stop, Question, Information };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };
enum class ExitMode { CloseAtOnce, AskToClose };

// The 16 palette colours by index (0 black ... 15 bright white), or an RGB colour.
struct Colour {
    static Colour palette(int index) { return {true, index, 0}; }
    static Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {false, 0, (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b};
    }
    bool isPalette = true;
    int index = 15;
    std::uint32_t rgbValue = 0;
};

// A graphics window: pixel viewports, world windows with y upward.
class GraphicsWindow {
public:
    virtual ~GraphicsWindow() = default;
    // Pixel corners, left-top to right-bottom, inclusive.
    virtual void setViewport(int left, int top, int right, int bottom) = 0;
    // World window of the current viewport; y increases upward.
    virtual void setWindow(double xLow, double yLow, double xHigh, double yHigh) = 0;
    virtual void clearViewport() = 0;
    virtual void setColour(Colour colour) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2, bool filled) = 0;
    virtual void ellipse(double x1, double y1, double x2, double y2, bool filled) = 0;
    // Text at a 1-based text row and column of the window, in the current colour.
    virtual void textAt(int row, int column, std::string_view text) = 0;
    // Lines written to the window as to a text unit (progress lines).
    virtual void writeLine(std::string_view line) = 0;
};

class Session {
public:
    virtual ~Session() = default;
    virtual void setAboutText(std::string_view text) = 0;
    // The program's main text window (opened once; later calls return it).
    virtual TextWindow& textWindow(std::string_view title, int rows, int columns) = 0;
    // The standard output window (opened on first use).
    virtual TextWindow& standardOutput() = 0;
    // One value typed by the user; nothing at end of input.
    virtual std::optional<std::string> readValue() = 0;
    virtual Answer messageBox(std::string_view text, std::string_view title, Icon icon,
                              Buttons buttons) = 0;
    virtual GraphicsWindow& graphicsWindow(std::string_view title, int rows, int columns) = 0;
    virtual void setExitMode(ExitMode mode) = 0;
    // The opening text of the end-of-program question after a normal end.
    virtual void setExitQuestion(std::string_view openingText) = 0;
    // Where the graphics window's picture is saved when the program ends
    // (KESTRO_PLOT_PNG); empty: nowhere. A program checks it with its other
    // outputs before it writes anything.
    virtual std::string plotPicturePath() const { return {}; }
};

}  // namespace kestro::ui
