// Drawing a kriged output file into the viewer: the ranges and scales shown,
// the colours painted, what a screen reader hears of the maps, the typed
// limits of the colour-range dialog, and the failures.
#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QProgressBar>

#include "frontend/results/viewer/testing/map_viewer_fixture.hpp"

using namespace kestro::frontend;
using namespace kestro::frontend::testing;

namespace {

// A 3 x 3 grid 10 apart: predictions 0 to 100 and standard errors 0 to 1 at
// the first two points, 56.2 (colour 128 on the scale 16..96) at the third,
// one point without an estimate. Narrowed by a tenth and rounded, the scales
// are 16..96 and .16..96.
const QByteArray kGrid =
    "     No           X                     Y                     Predicted             SE_Pred\n"
    "         1             0.000             0.000             0.00000             0.00000\n"
    "         2            10.000             0.000           100.00000             1.00000\n"
    "         3            20.000             0.000            56.20000             0.50000\n"
    "         4             0.000            10.000            50.00000             0.50000\n"
    "         5            10.000            10.000            50.00000             0.50000\n"
    "         6            20.000            10.000            50.00000             0.50000\n"
    "         7             0.000            20.000            50.00000             0.50000\n"
    "         8            10.000            20.000         -9999.00000             0.00000\n"
    "         9            20.000            20.000            50.00000             0.50000\n";
// Where the middle of a point's square is looked at: well inside its cell.
constexpr double kSide = 1.5;
// Points on no lattice (the x gaps 3, 7, 7, 3): squares of the size their
// count gives.
const QByteArray kScattered =
    "     No           X                     Y                     Predicted             SE_Pred\n"
    "         1             0.000             0.000             0.00000             0.00000\n"
    "         2            10.000             0.000           100.00000             1.00000\n"
    "         3            20.000             0.000            56.20000             0.50000\n"
    "         4             3.000            10.000            50.00000             0.50000\n"
    "         5            17.000            20.000            50.00000             0.50000\n";

// The grid above with two points the kriging failed at (the engine's -99
// twice, and a prediction with a negative standard error), one missing
// prediction, and no other change: the values, the scales and the legends
// are kGrid's.
const QByteArray kGridWithFailures =
    "     No           X                     Y                     Predicted             SE_Pred\n"
    "         1             0.000             0.000             0.00000             0.00000\n"
    "         2            10.000             0.000           100.00000             1.00000\n"
    "         3            20.000             0.000            56.20000             0.50000\n"
    "         4             0.000            10.000           -99.00000           -99.00000\n"
    "         5            10.000            10.000            50.00000             0.50000\n"
    "         6            20.000            10.000            50.00000            -1.00000\n"
    "         7             0.000            20.000            50.00000             0.50000\n"
    "         8            10.000            20.000         -9999.00000             0.00000\n"
    "         9            20.000            20.000            50.00000             0.50000\n";

class MapDrawing : public MapViewerTest {
protected:
    template <class Control>
    static std::vector<std::string> textsOf(std::initializer_list<Control*> controls) {
        std::vector<std::string> texts;
        for (Control* control : controls) texts.push_back(control->text().toStdString());
        return texts;
    }
    // The dialog's text boxes, its labels of the values found, the legends.
    std::vector<std::string> boxTexts() {
        MapRangeDialog::Controls& m = dialog().controls();
        return textsOf({m.predictionMinimumEdit, m.predictionMaximumEdit, m.errorMinimumEdit, m.errorMaximumEdit,
                        m.xMinimumEdit, m.xMaximumEdit, m.yMinimumEdit, m.yMaximumEdit});
    }
    std::vector<std::string> foundTexts() {
        MapRangeDialog::Controls& m = dialog().controls();
        return textsOf({m.predictionMinimumLabel, m.predictionMaximumLabel, m.errorMinimumLabel, m.errorMaximumLabel,
                        m.xMinimumLabel, m.xMaximumLabel, m.yMinimumLabel, m.yMaximumLabel});
    }
    std::vector<std::string> legendTexts() {
        return textsOf(
            {c().predictionMinimumLabel, c().predictionMaximumLabel, c().errorMinimumLabel, c().errorMaximumLabel});
    }
    // Both maps at (x, y): prediction, then standard error.
    std::pair<Rgb, Rgb> coloursAt(double x, double y) {
        return {colourAt(c().predictionMap, x, y, kSide), colourAt(c().errorMap, x, y, kSide)};
    }
};

TEST_F(MapDrawing, DrawsBothMapsWithTheirScalesAndLegends) {
    write(QStringLiteral("kriged.txt"), kGrid);
    EXPECT_FALSE(c().rescaleButton->isVisible());
    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    EXPECT_EQ(foundTexts(), (std::vector<std::string>{"0", "100", "0", "1", "0", "20", "0", "20"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"16", "96", ".16", ".96", "0", "20", "0", "20"}));
    EXPECT_EQ(legendTexts(), (std::vector<std::string>{"16", "96", "0.16", "1.0"}));
    EXPECT_FALSE(dialog().isVisible());  // loaded hidden
    EXPECT_TRUE(c().rescaleButton->isVisible());
    ReadingProgress* reading = state->form<ReadingProgress>(form_name::readingProgress);
    EXPECT_FALSE(reading->isVisible());
    // 8 points counted; 9 records read, the bar full.
    EXPECT_EQ(reading->progressBar()->maximum(), 8);
    EXPECT_EQ(reading->progressBar()->value(), 8);

    const ColourTable colours = ColourTable::computed();
    EXPECT_EQ(coloursAt(0, 0), std::make_pair(kRed, kRed));
    EXPECT_EQ(coloursAt(10, 0), std::make_pair(kBlue, kBlue));
    // 56.2 on 16..96 is colour 128; .5 on .16..96 colour 108.
    EXPECT_EQ(coloursAt(20, 0), std::make_pair(kGreen, colours[108]));
    // No estimate: nothing painted. The points lie on a lattice: between them
    // the square of the point below and to the left.
    EXPECT_EQ(coloursAt(10, 20), std::make_pair(kWhite, kWhite));
    EXPECT_EQ(coloursAt(5, 5), std::make_pair(kRed, kRed));

    // y grows upward: down the picture's column through x = 0 the first
    // square met is the point (0, 20) (50: colour 108), the last one (0, 0).
    const QImage& image = c().predictionMap->image();
    const int column = qRound(c().predictionMap->canvas().transform().map(QPointF(0.75, 0)).x());
    std::vector<Rgb> down;
    for (int row = 0; row < image.height(); ++row) {
        const Rgb colour = pixelColour(image.pixel(column, row));
        if (colour != kWhite && (down.empty() || down.back() != colour)) down.push_back(colour);
    }
    EXPECT_EQ(down, (std::vector<Rgb>{colours[108], kRed}));

    // Each square fills its cell of the lattice, 10 units wide, its lower
    // left corner at the point: (0, 0) reaches (10, 10), where (10, 10) begins.
    MapPicture* map = c().predictionMap;
    EXPECT_EQ(colourAt(map, 0, 0, 0.2), kRed);
    EXPECT_EQ(colourAt(map, 0, 0, 19.4), kRed);
    EXPECT_EQ(colourAt(map, 0, 0, 20.6), colours[108]);
    EXPECT_EQ(colourAt(map, -0.4, 0, 0.0), kWhite);
    EXPECT_EQ(colourAt(map, 0, -0.4, 0.0), kWhite);
    // The last column's squares reach on beyond it, here into the margin.
    EXPECT_EQ(colourAt(map, 21.5, 0.5, 0.0), kGreen);

    // The legend strips run red to blue, left to right; colour 255 lies just
    // beyond the right end.
    for (LegendStrip* strip : {c().predictionLegend, c().errorLegend}) {
        const QImage legend = strip->image();
        EXPECT_EQ(pixelColour(legend.pixel(0, legend.height() / 2)), colours[1]);
        EXPECT_EQ(pixelColour(legend.pixel(legend.width() - 1, legend.height() / 2)), colours[254]);
    }
}

// "out.kov" gives the ranges when it names the file, even where the file
// would give others; the point count there sets the size of squares that
// lie on no lattice.
TEST_F(MapDrawing, RangesComeFromOutKovWhenItNamesTheFile) {
    write(QStringLiteral("kriged.txt"), kScattered);
    write(QStringLiteral("out.kov"), " -10. 30.\n -10. 30.\n 0. 200.\n 0. 2.\n 250\n kriged.txt          \n");
    draw(QStringLiteral("kriged.txt"));
    EXPECT_EQ(foundTexts(), (std::vector<std::string>{"0", "200", "0", "2", "-10", "30", "-10", "30"}));
    // 0..200 narrowed to 20..180: 32..192 in steps of 16.
    EXPECT_EQ(boxTexts()[0], "32");
    EXPECT_EQ(boxTexts()[1], "192");
    // 250 points: squares of 5 units, a unit a 120th of the 40-unit side.
    const double side = 5 * 40.0 / 120;
    EXPECT_EQ(colourAt(c().predictionMap, side * 0.9, side * 0.9, 0), kRed);
    EXPECT_EQ(colourAt(c().predictionMap, side * 1.1, side * 0.5, 0), kWhite);
    // 100 on 32..192: colour 108.
    EXPECT_EQ(colourAt(c().predictionMap, 10 + side * 0.9, side * 0.9, 0), ColourTable::computed()[108]);
    EXPECT_EQ(colourAt(c().predictionMap, 10 + side * 1.1, side * 0.9, 0), kWhite);

    write(QStringLiteral("other.txt"), kGrid);
    draw(QStringLiteral("other.txt"));
    EXPECT_EQ(foundTexts()[1], "100");
}

// A screen reader meets each map as an image named for what it maps and
// described by its legend's ends (the legend labels' digits) and its grid,
// anew for every file opened and every rescale.
TEST_F(MapDrawing, AScreenReaderHearsWhatEachMapShows) {
    QAccessibleInterface* prediction = QAccessible::queryAccessibleInterface(c().predictionMap);
    QAccessibleInterface* error = QAccessible::queryAccessibleInterface(c().errorMap);
    const auto descriptions = [&] {
        return std::vector<std::string>{prediction->text(QAccessible::Description).toStdString(),
                                        error->text(QAccessible::Description).toStdString()};
    };
    EXPECT_EQ(prediction->role(), QAccessible::Graphic);
    EXPECT_EQ(error->role(), QAccessible::Graphic);
    EXPECT_EQ(prediction->text(QAccessible::Name), QStringLiteral("Prediction map"));
    EXPECT_EQ(error->text(QAccessible::Name), QStringLiteral("Standard deviation map"));
    EXPECT_EQ(descriptions(), std::vector<std::string>(2, "Nothing drawn yet: open a kriged output file."));

    // Eight of the nine points of a 3 x 3 grid have an estimate.
    dialogs.files = {write(QStringLiteral("kriged.txt"), kGrid)};
    QTest::mouseClick(c().openFileButton, Qt::LeftButton);
    EXPECT_EQ(legendTexts(), (std::vector<std::string>{"16", "96", "0.16", "1.0"}));
    const std::string grid = "grid of 3 columns by 3 rows.";
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Predicted value, legend from 16 to 96; " + grid,
                                                        "Standard deviation of prediction, legend from 0.16 to 1.0; " +
                                                            grid}));

    QTest::mouseClick(c().rescaleButton, Qt::LeftButton);
    dialog().controls().predictionMinimumEdit->setText(QStringLiteral("0"));
    dialog().controls().predictionMaximumEdit->setText(QStringLiteral("0.5"));
    QTest::mouseClick(dialog().controls().okButton, Qt::LeftButton);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Predicted value, legend from 0 to 0.50; " + grid,
                                                        "Standard deviation of prediction, legend from 0.16 to 1.0; " +
                                                            grid}));

    dialogs.files = {write(QStringLiteral("scattered.txt"), kScattered)};
    QTest::mouseClick(c().openFileButton, Qt::LeftButton);
    const std::string points = "5 points, not on a regular grid.";
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Predicted value, legend from 16 to 96; " + points,
                                                        "Standard deviation of prediction, legend from 0.16 to 1.0; " +
                                                            points}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(prediction->text(QAccessible::Name), QStringLiteral("Prediction map"));
}

