#pragma once
// The map viewer on the offscreen platform with scripted dialogs, a fresh
// folder for its files, and ways to read the colour a map shows at a point.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "frontend/common/drawing/colour_table.hpp"
#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/common/widgets/reading_progress.hpp"
#include "frontend/results/viewer/map_pictures.hpp"
#include "frontend/results/viewer/map_range_dialog.hpp"
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/results/viewer/result_maps.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend::testing {

// A pixel's colour as a colour-table entry.
inline Rgb pixelColour(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

class MapViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(work.isValid());
        startFolder = QDir::currentPath();
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(QStringLiteral(KESTRO_BIN_DIR), work.path()));
        registerMapViewer(*state);
    }
    void TearDown() override {
        state.reset();
        QDir::setCurrent(startFolder);
    }

    // The viewer as the main window shows it, at a size where the squares
    // are many pixels wide.
    ResultMapViewer& view() {
        ResultMapViewer* shown = state->form<ResultMapViewer>(form_name::resultMapViewer);
        if (!shown->isVisible()) {
            shown->resize(900, 560);
            shown->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        return *shown;
    }
    ResultMapViewer::Controls& c() { return view().controls(); }
    MapRangeDialog& dialog() { return *state->form<MapRangeDialog>(form_name::mapRangeDialog); }
    void draw(const QString& file, const QString& folder = QString()) {
        view();
        state->procedures.drawResultMaps(folder.isEmpty() ? work.path() : folder, file, false);
    }
    void redraw() { state->procedures.drawResultMaps(QString(), QString(), true); }

    QString write(const QString& name, const QByteArray& text) const {
        const QString path = QDir(work.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // The colour a map shows in the middle of the square of the point (x, y).
    static Rgb colourAt(MapPicture* picture, double x, double y, double side) {
        const QPointF pixel = picture->canvas().transform().map(QPointF(x + side / 2, y + side / 2));
        return pixelColour(picture->image().pixel(pixel.toPoint()));
    }

    QTemporaryDir work;
    QString startFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
};

inline const Rgb kWhite{255, 255, 255};
inline const Rgb kRed{255, 4, 0};      // colour 1
inline const Rgb kGreen{0, 255, 2};    // colour 128
inline const Rgb kBlue{0, 0, 255};     // colour 255

}  // namespace kestro::frontend::testing

namespace kestro::frontend {

inline std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << int(colour.red) << ',' << int(colour.green) << ',' << int(colour.blue);
}

}  // namespace kestro::frontend
