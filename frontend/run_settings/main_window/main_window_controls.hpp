/*
 * Holds pointers to the main window's controls, grouped by tab, so that the tab builders, the
 * rules and the actions share one set. The builders fill the pointers in, and the rest of the
 * window uses them from then on. The struct deletes nothing: the widgets belong to their Qt
 * parents once they have been placed in the window.
 */
#pragma once
// Every control of the main window (each objectName is the form's name for
// it); other windows read and write them through the window's default instance.
class QCheckBox;
// Forward declarations are enough for pointers; a source file that calls a control's methods must
// include its header itself.
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kestro::frontend {

class FileList;
class FolderList;
class OptionButton;

// Each pointer is null until its builder has run, and the users shown here do not test for that.
struct MainWindowControls {
    QTabWidget* tabs = nullptr;
    QPushButton *runButton = nullptr, *saveButton = nullptr, *exitButton = nullptr;

    // Tab "Files".
    QLineEdit* title = nullptr;
    QComboBox* driveList = nullptr;
    // Changing this list's folder updates folderPath and fileList through showFolder.
    FolderList* folderList = nullptr;
    QLabel* folderPath = nullptr;
    FileList* fileList = nullptr;
    QLineEdit *dataFileEdit = nullptr, *columnCountEdit = nullptr, *xColumnEdit = nullptr, *yColumnEdit = nullptr,
              *dataColumnEdit = nullptr, *missingValueEdit = nullptr;
    // The kriged and report file names are joined to outputDirectoryEdit to find a run's results.
    QLineEdit *outputDirectoryEdit = nullptr, *controlFileEdit = nullptr, *krigedFileEdit = nullptr,
              *reportFileEdit = nullptr, *parameterFileEdit = nullptr;
    QPushButton *browseDataButton = nullptr, *selectDataButton = nullptr, *browseOutputButton = nullptr,
                *viewOutputButton = nullptr, *outputConversionButton = nullptr;

    // Tab "Kriging".
    OptionButton *punctualOption = nullptr, *blockOption = nullptr, *calculateRadiusOption = nullptr,
                 *setRadiusOption = nullptr;
    // These four exclude one another although they sit in three separate boxes.
    OptionButton *dataRangeOption = nullptr, *ownLimitsOption = nullptr, *boundaryOption = nullptr,
                 *gridFileOption = nullptr;
    QLineEdit *blockSizeXEdit = nullptr, *blockSizeYEdit = nullptr, *radiusEdit = nullptr, *minimumPointsEdit = nullptr,
              *maximumPointsEdit = nullptr, *dataUncertaintyEdit = nullptr;
    QLineEdit *spacingEdit = nullptr, *xMinimumEdit = nullptr, *xMaximumEdit = nullptr, *yMinimumEdit = nullptr,
              *yMaximumEdit = nullptr, *gridFileEdit = nullptr;
    QCheckBox *lognormal = nullptr, *trend = nullptr, *nonNegativeWeightsBox = nullptr;
    QPushButton *generateBoundaryButton = nullptr, *browseGridButton = nullptr;

    // Tab "Variogram".
    QComboBox *modelList = nullptr, *weightingList = nullptr;
    // defineParametersOption can be chosen only while the global variogram is.
    OptionButton *localVariogramOption = nullptr, *globalVariogramOption = nullptr, *computeVariogramOption = nullptr,
                 *defineParametersOption = nullptr;
    QLineEdit *lagCountEdit = nullptr, *lagToleranceEdit = nullptr, *maxDistanceEdit = nullptr;
    // Used when parameters are defined by hand: c2 and a2 for model codes from 8, alpha for codes
    // 5 to 7.
    QLineEdit *c0Edit = nullptr, *c1Edit = nullptr, *a1Edit = nullptr, *c2Edit = nullptr, *a2Edit = nullptr,
              *alphaEdit = nullptr;
    // maxDistanceBox has a rule of its own, which switches maxDistanceEdit.
    QCheckBox *maxDistanceBox = nullptr, *plotVariogramBox = nullptr, *plotMapBox = nullptr;
    QPushButton* fitVariogramButton = nullptr;
};

}  // namespace kestro::frontend
