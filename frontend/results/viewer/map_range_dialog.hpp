#pragma once
// The colour-range dialog "Min Max": the eight values found in the data, the
// eight used for drawing (typed over to redraw), and the "Blue-Red" switch.
#include <QDialog>

#include "frontend/results/output/drawing_limits.hpp"
#include "frontend/results/output/map_ranges.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestro::frontend {

class ProgramState;

namespace form_name {
inline constexpr const char* mapRangeDialog = "minimax";
}  // namespace form_name

// A dialog, so that a screen reader meets it as one.
class MapRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapRangeDialog(ProgramState& state);

    struct Controls {
        QLabel *predictionMinimumLabel = nullptr, *predictionMaximumLabel = nullptr, *errorMinimumLabel = nullptr,
               *errorMaximumLabel = nullptr;
        QLabel *xMinimumLabel = nullptr, *xMaximumLabel = nullptr, *yMinimumLabel = nullptr, *yMaximumLabel = nullptr;
        QLineEdit *predictionMinimumEdit = nullptr, *predictionMaximumEdit = nullptr, *errorMinimumEdit = nullptr,
                  *errorMaximumEdit = nullptr;
        QLineEdit *xMinimumEdit = nullptr, *xMaximumEdit = nullptr, *yMinimumEdit = nullptr, *yMaximumEdit = nullptr;
        QCheckBox* blueRedBox = nullptr;
        QPushButton* okButton = nullptr;
    };
    Controls& controls() { return m_controls; }

    // The colour-scheme switch: low values blue, high ones red.
    bool blueRed() const;
    // The ranges found in the data, into the value labels.
    void showFound(const MapRanges& ranges);
    // The values a drawing from a file uses, into the text boxes.
    void setDrawingTexts(const DrawingLimits& limits);
    // The eight text boxes as numbers (text that is no number reads as 0).
    DrawingLimits typedLimits() const;

    void redrawWithTypedLimits();

private:
    void buildWindow();

    ProgramState& m_state;
    Controls m_controls;
};

}  // namespace kestro::frontend
