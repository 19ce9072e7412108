/*
 * Paints a kriged output file into the viewer's two maps and keeps what a later redraw needs. A
 * drawing from a file first finds the ranges of its values, puts them into the range dialog and
 * then paints with the limits read back from there; a rescale goes straight to painting with the
 * typed limits. Painting reads the file record by record and lets events run in between, so
 * windows are checked again after each such pause. The remembered file, point count, limits and
 * time of drawing live in one ResultMaps, which registerMapViewer ties to the program state's
 * procedures.
 */
#include "frontend/results/viewer/result_maps.hpp"

#include <filesystem>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "frontend/common/widgets/reading_progress.hpp"
#include "frontend/results/output/kriged_output.hpp"
#include "frontend/results/output/lattice_steps.hpp"
#include "frontend/results/output/legend_number.hpp"
#include "frontend/results/output/map_description.hpp"
#include "frontend/results/output/map_ranges.hpp"
#include "frontend/results/output/map_window.hpp"
#include "frontend/results/viewer/map_pictures.hpp"
#include "frontend/results/viewer/map_range_dialog.hpp"
#include "frontend/results/viewer/result_map_viewer.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// Records between two updates of the progress bar and the pictures.
constexpr std::int64_t kRecordsPerUpdate = 2000;

// The number is put in before the description, so a percent sign within the description is not
// taken for a place marker.
QString failureText(const ReadFailure& failure) {
    return QStringLiteral("Error occured # %1\n%2").arg(failure.number()).arg(QString::fromStdString(failure.describe()));
}

QString legendText(double value) { return QString::fromStdString(formatLegendNumber(value)); }

// Lets the progress bar and the maps show while the drawing goes on; clicks
// and keys wait until it has ended.
void showProgress(ResultMapViewer& view, ReadingProgress& reading, std::int64_t records) {
    // The order matters: the canvases are flushed first, update() merely requests a repaint, and
    // the repaint happens while the events are processed. Those events can also reach other code,
    // so callers must check that the windows still exist.
    reading.setDone(records);
    ResultMapViewer::Controls& c = view.controls();
    c.predictionMap->canvas().flush();
    c.errorMap->canvas().flush();
    c.predictionMap->update();
    c.errorMap->update();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// What a screen reader says of the maps as now painted, and what the line
// under them says of the points without an estimate.
void describeMaps(ResultMapViewer& view, const DrawingLimits& limits, const std::optional<LatticeSteps>& lattice,
                  const MapPoints& points) {
    ResultMapViewer::Controls& c = view.controls();
    c.predictionMap->describe(QString::fromStdString(
        mapDescription(MappedQuantity::Prediction, limits.dmin, limits.dmax, lattice, points)));
    c.errorMap->describe(QString::fromStdString(
        mapDescription(MappedQuantity::StandardError, limits.vmin, limits.vmax, lattice, points)));
    view.showPointsWithoutEstimate(QString::fromStdString(noEstimateText(points)));
}

// A file's time of last writing; nothing when it cannot be had.
std::optional<std::filesystem::file_time_type> writtenAt(const std::filesystem::path& file) {
    // The error code overloads keep file system trouble from throwing. A missing file, a folder
    // and an unreadable time all come back as nothing, which showRunOutput takes as no reason to
    // draw.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return time;
}

}  // namespace

ResultMaps::ResultMaps(ProgramState& state) : m_state(state) {}

void ResultMaps::drawResultMaps(const QString& directory, const QString& file, bool rescale) {
    // Guarded pointers, because the drawing lets events run and shows messages, during which a
    // window may be destroyed.
    QPointer<ResultMapViewer> view = m_state.form<ResultMapViewer>(form_name::resultMapViewer);
    QPointer<MapRangeDialog> dialog = m_state.form<MapRangeDialog>(form_name::mapRangeDialog);
    QPointer<ReadingProgress> reading = m_state.form<ReadingProgress>(form_name::readingProgress);
    if (view.isNull() || dialog.isNull() || reading.isNull()) return;
    if (rescale && !m_haveFile) {
        m_state.dialogs().message(view, QStringLiteral("No map has been drawn from a file yet: open a kriged "
                                                       "output file first."));
        return;
    }
    // A rescale is called with an empty file name, so the progress window gets the remembered one.
    reading->start(rescale ? QString::fromStdString(m_file) : file);
    // Set before either way of drawing, since paint hands this table to the legends and to both
    // canvases.
    m_painting = ColourTable::painting(dialog->blueRed());
    const bool finished = rescale ? drawWithTypedLimits(*view, *dialog, *reading)
                                  : drawFromFile(*view, *dialog, *reading, directory, file);
    // Reached after success and failure alike, so the progress window does not stay up when a
    // drawing ends early.
    if (!reading.isNull()) reading->hide();
    if (finished && !view.isNull()) view->controls().rescaleButton->show();
}

