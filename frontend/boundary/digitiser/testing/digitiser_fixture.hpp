#pragma once
// The main window with the digitiser and the grid dialog hooked in, a data
// file in the program folder, and clicks on the digitiser's picture at the
// pixel of given data coordinates.
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "frontend/boundary/digitiser/boundary_digitiser.hpp"
#include "frontend/common/widgets/reading_progress.hpp"
#include "frontend/common/widgets/user_scale_picture.hpp"
#include "frontend/grid/dialog/grid_dialog.hpp"
#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

namespace kestro::frontend::testing {

class DigitiserTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        registerBoundary(*state);
        registerGridder(*state);
    }
    QString writeFile(const QString& name, const QByteArray& text) {
        const QString path = workFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Points over 0..10 in x and 0..5 in y, a header, and a record at (0, 0).
    QString writeField() {
        return writeFile(QStringLiteral("field.txt"),
                         "x y value\n0 0 1\n0 5 2\n10 0 3\n10 5 4\n5 2.5 5\n2 1 6\n");
    }
    // The main window's "Generate Boundary" on a data file of three columns.
    BoundaryDigitiser* openDigitiser(const QString& data) {
        setDataFile(data);
        click(c->generateBoundaryButton);
        BoundaryDigitiser* opened = digitiser();
        if (opened != nullptr) QApplication::processEvents();
        return opened;
    }
    BoundaryDigitiser* digitiser() const {
        return qobject_cast<BoundaryDigitiser*>(state->existingWindow(form_name::boundaryDigitiser));
    }
    GridDialog* gridDialog() const { return qobject_cast<GridDialog*>(state->existingWindow(form_name::gridDialog)); }

    // The pixel of a data point: the picture's largest square holds the
    // plot scale, y upward.
    QPoint pixelOf(QPointF data) const {
        const UserScalePicture* picture = digitiser()->picture;
        const PlotScale& s = digitiser()->scale();
        const int side = std::min(picture->width(), picture->height());
        const double x = (picture->width() - side) / 2 + (data.x() - s.left) / (s.right - s.left) * side;
        const double y = (picture->height() - side) / 2 + (s.top - data.y()) / (s.top - s.bottom) * side;
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // Data units of one pixel.
    double pixelSize() const {
        const UserScalePicture* picture = digitiser()->picture;
        return (digitiser()->scale().right - digitiser()->scale().left) / std::min(picture->width(), picture->height());
    }
    void clickAt(Qt::MouseButton button, QPointF data) {
        QTest::mouseClick(digitiser()->picture, button, {}, pixelOf(data));
    }
    // Moved through the window, as the platform delivers a pointer move.
    void moveTo(QPointF data) {
        UserScalePicture* picture = digitiser()->picture;
        QTest::mouseMove(picture->window()->windowHandle(), picture->mapTo(picture->window(), pixelOf(data)));
    }
    // Right click, a left click at each vertex, right click.
    void digitise(const std::vector<QPointF>& vertices) {
        clickAt(Qt::RightButton, vertices.front());
        for (const QPointF& vertex : vertices) clickAt(Qt::LeftButton, vertex);
        clickAt(Qt::RightButton, vertices.back());
    }
    // Whether a pixel near the data point has the colour.
    bool colourNear(QPointF data, bool (*matches)(QRgb), int reach = 2) const {
        const QImage& image = digitiser()->picture->image();
        const QPoint centre = pixelOf(data);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (image.valid(centre + QPoint(dx, dy)) && matches(image.pixel(centre + QPoint(dx, dy)))) return true;
        return false;
    }
    static bool blue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 160 && qGreen(pixel) < 160; }
    static bool dark(QRgb pixel) { return qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128; }
    static bool notWhite(QRgb pixel) { return pixel != qRgb(255, 255, 255); }

    // The vertices of a saved boundary file, read back.
    std::vector<QPointF> readBoundary(const QString& path) const {
        std::vector<QPointF> vertices;
        for (const QByteArray& line : read(path).split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 2) vertices.emplace_back(fields[0].toDouble(), fields[1].toDouble());
        }
        return vertices;
    }
    void expectBoundary(const QString& path, const std::vector<QPointF>& expected) const {
        const std::vector<QPointF> saved = readBoundary(path);
        ASSERT_EQ(saved.size(), expected.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_NEAR(saved[i].x(), expected[i].x(), pixelSize()) << i;
            EXPECT_NEAR(saved[i].y(), expected[i].y(), pixelSize()) << i;
        }
    }
};

}  // namespace kestro::frontend::testing
