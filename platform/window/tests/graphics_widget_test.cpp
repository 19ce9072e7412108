// The graphics window on the screen (the offscreen platform's, whose window
// pictures can be read back) ends showing exactly the canvas, however the
// drawing thread's changes and the window's repaints interleave.
#include "platform/window/graphics_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using kestro::ui::Colour;
using kestro::window::GraphicsCanvas;
using kestro::window::GraphicsWidget;

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argumentCount = 1;
        static char name[] = "graphics_widget_test";
        static char* arguments[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argumentCount, arguments);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Runs the event loop for a little longer than the widget's refresh tick.
void runEventsForATick() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the window take every change: ticks until the canvas has none left,
// then one more so the last repaint is done.
void settle(const GraphicsCanvas& canvas) {
    for (int tick = 0; tick < 100 && canvas.hasChanges(); ++tick) runEventsForATick();
    runEventsForATick();
}

QImage onScreen(const QWidget& widget) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The first differing pixel, for a readable failure.
std::string firstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) return "sizes differ";
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "same";
}

class GraphicsWidgetOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_widget = std::make_unique<GraphicsWidget>(m_canvas);
        m_widget->show();
        for (int tick = 0; tick < 100 && !m_widget->windowHandle()->isExposed(); ++tick) {
            runEventsForATick();
        }
        ASSERT_TRUE(m_widget->windowHandle()->isExposed());
        settle(*m_canvas);
    }

    void expectScreenShowsCanvas() {
        const QImage expected = m_canvas->snapshot();
        const QImage shown = onScreen(*m_widget);
        EXPECT_TRUE(shown == expected) << "screen: " << firstDifference(shown, expected);
        const QImage grabbed = m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(grabbed == expected) << "grab: " << firstDifference(grabbed, expected);
    }

    std::shared_ptr<GraphicsCanvas> m_canvas = std::make_shared<GraphicsCanvas>(40, 105);
    std::unique_ptr<GraphicsWidget> m_widget;
};

// One burst of the kinds of drawing a run does: short and long lines in all
// directions (leftward and upward ones too), shapes, text, a progress line.
void drawBurst(GraphicsCanvas& canvas, int burst) {
    const int left = 40 + 90 * (burst % 8);
    const int top = 40 + 120 * (burst / 8);
    canvas.setColour(Colour::palette(9 + burst % 7));
    for (int step = 1; step <= 24; ++step) {
        const double x = left + 40 + (step % 5);
        const double y = top + 40 + (step % 3);
        canvas.moveTo(x, y);
        canvas.lineTo(x + ((step % 3) - 1) * step, y + ((step / 3 % 3) - 1) * step);
    }
    canvas.rectangle(left, top, left + 30.0, top + 20.0, burst % 2 == 0);
    canvas.ellipse(left + 50.0, top + 60.0, left + 80.0, top + 90.0, burst % 3 == 0);
    canvas.textAt(1, 3, "Kriging point " + std::to_string(burst + 1));
}

TEST_F(GraphicsWidgetOnScreen, EndsShowingTheCanvasAfterBurstsFromADrawingThread) {
    constexpr int bursts = 24;
    for (int burst = 0; burst < bursts; ++burst) {
        std::atomic<bool> drawn = false;
        std::thread worker([&] {
            drawBurst(*m_canvas, burst);
            drawn = true;
        });
        // The window repaints while the program draws, as in a run.
        while (!drawn) QCoreApplication::processEvents();
        worker.join();
        if (burst % 3 == 0) runEventsForATick();
    }
    // A last change of a single pixel, drawn leftward, after the window caught up.
    settle(*m_canvas);
    m_canvas->setColour(Colour::palette(15));
    m_canvas->moveTo(700.0, 500.0);
    m_canvas->lineTo(699.0, 500.0);
    settle(*m_canvas);
    expectScreenShowsCanvas();
}

// A repaint of two separate parts (as when two windows in front of it move
// away) must not leave out a change lying between them.
TEST_F(GraphicsWidgetOnScreen, ChangeBetweenTwoRepaintedPartsReachesTheScreen) {
    m_canvas->setColour(Colour::palette(14));
    m_canvas->rectangle(300.0, 300.0, 340.0, 340.0, true);
    m_widget->repaint(QRegion(100, 100, 50, 50) + QRegion(500, 500, 50, 50));
    settle(*m_canvas);
    expectScreenShowsCanvas();
}

// Shown smaller, the window shows the whole picture: the legend's corner
// and a change drawn afterwards too, each where the scale puts it.
TEST_F(GraphicsWidgetOnScreen, APictureShownSmallerShowsAllOfIt) {
    m_canvas->setColour(Colour::palette(14));
    m_canvas->rectangle(480.0, 532.0, 760.0, 556.0, true);
    settle(*m_canvas);
    m_widget->setScale(0.6);
    EXPECT_EQ(m_widget->size(), QSize(504, 384));
    m_canvas->setColour(Colour::palette(13));
    m_canvas->rectangle(20.0, 20.0, 120.0, 100.0, true);
    settle(*m_canvas);
    for (const QImage& shown :
         {onScreen(*m_widget), m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32)}) {
        ASSERT_EQ(shown.size(), QSize(504, 384));
        // The middles of the two rectangles, 0.6 of their places.
        EXPECT_EQ(shown.pixel(372, 326), qRgb(255, 255, 85));
        EXPECT_EQ(shown.pixel(42, 36), qRgb(255, 85, 255));
        EXPECT_EQ(shown.pixel(42, 200), qRgb(0, 0, 0));
    }
}

}  // namespace
