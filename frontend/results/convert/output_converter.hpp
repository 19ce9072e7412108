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
        QLineEdit *outputDirectoryEdit = nullptr, *krigedFileEdit = nullptr, *convertedFileEdit = nullptr,
                  *krigedGridFileEdit = nullptr, *errorGridFileEdit = nullptr;
        QPushButton *browseKrigedButton = nullptr, *convertTextButton = nullptr, *convertGridButton = nullptr;
        QRadioButton *commaSeparatorOption = nullptr, *tabSeparatorOption = nullptr, *spaceSeparatorOption = nullptr,
                     *surferFormatOption = nullptr, *arcAsciiFormatOption = nullptr;
        QCheckBox *includeHeaderBox = nullptr, *includeRowNumberBox = nullptr, *includeMissingValuesBox = nullptr;
    };
    Controls& controls() { return m_controls; }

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
    Controls m_controls;
};

}  // namespace kestro::frontend
