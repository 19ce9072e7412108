// The plot scene painted: pixels of the picture and the legend, the
// cross-hair's read-out in the plot's own coordinates, and (with
// KESTRO_SCREENSHOTS set) a picture of a real lag table from the built
// pairstat with its fitted curve, to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <sstream>

#include "frontend/common/services/program_directory.hpp"
#include "frontend/common/services/run_and_wait.hpp"
#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/plot/plot_scene.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/testing/fake_workbench.hpp"
#include "frontend/workbench/window/plot_mapping.hpp"
#include "frontend/workbench/window/plot_painter.hpp"
#include "frontend/workbench/window/variogram_plot.hpp"
#include "platform/files/testing/temp_folder.hpp"

using namespace kestro::frontend::testing;

namespace {

using namespace kestro::workbench;

// Rounds the mapped position to the nearest whole pixel, so the expected colours must hold for a
// pixel up to half a unit away from the exact place.
QColor pixel(const QImage& image, QPointF at) { return image.pixelColor(at.toPoint()); }

// Three lags at distances 20, 40 and 60 with semivariances 0.3, 0.6 and 0.9, and the scene built
// from them. The tests take their expected positions and colours from these numbers, so changing
// one here means changing them there.
struct KnownPlot {
    LagTable table;
    PlotScene scene;
    KnownPlot() {
        // 153 lies exactly halfway between 3 and 303: (153 - 3) / (303 - 3) = 0.5. The middle disc
        // therefore takes the middle colour of the scale, which is checked as full green.
        const double pairs[] = {3, 153, 303};
        for (std::size_t i = 0; i < 3; ++i) {
            table.h[i] = 20.0 * (i + 1);
            table.gamma[i] = 0.3 * (i + 1);
            table.pairs[i] = pairs[i];
        }
        PlotInput input;
        input.extremes = {20, 97, 0.3, 0.93};
        input.table = &table;
        input.rows = 3;
        // With model number 2 these give the curve 0.9 * (1 - exp(-h / 30)), starting from zero;
        // the painter test computes the same formula by hand.
        input.p = {0.0, 0.9, 30.0, 0, 0};
        input.modelNumber = 2;
        input.fewestPairs = 3;
        input.mostPairs = 303;
        scene = buildPlotScene(input);
    }
};

TEST(PlotPainter, DiscsCurveAndAxesLandWhereTheMappingPutsThem) {
    // Painting text needs the application object, so it has to exist before the first font is
    // used.
    testApplication();
    const KnownPlot known;
    const QSize size(615, 420);
    const QImage image = paintPlot(known.scene, size, QFont());
    // The mapping must come from the same scene and size as the picture, otherwise the pixels
    // looked up would not be those painted.
    const std::optional<PlotMapping> mapping = PlotMapping::of(known.scene, size);
    ASSERT_TRUE(mapping);
    // The window -18..105 across 615 pixels: 5 per distance unit.
    EXPECT_DOUBLE_EQ(mapping->pixelsPerDistance(), 5.0);
    EXPECT_EQ(pixel(image, {2, 2}), QColor(Qt::white));
    EXPECT_EQ(pixel(image, {612, 417}), QColor(Qt::white));
    // Each disc's middle in its colour: red for the fewest pairs, blue for the most.
    EXPECT_EQ(pixel(image, *mapping->toPixel(20, 0.3)), QColor(255, 4, 0));
    EXPECT_EQ(pixel(image, *mapping->toPixel(60, 0.9)), QColor(0, 0, 255));
    // Only the green part is pinned for the halfway colour; the ends of the scale are compared
    // whole.
    const QColor middle = pixel(image, *mapping->toPixel(40, 0.6));
    EXPECT_EQ(middle.green(), 255);
    // The curve at distance 80 in blue, the axis below it in black.
    const double y80 = 0.9 * (1 - std::exp(-80.0 / 30.0));
    const QPoint onCurve = mapping->toPixel(80.0, y80)->toPoint();
    // It starts at 255, so finding no blue pixel at all leaves it there and fails the check below.
    int bluest = 255;  // the least red of the blue pixels around it
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor near = image.pixelColor(onCurve + QPoint(dx, dy));
            // White passes the blue test as well, but its red of 255 cannot lower the minimum;
            // only a pixel of the curve can. The three by three search allows for rounding beside
            // the line.
            if (near.blue() > 200) bluest = std::min(bluest, near.red());
        }
    EXPECT_LT(bluest, 100);
    const QColor axis = pixel(image, *mapping->toPixel(50.0, 0.0));
    // An average below 128 for each colour part: dark enough for the axis even where the line is
    // blended with the white around it.
    EXPECT_LT(axis.red() + axis.green() + axis.blue(), 3 * 128);

