// The maps of real engine runs on the example field: on the regular grid,
// and on a grid that gridfence generated inside a boundary. With
// KESTRO_SCREENSHOTS set to a folder, the viewer is saved there as PNG (run
// by hand under a virtual X server to look at it).
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QSet>

#include <cmath>
#include <set>

#include "frontend/results/viewer/testing/map_viewer_fixture.hpp"

using namespace kestro::frontend;
using namespace kestro::frontend::testing;

namespace {

class EngineMaps : public MapViewerTest {
protected:
    void SetUp() override {
        MapViewerTest::SetUp();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRO_SOURCE_DIR "/examples/soil_carbon.txt"),
                                QDir(work.path()).filePath(QStringLiteral("soil_carbon.txt"))));
    }
    // The example's control file with some keys replaced; its plots are off
    // unless a test asks for them, so the run never opens a graphics window.
    void writeControl(std::map<QByteArray, QByteArray> keys) {
        keys.try_emplace("jigraph", "0");
        keys.try_emplace("jimap", "0");
        QFile example(QStringLiteral(KESTRO_SOURCE_DIR "/examples/control.txt"));
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        QByteArray text;
        for (QByteArray line : example.readAll().split('\n')) {
            const QByteArray key = line.left(line.indexOf('=')).trimmed();
            if (keys.count(key) != 0) line = key + "= " + keys.at(key);
            if (!line.isEmpty()) text += line + "\n";
        }
        write(QStringLiteral("control.txt"), text);
    }
    void runEngine() {
        const RunOutcome outcome = state->runAndWait(QStringLiteral("KestroEngine.exe control.txt"));
        ASSERT_TRUE(outcome.succeeded()) << outcome.exitCode;
        ASSERT_TRUE(QFile::exists(QStringLiteral("out.kov")));
    }
    void saveScreenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("KESTRO_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        view().grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
        const QSize size = view().size();
        view().resize(view().size().boundedTo(QSize(1024, 600)));
        QTest::qWait(200);
        view().grab().save(QDir(folder).filePath(name + QStringLiteral("_1024x600.png")));
        view().resize(view().sizeHint());
        QTest::qWait(200);
        view().grab().save(QDir(folder).filePath(name + QStringLiteral("_natural.png")));
        view().resize(size);
        QTest::qWait(200);
        ReadingProgress* reading = state->form<ReadingProgress>(form_name::readingProgress);
        reading->start(QStringLiteral("kriged.txt"));
        reading->setTotal(2601);
        reading->setDone(1300);
        QTest::qWait(200);
        reading->grab().save(QDir(folder).filePath(QStringLiteral("Reading.png")));
        reading->hide();
        dialog().show();
        QTest::qWait(200);
        dialog().grab().save(QDir(folder).filePath(QStringLiteral("minimax.png")));
    }
    // The kriged records with an estimate: x, y, prediction, standard error.
    std::vector<std::array<double, 4>> estimates() const {
        QFile file(QDir(work.path()).filePath(QStringLiteral("kriged.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<std::array<double, 4>> records;
        file.readLine();
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() != 5 || fields[3].toDouble() == -9999 || fields[3].toDouble() == -99) continue;
            records.push_back({fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()});
        }
        return records;
    }
    // At several window sizes, in both maps: every pixel whose middle lies
    // between a painted point of the lattice and its neighbours a `spacing`
    // to the right and up shows a colour, so the squares tile.
    void expectCellsTile(double spacing) {
        QFile file(QDir(work.path()).filePath(QStringLiteral("kriged.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.readLine();
        std::vector<std::pair<double, double>> points;
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() == 5 && fields[3].toDouble() != -9999) points.emplace_back(fields[1].toDouble(), fields[2].toDouble());
        }
        ASSERT_FALSE(points.empty());
        double x0 = points.front().first, y0 = points.front().second;
        for (const auto& [x, y] : points) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
        }
        std::set<std::pair<long, long>> painted;
        for (const auto& [x, y] : points) painted.insert({std::lround((x - x0) / spacing), std::lround((y - y0) / spacing)});
        // A middle this close to a cell's edge may go to either neighbour.
        constexpr double kOnAnEdge = 1e-9;
        for (const QSize size : {QSize(900, 560), QSize(1013, 611), QSize(777, 433), QSize(1280, 800), QSize(640, 400)}) {
            view().resize(size);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            for (MapPicture* map : {c().predictionMap, c().errorMap}) {
                const QImage& image = map->image();
                const QTransform toData = map->canvas().transform().inverted();
                long checked = 0;
                for (int row = 0; row < image.height(); ++row)
                    for (int column = 0; column < image.width(); ++column) {
                        const QPointF at = toData.map(QPointF(column + 0.5, row + 0.5));
                        const double i = (at.x() - x0) / spacing;
                        const double j = (at.y() - y0) / spacing;
                        if (std::fabs(i - std::round(i)) < kOnAnEdge || std::fabs(j - std::round(j)) < kOnAnEdge) continue;
                        if (painted.count({std::lround(std::floor(i)), std::lround(std::floor(j))}) == 0) continue;
                        ++checked;
                        ASSERT_NE(pixelColour(image.pixel(column, row)), kWhite)
                            << map->objectName().toStdString() << " at " << size.width() << " x " << size.height()
                            << ": pixel " << column << ", " << row << " (" << at.x() << ", " << at.y() << ")";
                    }
                EXPECT_GT(checked, image.width() * image.height() / 10) << size.width() << " x " << size.height();
            }
        }
    }
    // The lowest prediction in the first colour, the highest in the last;
    // many colours in between.
    void expectColoursSpread(double side) {
        const auto records = estimates();
        ASSERT_GT(records.size(), 100u);
        const auto byPrediction = [](const auto& a, const auto& b) { return a[2] < b[2]; };
        const auto low = *std::min_element(records.begin(), records.end(), byPrediction);
        const auto high = *std::max_element(records.begin(), records.end(), byPrediction);
        EXPECT_EQ(colourAt(c().predictionMap, low[0], low[1], side), kRed);
        EXPECT_EQ(colourAt(c().predictionMap, high[0], high[1], side), kBlue);
        QSet<QRgb> colours;
        const QImage& map = c().predictionMap->image();
        for (int y = 0; y < map.height(); y += 3)
            for (int x = 0; x < map.width(); x += 3) colours.insert(map.pixel(x, y));
        EXPECT_GT(colours.size(), 50);
    }
};