void ResultMaps::showRunOutput(const QString& path) {
    // Asks for an existing viewer instead of using form(), and a null result passes through the
    // cast as null. Without a viewer that already shows maps there is nothing to refresh.
    auto* view = qobject_cast<ResultMapViewer*>(m_state.existingWindow(form_name::resultMapViewer));
    if (view == nullptr || !view->showsMaps()) return;
    const std::filesystem::path output = path.toStdString();
    const std::optional<std::filesystem::file_time_type> written = writtenAt(output);
    // Maps painted at 10:00 stay as they are for a file written at 9:58, and are drawn again for
    // one written at 10:05.
    if (!written || *written <= m_drawnAt) return;
    drawResultMaps(QString::fromStdString(output.parent_path().string()),
                   QString::fromStdString(output.filename().string()), false);
}

bool ResultMaps::drawFromFile(ResultMapViewer& view, MapRangeDialog& dialog, ReadingProgress& reading,
                              const QString& directory, const QString& file) {
    // Made absolute so that a later rescale finds the same file even if the working folder has
    // changed since.
    m_directory = QDir(directory).absolutePath().toStdString();
    m_file = file.toStdString();
    m_haveFile = true;
    const ReadOutcome<FoundRanges> found = findRanges(m_directory, m_file);
    if (const ReadFailure* failure = std::get_if<ReadFailure>(&found)) {
        m_state.dialogs().message(&view, failureText(*failure));
        return false;
    }
    const MapRanges& ranges = std::get<FoundRanges>(found).ranges;
    // Kept in a member because a rescale paints without finding the ranges again, yet needs the
    // count for the progress bar and the cell size.
    m_pointCount = ranges.pointCount;
    // Without any estimate there are no ranges to scale by, so the drawing ends before the dialog
    // and the maps are touched.
    if (!ranges.anyEstimate) {
        m_state.dialogs().message(
            &view, QStringLiteral("The kriged output file %1 holds no estimate: every point is missing or could "
                                  "not be kriged. The run's report file tells why.")
                       .arg(QString::fromStdString((m_directory / m_file).string())));
        return false;
    }
    dialog.showFound(ranges);
    dialog.setDrawingTexts(limitsFromRanges(ranges, m_lastPainted));
    // Painted as the boxes read, so that OK on them unchanged repaints nothing.
    return paint(view, reading, dialog.typedLimits());
}

// Limits equal to those painted last count as success without reading the file, because the maps
// were already started with them.
bool ResultMaps::drawWithTypedLimits(ResultMapViewer& view, MapRangeDialog& dialog, ReadingProgress& reading) {
    const DrawingLimits typed = dialog.typedLimits();
    if (typed == m_lastPainted) return true;
    return paint(view, reading, typed);
}

