#pragma once
// The result map viewer "Kestro Map": the prediction map and its standard
// error side by side, each with its legend strip, minimum and maximum, and
// the buttons Open File, Print, the two Copy buttons and Rescale.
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
    };
    Controls& controls() { return m_controls; }

    void openKrigedFile();
    void printMaps();
    void copyMap(int index);
    void showRangeDialog();

private:
    void buildWindow();

    ProgramState& m_state;
    Controls m_controls;
    // The open-file dialog starts with the name it returned last.
    QString m_lastOpened;
};

}  // namespace kestro::frontend
