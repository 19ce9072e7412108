#pragma once
// The workbench window's controls as the procedures behind it read and
// write them, by the names the window gives them. The window implements it
// with its widgets; tests with plain values. Texts are UTF-8.
#include <string>

namespace kestro::workbench {

struct PlotScene;

// Parameter rows 0..4 (C0, C1, A1, then Alfa or C2, A2).
inline constexpr int kParameterRows = 5;

class WorkbenchControls {
public:
    virtual ~WorkbenchControls() = default;

    // `modelList` and `weightingList`: the selected position, -1 for none.
    virtual int modelPosition() const = 0;
    virtual int weightingPosition() const = 0;

    // "Variogram Calculation": `dataFileEdit`, `maxDistanceBox`, `maxDistanceEdit`,
    // `lagCountEdit`, `lagToleranceEdit`.
    virtual std::string dataFileText() const = 0;
    virtual bool maxDistanceDefined() const = 0;
    virtual std::string maxDistanceText() const = 0;
    virtual std::string lagCountText() const = 0;
    virtual std::string lagToleranceText() const = 0;

    // Row `row`'s value box `valueBox`, minimum `minimumBox`, maximum `maximumBox`,
    // fixed box `fixedBox`, slider `slider` and status `statusLabel`. Writing a box
    // from code runs none of the window's handlers; setting a slider's
    // position from code changes no parameter.
    virtual std::string valueText(int row) const = 0;
    virtual void setValueText(int row, const std::string& text) = 0;
    virtual std::string minimumText(int row) const = 0;
    virtual void setMinimumText(int row, const std::string& text) = 0;
    virtual std::string maximumText(int row) const = 0;
    virtual void setMaximumText(int row, const std::string& text) = 0;
    virtual bool fixedTicked(int row) const = 0;
    virtual void setSliderPosition(int row, int position) = 0;
    virtual void setStatusText(int row, const std::string& text) = 0;

    // `iterationEdit`, `rmseEdit`, `aicEdit` and the status line `warningLabel`;
    // each shows at once, also while a fit keeps the window busy.
    virtual void setIterationText(const std::string& text) = 0;
    virtual void setRmseText(const std::string& text) = 0;
    virtual void setAicText(const std::string& text) = 0;
    virtual void setWarning(const std::string& text) = 0;

    // `progressBar`.
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgress(int value) = 0;
    // The busy pointer while a step runs.
    virtual void setBusy(bool busy) = 0;
    // `variogramPlot`, `legend`, `fewestPairsLabel` and `mostPairsLabel`.
    virtual void showPlot(const PlotScene& scene) = 0;
};

}  // namespace kestro::workbench