    // Without axes the picture stays white.
    const QImage blank = paintPlot(PlotScene{}, size, QFont());
    EXPECT_EQ(blank.pixelColor(300, 200), QColor(Qt::white));
}

TEST(PlotPainter, LabelsOfAShortPictureShrinkUntilTheyFitUnderTheAxis) {
    // The distance labels start half a semivariance step under the axis, and
    // the picture ends a whole step under it: 11.5 steps from top to foot.
    testApplication();
    const KnownPlot known;
    QFont large;
    large.setPixelSize(20);
    QFont normal;
    normal.setPixelSize(12);
    // For a height of 420 this is about 18.3 pixels, for 300 about 13.0 and for 120 about 5.2.
    const auto halfStep = [](int height) { return height / 11.5 / 2; };

    // The images are left unfilled because this test reads none of their pixels; they give the
    // height and the device the font is measured on.
    const QImage tall(QSize(615, 420), QImage::Format_RGB32);
    // The 12-pixel font fits into the 18 pixels of half a step, so it has to come back unchanged.
    EXPECT_EQ(plotLabelFont(known.scene, tall, normal), normal);

    const QImage medium(QSize(615, 300), QImage::Format_RGB32);
    const QFont fitted = plotLabelFont(known.scene, medium, large);
    EXPECT_LT(fitted.pixelSize(), 20);
    EXPECT_LE(QFontMetricsF(fitted, &medium).ascent(), halfStep(300));
    // One pixel size more must no longer fit. This proves that the font shrinks only as far as
    // needed, not merely that it became small enough.
    QFont oneLarger = fitted;
    oneLarger.setPixelSize(fitted.pixelSize() + 1);
    EXPECT_GT(QFontMetricsF(oneLarger, &medium).ascent(), halfStep(300));

    // Five pixels under the axis: the labels stop shrinking at seven.
    const QImage flat(QSize(615, 120), QImage::Format_RGB32);
    EXPECT_EQ(plotLabelFont(known.scene, flat, large).pixelSize(), 7);
}

TEST(PlotPainter, TheLegendRunsFromRedToBlue) {
    const KnownPlot known;
    const QImage legend = paintLegend(known.scene, QSize(508, 10));
    // The first column carries the same red as the disc with the fewest pairs, so legend and discs
    // share one scale; column 254 is the middle of the 508.
    EXPECT_EQ(legend.pixelColor(0, 5), QColor(255, 4, 0));
    EXPECT_EQ(legend.pixelColor(507, 5).blue(), 255);
    EXPECT_EQ(legend.pixelColor(507, 5).red(), 0);
    EXPECT_EQ(legend.pixelColor(254, 5).green(), 255);
}

