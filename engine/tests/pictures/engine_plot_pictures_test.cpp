// The engine's plots as pictures: drawn into the window run time's canvas,
// and saved by the built engine run headless; checked pixel by pixel.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/plots/plot_gamma.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/window/graphics_canvas.hpp"

using namespace kestro::engine;

namespace {

QGuiApplication& guiApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argumentCount = 1;
    static char name[] = "engine_plots_test";
    static char* arguments[] = {name, nullptr};
    static QGuiApplication application(argumentCount, arguments);
    return application;
}

// Whether any pixel of the box (inclusive) has the colour.
bool anyPixel(const QImage& image, int left, int top, int right, int bottom, QColor colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

int countPixels(const QImage& image, int left, int top, int right, int bottom, QColor colour) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

// With KESTRO_SCREENSHOTS naming a folder, a copy of the picture is kept
// there for a person to look at.
void keepToLookAt(const QImage& image, const char* name) {
    const QString folder = qEnvironmentVariable("KESTRO_SCREENSHOTS");
    if (!folder.isEmpty()) image.save(folder + "/" + QString::fromLatin1(name));
}

const QColor kWhitePixel(255, 255, 255), kGreenPixel(85, 255, 85), kYellowPixel(255, 255, 85),
    kMagentaPixel(255, 85, 255), kCyanPixel(85, 255, 255), kBlackPixel(0, 0, 0);

}  // namespace

// The variogram plot drawn into the window run time's picture: axes 0..120 x
// 0..2.5 in a world of -12..132 x -0.25..2.75 over pixels 65..460 x 15..475,
// so x = 0 falls at pixel 98, x = 120 at 427, y = 0 at 437 and y = 1 at 283.
TEST(PlotPictures, VariogramPlotInTheWindowPicture) {
    guiApplication();
    kestro::window::GraphicsCanvas canvas(40, 105);
    PlotGammaState state;
    kestro::fit::FittingVector P;
    P.values = {0.0, 50.0, 1.0, 0.0, 0.0};
    const std::vector<double> H{30}, G{1.5};
    drawVariogramPlot(canvas, state, 0, 100, 0, 2, H, G, P, 1);
    const QImage image = canvas.snapshot();
    keepToLookAt(image, "kestro_variogram_plot.png");

    EXPECT_TRUE(anyPixel(image, 260, 436, 260, 438, kWhitePixel));  // bottom axis
    EXPECT_TRUE(anyPixel(image, 97, 200, 99, 200, kWhitePixel));    // left axis
    EXPECT_TRUE(anyPixel(image, 426, 200, 428, 200, kWhitePixel));  // right frame
    // The sill of the curve beyond the range (x = 80 at pixel 317).
    EXPECT_TRUE(anyPixel(image, 317, 281, 317, 285, kGreenPixel));
    // Above the sill and inside the frame: nothing.
    EXPECT_EQ(countPixels(image, 300, 150, 400, 270, kWhitePixel), 0);
    // The data square round (30, 1.5): x pixel 180, y pixel 207, half-sizes 3.75 and 3.8.
    EXPECT_TRUE(anyPixel(image, 177, 202, 183, 204, kWhitePixel));
    EXPECT_EQ(image.pixelColor(180, 207), kBlackPixel);  // an outline
}

namespace {

const std::string kEngine = std::string(KESTRO_BIN_DIR) + "/KestroEngine";

// 15 data on a 5-unit lattice over 0..20 x 0..10, 10 and 0 in a chequer:
// mean 4.67, deviation 5.2, so the colour range is the data's 0..10, made
// 0.8..8.8 by the nice limits.
std::string chequerData() {
    std::string text = "x y value\n";
    for (int iy = 0; iy <= 2; ++iy)
        for (int ix = 0; ix <= 4; ++ix)
            text += std::to_string(5 * ix) + " " + std::to_string(5 * iy) + " " +
                    std::to_string((ix + iy) % 2 == 1 ? 10 : 0) + "\n";
    return text;
}

std::string plotControl(const std::string& variogramKeys = "jcomvar= 0 \r\nnlag= 10 \r\nhmax= 0 \r\n") {
    return "$kcf\r\ntitle= 'Plots'\r\ndatfil= 'data.txt'\r\noutdir= ''\r\nrepfil= 'report.txt'\r\n"
           "outfil= 'kriged.txt'\r\nparfil= 'parameter.txt'\r\nnumcol= 3 \r\nicol_x= 1 \r\n"
           "icol_y= 2 \r\nicol_z= 3 \r\njordkrg= 1 \r\njpntkrg= 1 \r\njlockrg= 0 \r\nnest= 10 \r\n"
           "dstinc= 2.5 \r\nvalmis= -9999 \r\njsetint= 0 \r\njsetrad= 1 \r\nradius= 6 \r\n"
           "minpts= 2 \r\nmaxpts= 20 \r\nsigsqr= 0 \r\nisomod= 1 \r\nmodtyp= 1 \r\n" + variogramKeys +
           "tolag= 50 \r\niwei= 1 \r\njigraph= 1 \r\njimap= 1 \r\nCO= 0 \r\n"
           "C1= 25 \r\nA1= 10 \r\nAlfa= 1 \r\nxside= 10 \r\nyside= 10 \r\nlognorm= 0 \r\n"
           "itrend= 0 \r\niconvex= 0 \r\nigrids= 0 \r\ngridfile=''\r\n$end\r\n";
}

// Runs the engine headless in `folder` and loads the picture it saved.
QImage headlessPicture(const kestro::files::testing::TempFolder& folder, const std::string& control) {
    kestro::engine::testing::writeFile(folder.file("data.txt"), chequerData());
    kestro::engine::testing::writeFile(folder.file("control.txt"), control);
    const std::string picture = folder.file("plots.png");
    const std::string command = "cd '" + folder.path().string() + "' && KESTRO_HEADLESS=1 KESTRO_PLOT_PNG='" +
                                picture + "' '" + kEngine + "' control.txt < /dev/null > stdout.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << kestro::engine::testing::readFile(folder.file("stdout.txt"));
    guiApplication();
    QImage image;
    EXPECT_TRUE(image.load(QString::fromStdString(picture)));
    return image;
}

}  // namespace

