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
        QLineEdit *Outdir = nullptr, *krgfile = nullptr, *outfile = nullptr, *kfile = nullptr, *vfile = nullptr;
        QPushButton *Command6 = nullptr, *Command1 = nullptr, *Command2 = nullptr;
        QRadioButton *koma = nullptr, *tabs = nullptr, *space = nullptr, *Option1 = nullptr, *Option2 = nullptr;
        QCheckBox *ihead = nullptr, *iron = nullptr, *misval = nullptr;
    };
    Controls& controls() { return c; }

    void Command6_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void buildWindow();
    void output_convert_Form_Load();
    TextExportOptions textOptions() const;
    GridConversion gridConversion() const;
    void finished();

    ProgramState& m_state;
    Controls c;
};

}  // namespace kestro::frontend
