#include "platform/window/console_session.hpp"

#include "platform/numeric/bounded_line.hpp"
#include "platform/window/exit_question.hpp"
#include "platform/window/run_environment.hpp"

namespace kestro::window {

namespace {
// The offscreen platform gives fonts for the picture's text without a display.
int applicationArgumentCount = 3;
char applicationName[] = "kestro";
char platformOption[] = "-platform";
char platformName[] = "offscreen";
char* applicationArguments[] = {applicationName, platformOption, platformName, nullptr};

// How often placed text reaches the output: often enough to watch a run,
// rarely enough that a million progress lines do not slow it.
constexpr std::chrono::milliseconds kPlacedInterval{250};

std::string_view trimmedEnd(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}
}  // namespace

ConsoleSession::ConsoleSession(std::istream& input, std::ostream& output)
    : m_input(input), m_output(output), m_textWindow(output) {}

ConsoleSession::~ConsoleSession() {
    m_textWindow.flushPlaced();
    // The picture's painter and fonts go before the application.
    m_canvas.reset();
}

void ConsoleSession::ConsoleTextWindow::writeLine(std::string_view line) {
    flushPlaced();
    m_output << line << '\n' << std::flush;
}

void ConsoleSession::ConsoleTextWindow::writeAt(int, int, std::string_view text) {
    // Text placed on a screen becomes a line; blanks that only clear the
    // screen print nothing.
    const std::string_view shown = trimmedEnd(text);
    if (shown.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPlaced < kPlacedInterval) {
        m_heldPlaced.assign(shown);
        return;
    }
    m_heldPlaced.clear();
    m_lastPlaced = now;
    m_output << shown << '\n' << std::flush;
}

void ConsoleSession::ConsoleTextWindow::flushPlaced() {
    if (m_heldPlaced.empty()) return;
    m_output << m_heldPlaced << '\n' << std::flush;
    m_heldPlaced.clear();
}

void ConsoleSession::setAboutText(std::string_view text) { m_aboutText = text; }

ui::TextWindow& ConsoleSession::textWindow(std::string_view, int, int) { return m_textWindow; }

ui::TextWindow& ConsoleSession::standardOutput() { return m_textWindow; }

std::optional<std::string> ConsoleSession::readLine() {
    if (m_inputEnded) return std::nullopt;
    std::string line;
    const numeric::BoundedLine read = numeric::readBoundedLine(m_input, line);
    if (read.result == numeric::LineRead::End) {
        m_inputEnded = true;
        return std::nullopt;
    }
    ++m_inputLines;
    if (read.result != numeric::LineRead::Line) {
        m_inputEnded = true;
        m_output << "Standard input: " << numeric::lineFaultText(m_inputLines, read) << "; taken as the end of input\n"
                 << std::flush;
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> ConsoleSession::readValue() { return readLine(); }

std::optional<bool> ConsoleSession::readYesNo() {
    while (const std::optional<std::string> line = readLine()) {
        if (const std::optional<bool> answer = parseYesNo(*line)) return answer;
        m_output << "Please answer y or n.\n" << std::flush;
    }
    return std::nullopt;
}

ui::Answer ConsoleSession::messageBox(std::string_view text, std::string_view title, ui::Icon,
                                      ui::Buttons buttons) {
    m_output << title << ": " << text;
    if (buttons == ui::Buttons::Ok) {
        m_output << '\n' << std::flush;
        return ui::Answer::Ok;
    }
    m_output << " (y/n)\n" << std::flush;
    // No answer at all means No: the cautious choice for a question.
    return readYesNo().value_or(false) ? ui::Answer::Yes : ui::Answer::No;
}

ui::GraphicsWindow& ConsoleSession::graphicsWindow(std::string_view, int rows, int columns) {
    if (!m_canvas) {
        if (QCoreApplication::instance() == nullptr) {
            m_application = std::make_unique<QGuiApplication>(applicationArgumentCount,
                                                              applicationArguments);
        }
        m_canvas = std::make_unique<GraphicsCanvas>(rows, columns, &m_output);
    }
    return *m_canvas;
}

void ConsoleSession::setExitMode(ui::ExitMode mode) { m_exitMode = mode; }

void ConsoleSession::setExitQuestion(std::string_view openingText) {
    m_exitOpening = std::string(openingText);
}

// The run time saves the picture there (run_program.cpp).
std::string ConsoleSession::plotPicturePath() const { return readRunEnvironment().plotPngPath; }

void ConsoleSession::finish(int exitCode) {
    m_textWindow.flushPlaced();
    if (m_exitMode != ui::ExitMode::AskToClose) return;
    m_output << exitQuestionText(m_exitOpening, exitCode) << " (y/n)\n" << std::flush;
    // Without a window there is nothing left open either way; the answer is
    // read so that scripted input stays in step.
    readYesNo();
}

}  // namespace kestro::window
