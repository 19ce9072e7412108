#pragma once
// "Kestro Output File Conversion": the kriged output file as a delimited text
// file, or as raster grid files through the outside grid converter.
#include <QMainWindow>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestro::frontend {

class ProgramState;
struct GridConversion;
struct TextExportOptions;

// The outside grid converter's file in Kestro's program folder; it is never
// looked for anywhere else.
inline constexpr const char* kGridConverterProgram = "convert";

// A main window, so that a screen reader meets it as a frame.
class OutputConverter : public QMainWindow {
    Q_OBJECT
public:
    explicit OutputConverter(ProgramState& state);

    struct Controls {
        QLineEdit *Outdir = nullptr, *krgfile = nullptr, *textFile = nullptr, *kfile = nullptr, *vfile = nullptr;
        QPushButton *browseKrigedButton = nullptr, *convertTextButton = nullptr, *convertGridButton = nullptr;
        QRadioButton *koma = nullptr, *tabs = nullptr, *space = nullptr, *surferFormat = nullptr,
                     *arcAsciiFormat = nullptr;
        QCheckBox *ihead = nullptr, *iron = nullptr, *misval = nullptr;
    };
    Controls& controls() { return c; }

    void browseKrigedFile();
    void convertToText();
    void convertToGrid();

private:
    void buildWindow();
    void takeMainWindowFiles();
    TextExportOptions textOptions() const;
    GridConversion gridConversion() const;
    void finished();

    ProgramState& m_state;
    Controls c;
};

}  // namespace kestro::frontend
