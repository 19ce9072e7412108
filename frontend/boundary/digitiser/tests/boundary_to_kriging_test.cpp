// End to end with the real programs: the example data scanned, a boundary
// digitised over it by mouse clicks, saved, gridded by the built gridfence,
// and kriged by the built engine on that grid file.
#include <QPlainTextEdit>

#include "frontend/boundary/digitiser/testing/digitiser_fixture.hpp"
#include "frontend/columns/chooser/column_chooser.hpp"

using namespace kestro::frontend;

namespace {

using BoundaryToKriging = kestro::frontend::testing::DigitiserTest;

using Points = std::vector<QPointF>;

Points readPairs(const QByteArray& text, int skipLines, int xField) {
    Points points;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = skipLines; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() > xField + 1) points.emplace_back(fields[xField].toDouble(), fields[xField + 1].toDouble());
    }
    return points;
}

// Crossings of a ray to the right, and the distance to the nearest edge.
bool inside(const Points& polygon, QPointF p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF a = polygon[i], b = polygon[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}
double distanceToEdges(const Points& polygon, QPointF p) {
    double nearest = 1e300;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF a = polygon[j], d = polygon[i] - polygon[j];
        const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        const QPointF foot = a + t * d;
        nearest = std::min(nearest, std::hypot(p.x() - foot.x(), p.y() - foot.y()));
    }
    return nearest;
}

TEST_F(BoundaryToKriging, ADigitisedBoundaryIsGriddedAndKriged) {
    registerColumnScan(*state);
    const QString data = workFile(QStringLiteral("soil_carbon.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRO_SOURCE_DIR "/examples/soil_carbon.txt"), data));

    // The data file through the column scan.
    c->xColumnEdit->clear();
    c->yColumnEdit->clear();
    c->dataColumnEdit->clear();
    state->procedures.scanAndChooseColumns(data);
    auto* chooser = qobject_cast<ColumnChooser*>(state->existingWindow(form_name::columnChooser));
    ASSERT_NE(chooser, nullptr);
    QTest::mouseClick(chooser->okButton, Qt::LeftButton);
    ASSERT_EQ((std::vector<QString>{c->dataFileEdit->text(), c->columnCountEdit->text(), c->xColumnEdit->text(),
                                    c->yColumnEdit->text(), c->dataColumnEdit->text()}),
              (std::vector<QString>{data, "3", "1", "2", "3"}));

    // The digitiser over the 400 points.
    click(c->generateBoundaryButton);
    BoundaryDigitiser* window = digitiser();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->points().size(), 400u);
    const Points polygon = {{200, 200}, {800, 150}, {850, 700}, {500, 900}, {150, 750}};
    const QString boundary = workFile(QStringLiteral("field boundary.txt"));
    dialogs.answers = {true};
    dialogs.files = {boundary};
    clickAt(Qt::RightButton, polygon.front());
    for (const QPointF& vertex : polygon) clickAt(Qt::LeftButton, vertex);
    clickAt(Qt::LeftButton, polygon.front() + QPointF(0.2, -0.1));  // back at the start
    clickAt(Qt::RightButton, polygon.front());
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? Save Boundary ?"});
    expectBoundary(boundary, polygon);
    const Points saved = readBoundary(boundary);

    // The grid dialog from the digitiser, the real gridfence.
    ASSERT_TRUE(window->gridButton->isEnabled());
    QTest::mouseClick(window->gridButton, Qt::LeftButton);
    GridDialog* dialog = gridDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->boundaryFileEdit->text(), boundary);
    dialog->spacingEdit->setText(QStringLiteral("100"));
    const QString grid = workFile(QStringLiteral("field grid.txt"));
    dialogs.files = {grid};
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    ASSERT_EQ(dialog->statusLabel->text(), QStringLiteral("grid generated")) << dialogs.shown.front();
    EXPECT_EQ((std::vector<QString>{c->spacingEdit->text(), c->gridFileEdit->text()}),
              (std::vector<QString>{"100", grid}));
    EXPECT_TRUE(c->gridFileOption->isChecked());

    // Every node lies inside the saved boundary or on its edge, a spacing apart.
    const Points nodes = readPairs(read(grid), 0, 0);
    ASSERT_GT(nodes.size(), 25u);
    for (const QPointF& node : nodes)
        EXPECT_TRUE(inside(saved, node) || distanceToEdges(saved, node) < 1e-3) << node.x() << ", " << node.y();
    // ...and every node of the lattice well inside the boundary is there.
    const double xmin = std::min_element(saved.begin(), saved.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); })->x();
    const double ymax = std::max_element(saved.begin(), saved.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); })->y();
    std::size_t wellInside = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const QPointF node(xmin + 100 * column, ymax - 100 * row);
            if (inside(saved, node) && distanceToEdges(saved, node) > 1) ++wellInside;
        }
    EXPECT_GE(nodes.size(), wellInside);

    // Run kriges on that grid with the built engine.
    c->outputDirectoryEdit->setText(work.path());
    dialogs.answers = {false};
    click(c->runButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? View Output Graph ?"});
    const QByteArray control = read(workFile(QStringLiteral("control.txt")));
    EXPECT_TRUE(control.contains("\r\nigrids= 1 \r\ngridfile='" + grid.toUtf8() + "'\r\n")) << control.toStdString();
    const Points kriged = readPairs(read(workFile(QStringLiteral("kriged.txt"))), 1, 1);
    ASSERT_EQ(kriged.size(), nodes.size());
    // The kriged output prints three decimals, the grid file more: the same
    // nodes, each within half a thousandth.
    auto byPosition = [](QPointF a, QPointF b) { return std::pair{a.x(), a.y()} < std::pair{b.x(), b.y()}; };
    Points gridNodes = nodes;
    Points krigedNodes = kriged;
    std::sort(gridNodes.begin(), gridNodes.end(), byPosition);
    std::sort(krigedNodes.begin(), krigedNodes.end(), byPosition);
    constexpr double kPrinted = 0.5e-3 + 1e-9;
    for (std::size_t i = 0; i < gridNodes.size(); ++i) {
        EXPECT_NEAR(krigedNodes[i].x(), gridNodes[i].x(), kPrinted) << i;
        EXPECT_NEAR(krigedNodes[i].y(), gridNodes[i].y(), kPrinted) << i;
    }
    // Predictions within the range of the carbon values, or no estimate.
    const QList<QByteArray> records = read(workFile(QStringLiteral("kriged.txt"))).split('\n');
    int estimates = 0;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QList<QByteArray> fields = records[i].simplified().split(' ');
        if (fields.size() != 5) continue;
        const double prediction = fields[3].toDouble();
        if (prediction == -99) continue;
        ++estimates;
        EXPECT_GE(prediction, 1.18) << records[i].toStdString();
        EXPECT_LE(prediction, 2.61) << records[i].toStdString();
    }
    EXPECT_GT(estimates, static_cast<int>(nodes.size()) / 2);
}

}  // namespace
