#pragma once
// The main settings window: every setting of one engine run, Save and Run,
// and the buttons that open the other windows. Closing it ends the program.
#include <QMainWindow>

#include <filesystem>

#include "frontend/run_settings/main_window/main_window_controls.hpp"

class QAbstractButton;
class QCheckBox;

namespace kestro::frontend {

class OptionButton;
class ProgramState;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ProgramState& state);

    // The controls, for the windows that read and write them.
    MainWindowControls& controls() { return m_controls; }

    // Setting a choice from code runs its rule, as the user's own choice
    // does, also when the choice already stood.
    void select(OptionButton* option);
    void setTicked(QCheckBox* box, bool ticked);
    void selectModel(int position);
    void selectWeighting(int position);

    // Checks the settings and writes the control file and "kestro.ini";
    // true when a check or a write stopped it (the error flag).
    bool saveAll();
    void browseDataFile();
    // The kriged output file where a run of these settings writes it.
    QString krigedOutputPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void connectRules();
    void connectActions();
    void loadStep();

    // Rules of the choices.
    void optionSelected(OptionButton* option);
    void clearOthersInFrame(OptionButton* option);
    void defineParametersRule();
    void modelRule();
    void boundaryRule();
    void maxDistanceRule();

    // Actions.
    void runKriging();
    void viewOutput();
    void saveControlFile();
    void browseGridFile();
    void rescanColumns();
    void chooseKrigedOutput();
    void openBoundaryDigitiser();
    void pickDataFile();
    void pickAndScanDataFile();
    void changeDrive();
    void showFolder();
    std::filesystem::path reportPath() const;

    ProgramState& m_state;
    MainWindowControls m_controls;
};

}  // namespace kestro::frontend
