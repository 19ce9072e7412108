#pragma once
// The Session that a program's thread uses while the windows live on the GUI
// thread: writes go into thread-safe grids and pictures at once, windows are
// opened by posting to the GUI thread, and questions wait for its answer.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/ui.hpp"
#include "platform/window/frame_window.hpp"
#include "platform/window/graphics_canvas.hpp"
#include "platform/window/text_grid.hpp"

namespace kestro::window {

class GuiSession final : public ui::Session {
public:
    explicit GuiSession(FrameWindow& frame);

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

    ui::ExitMode exitMode() const;
    std::optional<std::string> exitOpening() const;
    std::shared_ptr<GraphicsCanvas> canvas() const;

private:
    template <typename Function>
    void post(Function function);

    FrameWindow& m_frame;
    mutable std::mutex m_mutex;
    std::shared_ptr<TextGrid> m_textWindow;
    std::shared_ptr<TextGrid> m_standardOutput;
    std::shared_ptr<GraphicsCanvas> m_canvas;
    ui::ExitMode m_exitMode = ui::ExitMode::CloseAtOnce;
    std::optional<std::string> m_exitOpening;
};

}  // namespace kestro::window
