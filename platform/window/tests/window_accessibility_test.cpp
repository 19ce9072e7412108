// What a screen reader reads of the program's windows: the text window's
// lines (the run's messages and its questions) and the text written on the
// graphics window, through Qt's accessibility interfaces; and the changes it
// is told of as lines come and go.
#include "platform/window/accessible_text.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/frame_window.hpp"
#include "platform/window/graphics_widget.hpp"
#include "platform/window/text_grid_widget.hpp"

using kestro::window::FrameWindow;
using kestro::window::GraphicsCanvas;
using kestro::window::GraphicsWidget;
using kestro::window::TextChange;
using kestro::window::TextGrid;
using kestro::window::TextGridWidget;
using kestro::window::textChanges;

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argumentCount = 1;
        static char name[] = "window_accessibility_test";
        static char* arguments[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argumentCount, arguments);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The window's one widget of that class (neither has a meta-object of its
// own, so findChild would take any scroll area or widget).
template <class Widget>
Widget* find(const FrameWindow& frame) {
    for (QWidget* widget : frame.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Widget*>(widget)) return found;
    return nullptr;
}

QString allText(QAccessibleInterface* window) {
    QAccessibleTextInterface* text = window->textInterface();
    return text == nullptr ? QStringLiteral("(no text)") : text->text(0, text->characterCount());
}

TEST(WindowAccessibility, TheTextWindowsLinesAreReadableAsTheyAreWritten) {
    FrameWindow frame(QStringLiteral("KESTRO"));
    // Five rows on the screen and two lines of scrollback.
    const auto grid = std::make_shared<TextGrid>(5, 60, 2);
    frame.openTextWindow(grid, QStringLiteral("KESTRO"));
    auto* widget = find<TextGridWidget>(frame);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Terminal);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("KESTRO"));
    EXPECT_TRUE(window->state().readOnly);
    EXPECT_EQ(allText(window), QString());

    grid->writeLine("          NUMBER OF INTERPOLATIONS =       2601   ");
    grid->writeLine("");
    grid->writeAt(4, 3, "Kriging point       12 of     2601");
    EXPECT_EQ(allText(window), QStringLiteral("          NUMBER OF INTERPOLATIONS =       2601\n\n\n"
                                              "  Kriging point       12 of     2601"));
    // A progress line rewritten in place is read as it stands now.
    grid->writeAt(4, 3, "Kriging point     2601 of     2601");
    QAccessibleTextInterface* text = window->textInterface();
    int start = 0;
    int end = 0;
    const int onProgress = static_cast<int>(allText(window).indexOf(QStringLiteral("2601 of")));
    EXPECT_EQ(text->textAtOffset(onProgress, QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("Kriging point     2601 of     2601"));

    // The question for the control file's name, and lines past the
    // scrollback's end: the oldest are gone from the text as from the window.
    for (const char* line : {"a", "b", "c", "d"}) grid->writeLine(line);
    grid->writeLine(" ENTER CONTROL FILE NAME:");
    EXPECT_EQ(allText(window), QStringLiteral("\n  Kriging point     2601 of     2601\na\nb\nc\nd\n ENTER CONTROL FILE NAME:"));
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
}

TEST(WindowAccessibility, TheGraphicsWindowsTextIsReadable) {
    FrameWindow frame(QStringLiteral("KESTRO"));
    const auto canvas = std::make_shared<GraphicsCanvas>(40, 105);
    frame.openGraphicsWindow(canvas, QStringLiteral("KESTRO Graphics"));
    auto* widget = find<GraphicsWidget>(frame);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Graphic);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("KESTRO Graphics"));
    canvas->textAt(1, 3, "Kriging point      7 of     2601");
    canvas->textAt(3, 1, "Gamma");
    canvas->textAt(36, 57, "       1.4");
    canvas->textAt(36, 88, "       2.6");
    QString expected = QStringLiteral("  Kriging point      7 of     2601\n\nGamma");
    for (int row = 4; row <= 36; ++row) expected += QLatin1Char('\n');
    expected += QString(63, QLatin1Char(' ')) + QStringLiteral("1.4") + QString(28, QLatin1Char(' ')) +
                QStringLiteral("2.6");
    EXPECT_EQ(allText(window), expected);
    // Drawing over text covers it on the screen, and in what is read.
    canvas->setColour(kestro::ui::Colour::palette(14));
    canvas->rectangle(0.0, 32.0, 100.0, 47.0, true);
    EXPECT_FALSE(allText(window).contains(QStringLiteral("Gamma")));
}

struct ChangeCase {
    const char* what;
    QString before;
    QString after;
    std::size_t dropped;
    std::vector<TextChange> expected;
};

TEST(WindowAccessibility, ChangesAreTheLinesThatCameAndWent) {
    const std::vector<ChangeCase> cases = {
        {"nothing new", "a\nb", "a\nb", 0, {}},
        {"a line added", "a\nb", "a\nb\nc", 0, {{3, "", "\nc"}}},
        {"the first line", "", "a", 0, {{0, "", "a"}}},
        {"a progress line rewritten", "a\npoint   9 of 20", "a\npoint  10 of 20", 0, {{9, " 9", "10"}}},
        {"a line cut short", "a\npoint 20", "a\npoint", 0, {{7, " 20", ""}}},
        {"the oldest line dropped for a new one", "a\nb\nc", "b\nc\nd", 1, {{0, "a\n", ""}, {3, "", "\nd"}}},
        {"two dropped, one rewritten", "a\nb\nc\nx1", "c\nx2", 2, {{0, "a\nb\n", ""}, {3, "1", "2"}}},
        {"every line dropped", "a\nb", "c", 2, {{0, "a\nb", ""}, {0, "", "c"}}},
    };
    for (const ChangeCase& c : cases) {
        const std::vector<TextChange> changes = textChanges(c.before, c.after, c.dropped);
        ASSERT_EQ(changes.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].position, c.expected[i].position) << c.what << " " << i;
            EXPECT_EQ(changes[i].removed, c.expected[i].removed) << c.what << " " << i;
            EXPECT_EQ(changes[i].inserted, c.expected[i].inserted) << c.what << " " << i;
        }
    }
}

}  // namespace