TEST_F(EngineMaps, RegularGridOfTheExampleField) {
    writeControl({});
    runEngine();
    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    EXPECT_TRUE(c().rescaleButton->isVisible());
    // The ranges are "out.kov"'s: the interpolation rectangle 0..1000.
    MapRangeDialog::Controls& m = dialog().controls();
    EXPECT_EQ(m.xMinimumLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(m.xMaximumLabel->text(), QStringLiteral("1000"));
    EXPECT_FALSE(c().predictionMinimumLabel->text().isEmpty());
    // 51 x 51 points 20 apart: each square fills its cell.
    expectColoursSpread(10);
    expectCellsTile(20);
    // In the margins the maps stay white.
    EXPECT_EQ(colourAt(c().predictionMap, 500, -40, 0), kWhite);
    EXPECT_EQ(colourAt(c().errorMap, -40, 500, 0), kWhite);
    saveScreenshot(QStringLiteral("View_regular_grid"));
}

// The Gaussian model without nugget, its range twice the field's side, with 8
// neighbours: even from 64-bit values many of the systems are too
// ill-conditioned to solve, and the engine writes -99 twice for those points. They are painted in the
// colour of no estimate on both maps, left out of the values found, and
// counted under the maps and in both descriptions.
TEST_F(EngineMaps, PointsTheKrigingFailedAtHaveNoEstimate) {
    writeControl({{"modtyp", "3 "}, {"jcomvar", "0 "}, {"CO", "0 "}, {"A1", "2000 "},
                  {"maxpts", "8 "}, {"minpts", "8 "}});
    runEngine();
    QFile file(QDir(work.path()).filePath(QStringLiteral("kriged.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.readLine();
    std::vector<std::pair<double, double>> failed;
    std::size_t points = 0;
    double lowestError = 1e30;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() != 5) continue;
        ++points;
        const double error = fields[4].toDouble();
        if (error < 0) failed.emplace_back(fields[1].toDouble(), fields[2].toDouble());
        else lowestError = std::min(lowestError, error);
    }
    ASSERT_EQ(points, 2601u);
    ASSERT_GT(failed.size(), 50u) << "the run no longer fails points: pick another case";

    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    const Rgb neutral = pixelColour(kNoEstimateColour);
    for (const auto& [x, y] : failed) {
        EXPECT_EQ(colourAt(c().predictionMap, x, y, 10), neutral) << x << ", " << y;
        EXPECT_EQ(colourAt(c().errorMap, x, y, 10), neutral) << x << ", " << y;
    }
    MapRangeDialog::Controls& m = dialog().controls();
    EXPECT_GT(m.predictionMinimumLabel->text().toDouble(), -99);
    EXPECT_NEAR(m.errorMinimumLabel->text().toDouble(), lowestError, 1e-5);
    EXPECT_GE(c().errorMinimumLabel->text().toDouble(), 0);
    const QString count = QStringLiteral("%1 of 2,601 points have no estimate: the kriging failed there; see the report")
                              .arg(failed.size());
    EXPECT_EQ(c().noEstimateLabel->text(), count);
    for (MapPicture* map : {c().predictionMap, c().errorMap})
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(map)->text(QAccessible::Description).endsWith(count + "."))
            << map->objectName().toStdString();
    saveScreenshot(QStringLiteral("View_failed_points"));
}

TEST_F(EngineMaps, GridfenceGridInsideABoundary) {
    write(QStringLiteral("boundary.txt"), "100,500\r\n300,150\r\n700,150\r\n900,500\r\n700,850\r\n300,850\r\n");
    write(QStringLiteral("gengrid"), "20\r\ngrid.txt\r\nboundary.txt\r\n");
    ASSERT_TRUE(state->runAndWait(QStringLiteral("gridfence.exe")).succeeded());
    ASSERT_TRUE(QFile::exists(QStringLiteral("grid.txt")));
    writeControl({{"igrids", "1 "}, {"gridfile", "'grid.txt'"}});
    runEngine();
    draw(QStringLiteral("kriged.txt"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    const auto records = estimates();
    // The lattice 20 apart inside the boundary (x 120 to 880: it has no
    // column at the boundary's corner x 100); each square fills its cell.
    ASSERT_GE(records.size(), 1000u);
    EXPECT_EQ(dialog().controls().xMinimumLabel->text(), QStringLiteral("120"));
    EXPECT_EQ(dialog().controls().xMaximumLabel->text(), QStringLiteral("880"));
    const double side = 10;
    expectColoursSpread(side);
    expectCellsTile(20);
    // Outside the boundary nothing is painted.
    EXPECT_EQ(colourAt(c().predictionMap, 120, 160, 0), kWhite);
    EXPECT_EQ(colourAt(c().errorMap, 880, 840, 0), kWhite);
    EXPECT_NE(colourAt(c().errorMap, 500, 500, side), kWhite);
    saveScreenshot(QStringLiteral("View_gridfence_grid"));
}

}  // namespace
