// Times the result map viewer drawing the maps of a 200 x 200 grid (40,000
// kriged points) of a smooth field, as the engine writes its kriged output
// file. Two figures: the ranges found by scanning the file plus the reading
// and painting of both maps into 480 x 480 pictures, without widgets; and
// the whole drawing through the viewer window (offscreen), from "Open File"'s
// call to its end, also with "out.kov" beside the file.
// Usage: map_drawing_bench [repeats]   (QT_QPA_PLATFORM=offscreen)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "frontend/common/services/dialogs.hpp"
#include "frontend/common/services/testing/printed_dialogs.hpp"
#include "frontend/results/output/drawing_limits.hpp"
#include "frontend/results/output/kriged_output.hpp"
#include "frontend/results/output/map_ranges.hpp"
#include "frontend/results/viewer/map_canvas.hpp"
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/results/viewer/result_maps.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace {

using namespace kestro::frontend;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 200;
constexpr double kSpacing = 50;

// The engine's record layout (I10,1X,2(F18.3,1X),2(F18.5,1X)).
void writeKrigedFile(const std::filesystem::path& folder) {
    std::ofstream out(folder / "kriged.txt");
    out << "     No           X                     Y                     Predicted             SE_Pred\n";
    char line[128];
    int point = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const double x = 25 + kSpacing * column;
            const double y = 9975 - kSpacing * row;
            const double prediction = 1.5 + std::sin(x / 1500) * std::cos(y / 2000);
            const double error = 0.2 + 0.1 * std::fabs(std::sin(x / 300 + y / 700));
            std::snprintf(line, sizeof line, "%10d %18.3f %18.3f %18.5f %18.5f\n", ++point, x, y, prediction, error);
            out << line;
        }
    }
}

void writeSummary(const std::filesystem::path& folder) {
    std::ofstream out(folder / "out.kov");
    out << " 25. 9975.\n 25. 9975.\n .5 2.5\n .2 .3\n 40000\n kriged.txt\n";
}

template <class Job>
void report(const char* what, int repeats, Job job) {
    std::vector<double> milliseconds;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        job();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%-52s best %7.1f ms   median %7.1f ms   (%d runs)\n", what, milliseconds.front(),
                milliseconds[milliseconds.size() / 2], repeats);
}

// Scan, scales, then both maps read and painted, as the viewer does it.
void paintWithoutWidgets(const std::filesystem::path& folder) {
    const auto found = findRanges(folder, "kriged.txt");
    const MapRanges& ranges = std::get<FoundRanges>(found).ranges;
    const DrawingLimits limits = limitsFromRanges(ranges, DrawingLimits{});
    const MapWindow window = *mapWindow(limits.xmin, limits.xmax, limits.ymin, limits.ymax);
    const ColourTable colours = ColourTable::painting(false);
    MapCanvas prediction, error;
    for (MapCanvas* canvas : {&prediction, &error}) {
        canvas->resize({480, 480});
        canvas->start(window, colours, cellSide(window, ranges.pointCount));
    }
    KrigedOutputReader reader(folder / "kriged.txt");
    while (const auto record = reader.next()) {
        if (!record->hasPrediction()) continue;
        prediction.add(record->x, record->y, colourIndex(record->prediction, limits.dmin, limits.dmax));
        error.add(record->x, record->y, colourIndex(record->standardError, limits.vmin, limits.vmax));
    }
    prediction.flush();
    error.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir temporary;
    const std::filesystem::path folder = temporary.path().toStdString();
    writeKrigedFile(folder);

    report("scan + scales + read and paint, no widgets", repeats, [&] { paintWithoutWidgets(folder); });

    kestro::frontend::testing::PrintedDialogs dialogs;
    ProgramState state(dialogs, ProgramDirectory(QCoreApplication::applicationDirPath(), temporary.path()));
    registerMapViewer(state);
    state.showWindow(form_name::resultMapViewer);
    state.window(form_name::resultMapViewer)->resize(1000, 600);
    QApplication::processEvents();
    report("draw_result_maps in the viewer, file scanned", repeats,
           [&] { state.procedures.drawResultMaps(temporary.path(), QStringLiteral("kriged.txt"), false); });
    writeSummary(folder);
    report("draw_result_maps in the viewer, ranges from out.kov", repeats,
           [&] { state.procedures.drawResultMaps(temporary.path(), QStringLiteral("kriged.txt"), false); });
    return 0;
}
