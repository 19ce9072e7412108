#pragma once
// Every control of the main window (each objectName is the form's name for
// it); other windows read and write them through the window's default instance.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kestro::frontend {

class FileList;
class FolderList;
class OptionButton;

struct MainWindowControls {
    QTabWidget* KrigTab = nullptr;
    QPushButton *Run = nullptr, *Save_Command = nullptr, *Exit_Command = nullptr;

    // Tab "Files".
    QLineEdit* title = nullptr;
    QComboBox* driveList = nullptr;
    FolderList* folderList = nullptr;
    QLabel* folderPath = nullptr;
    FileList* fileList = nullptr;
    QLineEdit *DatFile = nullptr, *numcol = nullptr, *colx = nullptr, *coly = nullptr, *colz = nullptr,
              *valmis = nullptr;
    QLineEdit *Outdir = nullptr, *Infile = nullptr, *krgfile = nullptr, *reportFile = nullptr, *parfile = nullptr;
    QPushButton *browseDataButton = nullptr, *selectDataButton = nullptr, *browseOutputButton = nullptr,
                *viewOutputButton = nullptr, *outputConversionButton = nullptr;

    // Tab "Kriging".
    OptionButton *punctual = nullptr, *block = nullptr, *calc_rad = nullptr, *set_rad = nullptr;
    OptionButton *intermaxmin = nullptr, *interlimit = nullptr, *define_boundary = nullptr, *intergrid = nullptr;
    QLineEdit *xblock = nullptr, *yblock = nullptr, *rad = nullptr, *min_int = nullptr, *max_int = nullptr,
              *sigsq = nullptr;
    QLineEdit *numint = nullptr, *minxint = nullptr, *maxxint = nullptr, *minyint = nullptr, *maxyint = nullptr,
              *gridfile = nullptr;
    QCheckBox *lognormal = nullptr, *trend = nullptr, *noneg = nullptr;
    QPushButton *gen_bound = nullptr, *browseGridButton = nullptr;

    // Tab "Variogram".
    QComboBox *varmodel = nullptr, *Weighting = nullptr;
    OptionButton *locvar = nullptr, *glovar = nullptr, *compute_var = nullptr, *define_par = nullptr;
    QLineEdit *lags = nullptr, *tolag = nullptr, *distance = nullptr;
    QLineEdit *C0 = nullptr, *C1 = nullptr, *A1 = nullptr, *C2 = nullptr, *A2 = nullptr, *alfa = nullptr;
    QCheckBox *maxdis = nullptr, *plot_var = nullptr, *plot_map = nullptr;
    QPushButton* fitVariogramButton = nullptr;
};

}  // namespace kestro::frontend
