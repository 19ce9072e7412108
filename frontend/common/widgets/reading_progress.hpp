#pragma once
// "Reading File": the progress window of the digitiser and the map viewer,
// with the name of the file being read and how far reading or drawing has got.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace kestro::frontend {

namespace form_name {
inline constexpr const char* readingProgress = "Reading";
}  // namespace form_name

// A dialog, so that a screen reader meets it as one.
class ReadingProgress : public QDialog {
    Q_OBJECT
public:
    ReadingProgress();

    // Shown with the file's name and the bar at its start.
    void start(const QString& fileName);
    void setTotal(std::int64_t records);
    // Records read so far; past the total the bar stays full.
    void setDone(std::int64_t records);
    void setProgress(std::int64_t records, std::int64_t total) {
        setTotal(total);
        setDone(records);
    }

    QLabel* label() const { return m_label; }
    QProgressBar* progressBar() const { return m_bar; }

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
};

class ProgramState;
// Makes the one "Reading" window known to the program; every window that
// shows it calls this when it is hooked in.
void registerReading(ProgramState& state);

}  // namespace kestro::frontend