// A point whose standard error is negative has no estimate: painted in one
// neutral colour on both maps, in no colour of either table; left out of the
// values found, the scales and the legends; counted under the maps and in
// both maps' descriptions, also after a rescale. A summary whose ranges took
// the failed points' -99 for values is passed over.
TEST_F(MapDrawing, PointsWithoutAnEstimateAreCountedAndDrawnOutsideTheColourTable) {
    write(QStringLiteral("kriged.txt"), kGridWithFailures);
    write(QStringLiteral("out.kov"), " 0. 20.\n 0. 20.\n -99. 100.\n -99. 1.\n 9\n kriged.txt\n");
    QAccessibleInterface* prediction = QAccessible::queryAccessibleInterface(c().predictionMap);
    QAccessibleInterface* error = QAccessible::queryAccessibleInterface(c().errorMap);
    EXPECT_FALSE(c().noEstimateLabel->isVisible());
    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    EXPECT_EQ(foundTexts(), (std::vector<std::string>{"0", "100", "0", "1", "0", "20", "0", "20"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"16", "96", ".16", ".96", "0", "20", "0", "20"}));
    EXPECT_EQ(legendTexts(), (std::vector<std::string>{"16", "96", "0.16", "1.0"}));
    const Rgb neutral = pixelColour(kNoEstimateColour);
    EXPECT_EQ(coloursAt(0, 10), std::make_pair(neutral, neutral));
    EXPECT_EQ(coloursAt(20, 10), std::make_pair(neutral, neutral));
    EXPECT_EQ(coloursAt(10, 20), std::make_pair(kWhite, kWhite));
    EXPECT_EQ(coloursAt(0, 0), std::make_pair(kRed, kRed));
    EXPECT_EQ(coloursAt(10, 0), std::make_pair(kBlue, kBlue));
    for (const bool blueRed : {false, true}) {
        const ColourTable table = ColourTable::painting(blueRed);
        for (int index = 1; index <= kColourCount; ++index) EXPECT_NE(table[index], neutral) << index;
    }
    EXPECT_NE(neutral, kWhite);

    const std::string count = "2 of 8 points have no estimate: the kriging failed there; see the report";
    EXPECT_TRUE(c().noEstimateLabel->isVisible());
    EXPECT_TRUE(c().noEstimateSwatch->isVisible());
    EXPECT_EQ(c().noEstimateLabel->text().toStdString(), count);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c().noEstimateLabel)->text(QAccessible::Name).toStdString(),
              count);
    const std::string grid = "grid of 3 columns by 3 rows. " + count + ".";
    EXPECT_EQ(prediction->text(QAccessible::Description).toStdString(),
              "Predicted value, legend from 16 to 96; " + grid);
    EXPECT_EQ(error->text(QAccessible::Description).toStdString(),
              "Standard deviation of prediction, legend from 0.16 to 1.0; " + grid);

    // Rescaled: still neutral, still counted.
    QTest::mouseClick(c().rescaleButton, Qt::LeftButton);
    dialog().controls().predictionMaximumEdit->setText(QStringLiteral("200"));
    dialog().controls().blueRedBox->setChecked(true);
    QTest::mouseClick(dialog().controls().okButton, Qt::LeftButton);
    EXPECT_EQ(legendTexts()[1], "200");
    EXPECT_EQ(coloursAt(0, 10), std::make_pair(neutral, neutral));
    EXPECT_EQ(c().noEstimateLabel->text().toStdString(), count);
    EXPECT_EQ(prediction->text(QAccessible::Description).toStdString(),
              "Predicted value, legend from 16 to 200; " + grid);

    // A file where every point has an estimate: no line under the maps.
    write(QStringLiteral("all.txt"), kGrid);
    draw(QStringLiteral("all.txt"));
    EXPECT_FALSE(c().noEstimateLabel->isVisible());
    EXPECT_FALSE(c().noEstimateSwatch->isVisible());
    EXPECT_EQ(prediction->text(QAccessible::Description).toStdString(),
              "Predicted value, legend from 16 to 96; grid of 3 columns by 3 rows.");
}