TEST(VariogramPlotWidget, TheCrossHairReportsThePointerInPlotCoordinates) {
    testApplication();
    const KnownPlot known;
    VariogramPlot plot;
    plot.resize(615, 420);
    plot.setScene(known.scene);
    plot.show();
    // The widget must be on screen with its final size before mouse events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    QSignalSpy moved(&plot, &VariogramPlot::pointerMoved);
    QSignalSpy released(&plot, &VariogramPlot::buttonReleased);
    // The point (40, 0.5) is turned into a pixel with the widget's own scene and size; the mouse
    // handler must turn it back into the same values.
    const QPoint at = PlotMapping::of(known.scene, plot.size())->toPixel(40, 0.5)->toPoint();
    QTest::mouseMove(&plot, at);
    EXPECT_EQ(moved.count(), 0);  // not in cross-hair mode
    plot.setCrossHair(true);
    EXPECT_EQ(plot.cursor().shape(), Qt::CrossCursor);
    // The pointer already rests at this place from the move above, and a move to the same place
    // may send no event, so it goes one pixel aside first.
    QTest::mouseMove(&plot, at + QPoint(1, 0));
    QTest::mouseMove(&plot, at);
    ASSERT_GE(moved.count(), 1);
    // At 5 pixels per distance unit, rounding to a whole pixel shifts the distance by at most 0.1,
    // inside the tolerance of 0.2.
    EXPECT_NEAR(moved.last()[0].toDouble(), 40.0, 0.2);
    EXPECT_NEAR(moved.last()[1].toDouble(), 0.5, 0.01);
    QTest::mouseClick(&plot, Qt::LeftButton, {}, at);
    EXPECT_EQ(released.count(), 1);
    plot.setCrossHair(false);
    EXPECT_EQ(plot.cursor().shape(), Qt::ArrowCursor);
}

// For the eye: the exponential fit of a real table from the built pairstat.
TEST(VariogramPlotWidget, APictureOfARealTableWithItsFittedCurve) {
    const QString shots = qEnvironmentVariable("KESTRO_SCREENSHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "set KESTRO_SCREENSHOTS to a folder to save the picture";
    testApplication();
    kestro::files::testing::TempFolder folder;
    std::ostringstream data;
    // 400 points on a grid from 0 to 95 in steps of 5. The last term is a repeatable scatter of 0
    // to 1.6 in place of random noise: row 1, column 2 gives 13 % 5 = 3 and so adds 1.2.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            data << 5 * column << ' ' << 5 * row << ' '
                 << 20 + 3 * std::sin(column / 4.0) * std::cos(row / 5.0) + 0.4 * ((7 * row + 3 * column) % 5) << '\n';
    folder.write("field.txt", data.str());
    WorkbenchData workbench;
    kestro::frontend::SharedValues shared;
    kestro::workbench::testing::FakeControls controls;
    kestro::workbench::testing::FakeHost host(folder.path());
    ScriptedDialogs dialogs;
    const kestro::frontend::ProgramDirectory programs(QStringLiteral(KESTRO_BIN_DIR),
                                                      QString::fromStdString(folder.path().string()));
    // The run needs the work folder as the current one. The previous folder is put back
    // afterwards, since a relative screenshot folder is resolved against it further down.
    host.pairstat = [&] {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(programs.work());
        const bool started = static_cast<bool>(kestro::frontend::runAndWait(kPairstatCommand, dialogs, programs));
        QDir::setCurrent(previous);
        return started;
    };
    controls.dataFile = folder.file("field.txt").string();
    controls.lagCount = "20";
    FitModule fit(workbench, shared, controls, host);
    ASSERT_TRUE(fit.calculateVariogram());
    ASSERT_TRUE(controls.plot);

    QWidget window;
    // The window owns the layout and, once they are added to it, the plot and the legend, so none
    // of them is deleted by hand.
    auto* layout = new QVBoxLayout(&window);
    auto* plot = new VariogramPlot;
    auto* legend = new PairLegend;
    layout->addWidget(plot);
    layout->addWidget(legend);
    // The scenes may be set before the window has its size, because each widget paints its image
    // anew when it is resized.
    plot->setScene(*controls.plot);
    legend->setScene(*controls.plot);
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(QDir(shots).filePath(QStringLiteral("workbench_plot.png"))));
}

}  // namespace
