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
        MapPicture *Picture1 = nullptr, *Picture2 = nullptr;
        LegendStrip *pic_legend1 = nullptr, *pic_legend2 = nullptr;
        QLabel *Labelmin1 = nullptr, *Labelmax1 = nullptr, *Labelmin2 = nullptr, *Labelmax2 = nullptr;
        QToolButton *Command1 = nullptr, *Command4 = nullptr, *schange = nullptr;
        QToolButton* Copy[2] = {nullptr, nullptr};
    };
    Controls& controls() { return c; }

    void Command1_Click();
    void Command4_Click();
    void Copy_Click(int index);
    void schange_Click();

private:
    void buildWindow();

    ProgramState& m_state;
    Controls c;
    // The open-file dialog starts with the name it returned last.
    QString m_lastOpened;
};

}  // namespace kestro::frontend
