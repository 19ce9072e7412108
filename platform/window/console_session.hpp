#pragma once
// The run time without a display: text windows write to an output stream,
// questions read their answers from an input stream, and the end of input
// takes each question's default, so no run waits for ever.
#include <QGuiApplication>

#include <chrono>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/ui/ui.hpp"
#include "platform/window/graphics_canvas.hpp"

namespace kestro::window {

class ConsoleSession final : public ui::Session {
public:
    ConsoleSession(std::istream& input, std::ostream& output);
    ~ConsoleSession() override;

    void setAboutText(std::string_view text) override;
    ui::TextWindow& textWindow(std::string_view title, int rows, int columns) override;
    ui::TextWindow& standardOutput() override;
    std::optional<std::string> readValue() override;
    ui::Answer messageBox(std::string_view text, std::string_view title, ui::Icon icon,
                          ui::Buttons buttons) override;
    ui::GraphicsWindow& graphicsWindow(std::string_view title, int rows, int columns) override;
    void setExitMode(ui::ExitMode mode) override;
    void setExitQuestion(std::string_view openingText) override;
    std::string plotPicturePath() const override;

    // The picture of the graphics window, when one was opened.
    GraphicsCanvas* canvas() { return m_canvas.get(); }
    // The end-of-program question when the exit mode asks it; the end of
    // input answers Yes (close).
    void finish(int exitCode);

private:
    class ConsoleTextWindow final : public ui::TextWindow {
    public:
        explicit ConsoleTextWindow(std::ostream& output) : m_output(output) {}
        void writeLine(std::string_view line) override;
        void writeAt(int row, int column, std::string_view text) override;
        // Prints the placed text still held back, if any.
        void flushPlaced();

    private:
        std::ostream& m_output;
        // Placed text is a screen's status (progress lines rewritten for every
        // kriged point): printed at most every kPlacedInterval, the latest one
        // held back until then or until the next line.
        std::string m_heldPlaced;
        std::chrono::steady_clock::time_point m_lastPlaced{};
    };

    // One line of input, at most numeric::kLongestLine long; nothing at the
    // end of input. A longer line, or a failed read, ends the input for good
    // (said once on the output): /dev/zero as input must not fill the memory
    // or ask for ever.
    std::optional<std::string> readLine();
    // Reads until a Yes/No answer or the end of input (nothing).
    std::optional<bool> readYesNo();

    std::istream& m_input;
    bool m_inputEnded = false;
    long m_inputLines = 0;
    std::ostream& m_output;
    ConsoleTextWindow m_textWindow;
    std::unique_ptr<QGuiApplication> m_application;
    std::unique_ptr<GraphicsCanvas> m_canvas;
    ui::ExitMode m_exitMode = ui::ExitMode::CloseAtOnce;
    std::optional<std::string> m_exitOpening;
    std::string m_aboutText;
};

}  // namespace kestro::window