// The map area 480..766 x 263..523 shows the world -1..21 x -5..15 at 13
// pixels a unit: the frame's top (y = 10/1.1 + 5) at pixel 275, the datum
// (10, 5) of value 10 at (623, 393), the datum (5, 5) of value 0 at (558, 393).
TEST(PlotPictures, HeadlessRunSavesTheMapAndNeighbourhood) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    kestro::files::testing::TempFolder folder;
    const QImage image = headlessPicture(folder, plotControl());
    ASSERT_FALSE(image.isNull());
    keepToLookAt(image, "kestro_engine_plots.png");
    EXPECT_GE(image.width(), 767);
    EXPECT_GE(image.height(), 557);

    EXPECT_TRUE(anyPixel(image, 623, 274, 623, 276, kYellowPixel));   // frame top
    EXPECT_TRUE(anyPixel(image, 492, 330, 494, 330, kYellowPixel));   // frame left, x = 0
    EXPECT_EQ(countPixels(image, 481, 264, 765, 271, kYellowPixel), 0);  // margin above the frame
    EXPECT_EQ(image.pixelColor(623, 393), QColor(0, 0, 255));  // 10: above the range, blue
    EXPECT_EQ(image.pixelColor(558, 393), QColor(255, 4, 0));  // 0: below the range, red

    // The last neighbourhood: its markers and its point.
    EXPECT_GT(countPixels(image, 480, 2, 766, 262, kMagentaPixel), 0);
    EXPECT_GT(countPixels(image, 480, 2, 766, 262, kCyanPixel), 0);
    EXPECT_TRUE(anyPixel(image, 480, 2, 766, 262, kYellowPixel));
    // The legend runs from red to blue.
    EXPECT_TRUE(anyPixel(image, 480, 540, 482, 552, QColor(255, 4, 0)));
    EXPECT_TRUE(anyPixel(image, 757, 540, 760, 552, QColor(0, 0, 255)));
    // No variogram is fitted here, so the variogram area stays empty.
    EXPECT_EQ(countPixels(image, 100, 100, 400, 400, kWhitePixel), 0);
}

// With the variogram fitted, its plot fills the left of the window: whatever
// the data, the frame's corners fall on the same pixels (10 intervals with a
// step's margin each side), x = 0 at 98, the axes' ends at 427 and 54, y = 0 at 437.
TEST(PlotPictures, HeadlessRunWithAFitDrawsTheVariogram) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    kestro::files::testing::TempFolder folder;
    const QImage image = headlessPicture(folder, plotControl("jcomvar= 1 \r\nnlag= 4 \r\nhmax= 15 \r\n"));
    ASSERT_FALSE(image.isNull());
    keepToLookAt(image, "kestro_engine_variogram.png");

    EXPECT_TRUE(anyPixel(image, 260, 436, 260, 438, kWhitePixel));  // bottom axis
    EXPECT_TRUE(anyPixel(image, 260, 53, 260, 55, kWhitePixel));    // top of the frame
    EXPECT_TRUE(anyPixel(image, 97, 250, 99, 250, kWhitePixel));    // left axis
    EXPECT_TRUE(anyPixel(image, 426, 250, 428, 250, kWhitePixel));  // right of the frame
    EXPECT_GT(countPixels(image, 100, 56, 425, 435, kGreenPixel), 50);  // the model curve
    EXPECT_GT(countPixels(image, 100, 56, 425, 435, kWhitePixel), 0);   // the lag classes
    EXPECT_TRUE(anyPixel(image, 623, 274, 623, 276, kYellowPixel));  // and the map as before
}