// A prediction of -99 with a standard error of 0 or more is a value like any
// other; a summary whose standard errors are not negative is taken.
TEST_F(MapDrawing, APredictionOfMinus99WithAStandardErrorIsAValue) {
    write(QStringLiteral("kriged.txt"), "header\n1 0 0 -99 0.2\n2 10 0 1 0.4\n3 0 10 -99 -99\n");
    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    EXPECT_EQ(foundTexts()[0], "-99");
    EXPECT_EQ(foundTexts()[2], ".2");
    EXPECT_EQ(coloursAt(0, 0).first, kRed);
    EXPECT_EQ(c().noEstimateLabel->text(),
              QStringLiteral("1 of 3 points has no estimate: the kriging failed there; see the report"));

    write(QStringLiteral("out.kov"), " 0. 10.\n 0. 10.\n -99. 1.\n 0.2 0.4\n 3\n kriged.txt\n");
    draw(QStringLiteral("kriged.txt"));
    EXPECT_EQ(foundTexts()[0], "-99");
    EXPECT_EQ(foundTexts()[5], "10");
}

// The window names the file its maps show, also to a screen reader, from
// the first painting on; a drawing that fails before painting keeps it.
TEST_F(MapDrawing, TheWindowNamesTheFileItsMapsShow) {
    EXPECT_EQ(c().fileLabel->text(), QString());
    write(QStringLiteral("run one.txt"), kGrid);
    draw(QStringLiteral("run one.txt"));
    const QString shown = QStringLiteral("Maps of run one.txt in ") + QDir(work.path()).absolutePath();
    EXPECT_EQ(c().fileLabel->text(), shown);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c().fileLabel)->text(QAccessible::Name), shown);
    draw(QStringLiteral("missing.txt"));
    EXPECT_EQ(dialogs.take().size(), 1u);
    EXPECT_EQ(c().fileLabel->text(), shown);
    QDir(work.path()).mkdir(QStringLiteral("run two"));
    write(QStringLiteral("run two/kriged.txt"), kGrid);
    draw(QStringLiteral("kriged.txt"), QDir(work.path()).filePath(QStringLiteral("run two")));
    EXPECT_EQ(c().fileLabel->text(),
              QStringLiteral("Maps of kriged.txt in ") + QDir(work.path()).absoluteFilePath(QStringLiteral("run two")));
}

