#pragma once
// The progress window shown while the digitiser reads and plots a data file.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace kestro::frontend {

class Reading : public QWidget {
    Q_OBJECT
public:
    explicit Reading(QWidget* owner);

    // Shows the window for a file, its bar at 1.
    void start(const QString& fileName);
    void setProgress(std::size_t value, std::size_t maximum);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace kestro::frontend
