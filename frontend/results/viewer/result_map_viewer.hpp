#pragma once
// The result map viewer "Kestro Map": the prediction map and its standard
// error side by side, each with its legend strip, minimum and maximum, the
// buttons Open File, Print, the two Copy buttons and Rescale, the file the
// maps show beside the buttons, and under the maps how many points have no
// estimate.
#include <filesystem>

#include <QMainWindow>

class QLabel;
class QToolButton;

namespace kestro::frontend {

class LegendStrip;
class MapPicture;
class ProgramState;

// A main window, so that a screen reader meets it as a frame.
class ResultMapViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit ResultMapViewer(ProgramState& state);

    struct Controls {
        MapPicture *predictionMap = nullptr, *errorMap = nullptr;
        LegendStrip *predictionLegend = nullptr, *errorLegend = nullptr;
        QLabel *predictionMinimumLabel = nullptr, *predictionMaximumLabel = nullptr, *errorMinimumLabel = nullptr,
               *errorMaximumLabel = nullptr;
        QToolButton *openFileButton = nullptr, *printButton = nullptr, *rescaleButton = nullptr;
        QToolButton* copyButtons[2] = {nullptr, nullptr};
        // The file the maps show; empty before the first drawing.
        QLabel* fileLabel = nullptr;
        // The points without an estimate, beside a square of their colour;
        // hidden when every point has one.
        QLabel* noEstimateLabel = nullptr;
        QWidget* noEstimateSwatch = nullptr;
    };
    Controls& controls() { return m_controls; }

    // The maps now show the kriged output file at `path`.
    void showFile(const std::filesystem::path& path);
    // Maps of a file are shown (a drawing has begun to paint them).
    bool showsMaps() const { return m_showsMaps; }
    // The text under the maps; an empty one hides it.
    void showPointsWithoutEstimate(const QString& text);

    void openKrigedFile();
    void printMaps();
    void copyMap(int index);
    void showRangeDialog();

private:
    void buildWindow();

    ProgramState& m_state;
    Controls m_controls;
    // Cancelled, the open-file dialog hands back the name it returned last.
    QString m_lastOpened;
    bool m_showsMaps = false;
};

}  // namespace kestro::frontend
