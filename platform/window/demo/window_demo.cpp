// Shows the window run time at work: a text window with lines and a progress
// line rewritten in place, and a graphics window with a small plot and map.
// With one argument it saves a picture of its frame there before it ends.
#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ui/ui.hpp"
#include "platform/window/run_program.hpp"

namespace {

using kestro::ui::Colour;

// The count matches the 20 by 20 map of drawMapPoint; point 400 would already give row 20 and y =
// -0.5, below the map's frame.
constexpr int pointCount = 400;
constexpr double pi = 3.14159265358979;

std::string progressLine(int point, int total) {
    char line[64];
    std::snprintf(line, sizeof line, "  Kriging point %10d of %10d", point, total);
    return line;
}

// The viewport is in pixels and the window in plot units. The window reaches past the axes, which
// run from 0 to 100 and 0 to 1.2, so that the frame keeps a margin inside the viewport.
void drawVariogram(kestro::ui::GraphicsWindow& plot) {
    plot.setViewport(65, 15, 460, 475);
    plot.setWindow(-10.0, -0.1, 110.0, 1.3);
    plot.clearViewport();
    plot.setColour(Colour::palette(15));
    plot.moveTo(0.0, 0.0);
    plot.lineTo(100.0, 0.0);
    plot.lineTo(100.0, 1.2);
    plot.lineTo(0.0, 1.2);
    plot.lineTo(0.0, 0.0);
    for (int lag = 1; lag <= 10; ++lag) {
        const double distance = 9.0 * lag;
        // The wobble moves the boxes off the curve drawn below: lag 1 gives distance 9, curve
        // value 0.302 and gamma 0.336.
        const double gamma = 1.0 - std::exp(-distance / 25.0) + 0.04 * std::sin(lag);
        plot.rectangle(distance - 1.0, gamma - 0.012, distance + 1.0, gamma + 0.012, false);
    }
    plot.setColour(Colour::palette(10));
    // The outline and the boxes share the canvas with the curve, so the pen must be put at the
    // origin again before the first chord.
    plot.moveTo(0.0, 0.0);
    for (int step = 1; step <= 50; ++step) {
        const double distance = 2.0 * step;
        plot.lineTo(distance, 1.0 - std::exp(-distance / 25.0));
    }
    plot.setColour(Colour::palette(15));
    // Text goes by row and column of the whole graphics window, so these labels may lie outside
    // the viewport set above.
    plot.textAt(15, 1, "Gamma");
    plot.textAt(30, 27, "Distance");
}

// Runs from red at index 0 through green near the middle to blue at 255. At index 0 the three
// clamped terms are 0, 1 and 1, which gives 255, 0, 0. Clamping keeps each result within a byte
// before the cast.
Colour rampColour(int index) {
    const double t = index / 255.0;
    auto clamp = [](double v) { return std::fmin(1.0, std::fmax(0.0, v)); };
    return Colour::rgb(static_cast<std::uint8_t>(255 - std::trunc(255 * clamp(4 * (t - 0.25)))),
                       static_cast<std::uint8_t>(255 - std::trunc(255 * clamp(4 * std::fabs(t - 0.5) - 1))),
                       static_cast<std::uint8_t>(255 - std::trunc(255 * clamp(4 * (0.75 - t)))));
}

void drawNeighbourhood(kestro::ui::GraphicsWindow& plot) {
    plot.setViewport(480, 2, 766, 262);
    plot.setWindow(-0.5, -0.5, 10.5, 10.5);
    plot.clearViewport();
    plot.setColour(Colour::palette(14));
    plot.rectangle(0.0, 0.0, 10.0, 10.0, false);
    plot.setColour(Colour::palette(13));
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees around (5, 5); i = 3 gives the point (5, 7.5).
        const double angle = 2.0 * pi * i / 12.0;
        const double x = 5.0 + 3.0 * std::cos(angle);
        const double y = 5.0 + 2.5 * std::sin(angle);
        plot.ellipse(x - 0.15, y - 0.15, x + 0.15, y + 0.15, false);
    }
    plot.setColour(Colour::palette(11));
    plot.rectangle(4.85, 4.85, 5.15, 5.15, true);
}

