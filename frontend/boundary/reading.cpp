/*
 * Shows a small tool window with a file name and a progress bar. The caller opens it with start
 * for each file and then reports its position through setProgress.
 */
#include "boundary/reading.hpp"

#include <algorithm>
#include <limits>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kestro::frontend {

namespace {

// Caps the count at the largest int, since the bar cannot hold a larger size_t.
int barValue(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

Reading::Reading(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("Reading"));
    setWindowTitle(QStringLiteral("Reading File"));
    Label1 = new QLabel(QStringLiteral("File:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Reading File"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
}

void Reading::start(const QString& fileName) {
    Label1->setText(QStringLiteral("File: ") + fileName);
    // A range of 0 to 1 with the value 1 shows a full bar until the first setProgress.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(1);
    show();
    raise();
}

void Reading::setProgress(std::size_t value, std::size_t maximum) {
    // The maximum goes first, because QProgressBar ignores a value outside its range.
    if (ProgressBar1->maximum() != barValue(maximum)) ProgressBar1->setMaximum(barValue(maximum));
    ProgressBar1->setValue(barValue(value));
}

}  // namespace kestro::frontend