// OK in the colour-range dialog: unchanged limits repaint nothing, even with
// the colour switch changed; a changed limit repaints both maps with the
// typed limits as they stand, in the colours the switch now gives.
TEST_F(MapDrawing, TypedLimitsRepaintOnlyWhenTheyChange) {
    write(QStringLiteral("kriged.txt"), kGrid);
    draw(QStringLiteral("kriged.txt"));
    QTest::mouseClick(c().rescaleButton, Qt::LeftButton);
    MapRangeDialog& m = dialog();
    ASSERT_TRUE(m.isVisible());
    m.controls().blueRedBox->setChecked(true);
    QTest::mouseClick(m.controls().okButton, Qt::LeftButton);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(coloursAt(0, 0).first, kRed);

    m.controls().predictionMinimumEdit->setText(QStringLiteral("0"));
    m.controls().predictionMaximumEdit->setText(QStringLiteral("100abc"));  // the leading number counts
    m.controls().xMinimumEdit->setText(QStringLiteral("-20"));
    QTest::mouseClick(m.controls().okButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(legendTexts(), (std::vector<std::string>{"0", "100", "0.16", "1.0"}));
    // Blue-red: low predictions blue, high ones red, 50 in the middle colour.
    EXPECT_EQ(coloursAt(0, 0).first, kBlue);
    EXPECT_EQ(coloursAt(10, 0).first, kRed);
    EXPECT_EQ(coloursAt(0, 10).first, ColourTable::painting(true)[127]);
    const QImage legend = c().predictionLegend->image();
    EXPECT_EQ(pixelColour(legend.pixel(0, legend.height() / 2)), kBlue);
    EXPECT_EQ(state->form<ReadingProgress>(form_name::readingProgress)->label()->text(), QStringLiteral("kriged.txt"));
}

TEST_F(MapDrawing, TypedLimitsMustRunUpward) {
    write(QStringLiteral("kriged.txt"), kGrid);
    draw(QStringLiteral("kriged.txt"));
    QTest::mouseClick(c().rescaleButton, Qt::LeftButton);
    MapRangeDialog& m = dialog();
    m.controls().yMaximumEdit->setText(QStringLiteral("0"));
    QTest::mouseClick(m.controls().okButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Min must be < Max"});
    EXPECT_TRUE(m.isVisible());
    m.controls().yMaximumEdit->setText(QStringLiteral("1e400"));
    QTest::mouseClick(m.controls().okButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, a limit is too large to draw with"});
    EXPECT_EQ(legendTexts()[1], "96");
}

// Closing the viewer forgets it (the rescale button hidden again); the
// colour-range dialog keeps its texts and switch until it is closed itself.
TEST_F(MapDrawing, ClosingTheViewerKeepsTheDialog) {
    write(QStringLiteral("kriged.txt"), kGrid);
    draw(QStringLiteral("kriged.txt"));
    dialog().controls().blueRedBox->setChecked(true);
    view().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state->existingWindow(form_name::resultMapViewer), nullptr);
    EXPECT_FALSE(c().rescaleButton->isVisible());
    EXPECT_EQ(boxTexts()[0], "16");
    EXPECT_TRUE(dialog().controls().blueRedBox->isChecked());
    dialog().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxTexts()[0], "");
    EXPECT_FALSE(dialog().controls().blueRedBox->isChecked());
}

TEST_F(MapDrawing, AFileWithoutEstimatesGetsAMessageNotAMap) {
    write(QStringLiteral("failed.txt"), "header\n1 0 0 -99 -99\n2 10 0 -99 -99\n3 0 10 -9999 0\n");
    draw(QStringLiteral("failed.txt"));
    const std::string path = QDir(work.path()).filePath(QStringLiteral("failed.txt")).toStdString();
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"The kriged output file " + path +
                                                        " holds no estimate: every point is missing or could not be "
                                                        "kriged. The run's report file tells why."});
    EXPECT_FALSE(c().rescaleButton->isVisible());
    EXPECT_FALSE(state->form<ReadingProgress>(form_name::readingProgress)->isVisible());
    write(QStringLiteral("header only.txt"), "header\n");
    draw(QStringLiteral("header only.txt"));
    EXPECT_EQ(dialogs.take().size(), 1u);
}