// Points fill the map row by row from the top left: point 45 is row 2, column 5, centred at (5.5,
// 17.5). The subtraction from `side` is needed because y grows upward in the window.
void drawMapPoint(kestro::ui::GraphicsWindow& plot, int point) {
    constexpr int side = 20;
    const int row = point / side;
    const int column = point % side;
    const double x = column + 0.5;
    const double y = side - row - 0.5;
    const double value = std::sin(x / 4.0) + std::cos(y / 5.0);
    // The value lies between -2 and 2 and is spread over the ramp; 0 gives 127. The lower bound is
    // 1 because the legend starts at that index.
    const int colour = std::clamp(static_cast<int>((value + 2.0) / 4.0 * 255.0), 1, 255);
    // The legend or another drawing may have left its own mapping, so the viewport and window are
    // set before the frame and point are drawn.
    plot.setViewport(480, 263, 766, 523);
    plot.setWindow(-1.0, -1.0, side + 1.0, side + 1.0);
    plot.setColour(Colour::palette(14));
    plot.rectangle(0.0, 0.0, side, side, false);
    plot.setColour(rampColour(colour));
    plot.ellipse(x - 0.45, y - 0.45, x + 0.45, y + 0.45, true);
}

void drawLegend(kestro::ui::GraphicsWindow& plot) {
    plot.setViewport(480, 532, 760, 556);
    plot.setWindow(1.0, 1.0, 255.0, 5.0);
    for (int i = 1; i <= 255; ++i) {
        plot.setColour(rampColour(i));
        plot.ellipse(i, 1.0, i + 0.5, 4.0, true);
    }
    plot.setColour(Colour::palette(15));
    // The labels name the ends of the value range that drawMapPoint maps onto the ramp.
    plot.textAt(36, 57, "      -2.0");
    plot.textAt(36, 88, "       2.0");
}

// The frame is grabbed on the GUI thread, after the drawing posted before it.
void saveFramePicture(const std::string& path) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A blocking queued call from the GUI thread to itself would wait for ever, and without a
    // QApplication there are no widgets to grab.
    if (application == nullptr || QThread::currentThread() == application->thread()) return;
    // The call blocks until the picture is written, which is why the lambda may hold `path` by
    // reference.
    QMetaObject::invokeMethod(
        application,
        [&path] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
                    widget->grab().save(QString::fromStdString(path), "PNG");
                }
            }
        },
        Qt::BlockingQueuedConnection);
}

int demonstrate(kestro::ui::Session& session, const std::string& picturePath) {
    session.setAboutText("window_demo: the Kestro window run time at work.");
    kestro::ui::TextWindow& text = session.textWindow("KESTRO", 40, 110);
    text.writeLine(" ******************************************");
    text.writeLine(" *   window_demo: text and graphics       *");
    text.writeLine(" ******************************************");
    text.writeLine("");
    text.writeLine("         Reading & Sorting Data ...");
    session.setExitMode(kestro::ui::ExitMode::CloseAtOnce);

    kestro::ui::GraphicsWindow& plot = session.graphicsWindow("KESTRO plots", 40, 105);
    drawVariogram(plot);
    drawNeighbourhood(plot);
    drawLegend(plot);
    for (int point = 0; point < pointCount; ++point) {
        // drawMapPoint leaves a ramp colour behind, so the text colour is set again for every
        // point.
        plot.setColour(Colour::palette(15));
        plot.textAt(1, 1, progressLine(point + 1, pointCount));
        drawMapPoint(plot, point);
        text.writeAt(8, 1, progressLine(point + 1, pointCount));
    }
    text.writeLine(" Elapsed time: a moment");
    // The picture is taken before the return, while the frame is still open; the exit mode chosen
    // above closes it without asking.
    if (!picturePath.empty()) saveFramePicture(picturePath);
    session.setExitQuestion("Program Finished ");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The path is copied before runProgram receives argc and argv, and it lives until main
    // returns, so the lambda can refer to it.
    const std::string picturePath = argc > 1 ? argv[1] : "";
    return kestro::window::runProgram(argc, argv, "window_demo", [&](kestro::ui::Session& session) {
        return demonstrate(session, picturePath);
    });
}