bool ResultMaps::paint(ResultMapViewer& view, ReadingProgress& reading, const DrawingLimits& limits) {
    // Checked before any legend, label or canvas changes, so refused limits leave the previous
    // maps in place.
    const std::optional<MapWindow> window = mapWindow(limits.xmin, limits.xmax, limits.ymin, limits.ymax);
    if (!window) {
        m_state.dialogs().message(&view, QStringLiteral("The map area cannot be drawn: check the x and y limits."));
        return false;
    }
    reading.setTotal(m_pointCount);
    ResultMapViewer::Controls& c = view.controls();
    c.predictionLegend->setColours(m_painting);
    c.errorLegend->setColours(m_painting);
    c.predictionMinimumLabel->setText(legendText(limits.dmin));
    c.predictionMaximumLabel->setText(legendText(limits.dmax));
    c.errorMinimumLabel->setText(legendText(limits.vmin));
    c.errorMaximumLabel->setText(legendText(limits.vmax));
    const double side = cellSide(*window, m_pointCount);
    MapCanvas& prediction = c.predictionMap->canvas();
    MapCanvas& error = c.errorMap->canvas();
    // Both canvases get the same window, colours and cell side, so a point falls on the same place
    // in both maps.
    prediction.start(*window, m_painting, side);
    error.start(*window, m_painting, side);
    m_lastPainted = limits;
    // From here the maps show the file as it now is.
    m_drawnAt = std::filesystem::file_time_type::clock::now();
    view.showFile(m_directory / m_file);

    // view and reading are plain references and say nothing once their windows are gone; these two
    // pointers turn null then.
    QPointer<ResultMapViewer> alive(&view);
    QPointer<ReadingProgress> readingAlive(&reading);
    // Opened after m_drawnAt was taken, so a file rewritten during the reading still counts as
    // newer than the maps.
    KrigedOutputReader reader(m_directory / m_file);
    // Every record's point, painted or not, tells whether they form a lattice.
    LatticeFinder lattice;
    std::int64_t records = 0;
    MapPoints points;
    // The reader yields nothing both at the end of the file and on a failure; which of the two it
    // was is asked after the loop.
    while (const std::optional<KrigedRecord> record = reader.next()) {
        lattice.add(record->x, record->y);
        // A record with an estimate is coloured in both maps, each on its own scale. One with a
        // prediction but no estimate gets the no-estimate cell in both. A record with neither is
        // left unpainted and out of both counts, though it still counts as read.
        if (record->hasEstimate()) {
            ++points.withEstimate;
            prediction.add(record->x, record->y, colourIndex(record->prediction, limits.dmin, limits.dmax));
            error.add(record->x, record->y, colourIndex(record->standardError, limits.vmin, limits.vmax));
        } else if (record->hasPrediction()) {
            ++points.withoutEstimate;
            prediction.add(record->x, record->y, kNoEstimateCell);
            error.add(record->x, record->y, kNoEstimateCell);
        }
        // With 5000 records the display is refreshed after 2000 and 4000, and the call after the
        // loop brings it to 5000.
        if (++records % kRecordsPerUpdate == 0) {
            showProgress(view, reading, records);
            // The canvases belong to the viewer, so nothing of it may be touched once it is gone.
            // Returning false also keeps the caller from offering the rescale button.
            if (alive.isNull() || readingAlive.isNull()) return false;
        }
    }
    // The squares of a regular grid grow to its cells, so that they tile.
    const std::optional<LatticeSteps> steps = lattice.steps();
    if (steps) {
        prediction.setLattice(steps);
        error.setLattice(steps);
    }
    // Done before the last showProgress, because that call may end with the viewer gone.
    describeMaps(view, limits, steps, points);
    showProgress(view, reading, records);
    if (alive.isNull() || readingAlive.isNull()) return false;
    // Reported after the final refresh, so the records read before the failure are already on the
    // maps behind the message.
    if (reader.failure()) {
        m_state.dialogs().message(&view, failureText(*reader.failure()));
        return false;
    }
    return true;
}

void registerMapViewer(ProgramState& state) {
    // Both procedures share this one object, so showRunOutput compares against the time of the
    // drawing drawResultMaps made last. The procedures hold it by shared pointer and keep it alive
    // after this function returns.
    auto maps = std::make_shared<ResultMaps>(state);
    state.registerWindow(form_name::resultMapViewer, [](ProgramState& s) { return new ResultMapViewer(s); });
    state.registerWindow(form_name::mapRangeDialog, [](ProgramState& s) { return new MapRangeDialog(s); });
    // Needed for drawing too: drawResultMaps does nothing unless it gets the progress window as
    // well as the viewer and the range dialog.
    registerReading(state);
    state.procedures.drawResultMaps = [maps](const QString& directory, const QString& file, bool rescale) {
        maps->drawResultMaps(directory, file, rescale);
    };
    state.procedures.showRunOutput = [maps](const QString& path) { maps->showRunOutput(path); };
}

}  // namespace kestro::frontend