// A failure stops the drawing with its number and the file; what was
// painted so far stays.
TEST_F(MapDrawing, FailuresNameTheFileAndStopTheDrawing) {
    draw(QStringLiteral("missing.txt"));
    const std::string missing = QDir(work.path()).filePath(QStringLiteral("missing.txt")).toStdString();
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error occured # 53\nThe file " + missing + " does not exist."});
    EXPECT_FALSE(c().rescaleButton->isVisible());
    EXPECT_FALSE(state->form<ReadingProgress>(form_name::readingProgress)->isVisible());

    write(QStringLiteral("kriged.txt"), kGrid + "        10            30.000            30.000               ******\n");
    write(QStringLiteral("out.kov"), " 0. 20.\n 0. 20.\n 0. 100.\n 0. 1.\n 10\n kriged.txt\n");
    draw(QStringLiteral("kriged.txt"));
    const std::string file = QDir(work.path()).filePath(QStringLiteral("kriged.txt")).toStdString();
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error occured # 13\nThe file " + file +
                                                        " holds something that is not a number at line 11."});
    EXPECT_EQ(coloursAt(0, 0).first, kRed);
    EXPECT_FALSE(c().rescaleButton->isVisible());

    write(QStringLiteral("out.kov"), " 0. 20.\n");
    draw(QStringLiteral("kriged.txt"));
    EXPECT_EQ(dialogs.take().front().rfind("Error occured # 62\nThe file ", 0), 0u);
}

// Every point on one spot still gives a map: a square of one unit around it.
TEST_F(MapDrawing, PointsOnOneSpotStillDraw) {
    write(QStringLiteral("spot.txt"), "header\n1 5 5 1 0.1\n2 5 5 2 0.2\n");
    draw(QStringLiteral("spot.txt"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(c().rescaleButton->isVisible());
    EXPECT_NE(colourAt(c().predictionMap, 5, 5, 0.1), kWhite);
}

TEST_F(MapDrawing, RescaleBeforeAnyDrawingSaysSo) {
    view();
    redraw();
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{
                                  "No map has been drawn from a file yet: open a kriged output file first."});
}

}  // namespace

namespace {

// Squares of a row 1 apart in a window 48 wide, at every picture size from
// 100 to 600 pixels (squares of two pixels and more): which pixel columns of
// the row are left white. Squares whose edges meet in data units leave none;
// narrower ones leave white exactly the columns whose centres lie in a gap,
// so that a gap of a part of a pixel shows in about that part of the columns
// and no more. There a centre on an edge may go either way and is not checked.
TEST(MapCanvasPixels, SquaresMeetOnWholePixelsAndGapsShowWhereTheyCoverAPixelCentre) {
    constexpr int kSquares = 40;
    constexpr double kEdgeTolerance = 1e-9;
    const MapWindow window{-4, 44, -24, 24, 4};
    for (const double side : {1.0, 0.95}) {
        for (int size = 100; size <= 600; ++size) {
            MapCanvas canvas;
            canvas.start(window, ColourTable::computed(), side);
            for (int i = 0; i < kSquares; ++i) canvas.add(i, 0, 1 + i % 2);
            canvas.resize(QSize(size, size));
            canvas.flush();
            const QImage& image = canvas.image();
            const double pixelsPerUnit = size / window.width();
            const auto pixelOf = [&](double x) { return (x - window.left) * pixelsPerUnit; };
            const int row = static_cast<int>(canvas.transform().map(QPointF(0, side / 2)).y());
            // From the first square's left edge to the last one's right edge.
            const int first = static_cast<int>(std::lround(pixelOf(0)));
            const int last = static_cast<int>(std::lround(pixelOf(kSquares - 1 + side))) - 1;
            for (int column = first; column <= last; ++column) {
                const double centre = column + 0.5;
                bool inGap = false;
                bool onEdge = false;
                for (int i = 0; i < kSquares; ++i) {
                    inGap = inGap || (i + 1 < kSquares && pixelOf(i + side) < centre && centre < pixelOf(i + 1));
                    for (const double edge : {pixelOf(i), pixelOf(i + side)})
                        onEdge = onEdge || std::fabs(centre - edge) < kEdgeTolerance;
                }
                // Squares that meet leave no white column, also where they meet on half a pixel.
                if (onEdge && side < 1) continue;
                const bool white = pixelColour(image.pixel(column, row)) == kWhite;
                ASSERT_EQ(white, inGap) << "side " << side << ", " << size << " pixels, column " << column;
            }
        }
    }
}

}  // namespace
