/*
 * Shows a file name and a bar for how far the work on it has got. start puts up the name and shows
 * the window; setTotal then fixes the bar's range and setDone moves it, so the total has to come
 * first, as setDone is held to the range in force.
 */
#include "frontend/common/widgets/reading_progress.hpp"

#include "frontend/state/forms/program_state.hpp"

#include <algorithm>
#include <limits>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kestro::frontend {

namespace {

// QProgressBar counts in int, so a 64-bit count is held to its range: 3000000000 becomes
// 2147483647, and a negative count 0.
int barValue(std::int64_t records) {
    return static_cast<int>(std::clamp<std::int64_t>(records, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ReadingProgress::ReadingProgress() {
    setObjectName(QLatin1String(form_name::readingProgress));
    setWindowTitle(QStringLiteral("Reading File"));
    // The window being drawn keeps the focus while this one comes and goes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label = new QLabel(QStringLiteral("File:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setAccessibleName(QStringLiteral("Reading File"));
    m_bar->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
}

void ReadingProgress::start(const QString& fileName) {
    m_label->setText(fileName);
    m_bar->setRange(0, 1);
    m_bar->setValue(1);
    show();
    raise();
}

void ReadingProgress::setTotal(std::int64_t records) {
    // A total of 0 would turn the bar into a busy indicator.
    m_bar->setRange(0, std::max(1, barValue(records)));
}

// QProgressBar ignores a value above its maximum, so 12 records of 10 must be passed as 10 or the
// bar would stop short of full.
void ReadingProgress::setDone(std::int64_t records) { m_bar->setValue(std::min(barValue(records), m_bar->maximum())); }

void registerReading(ProgramState& state) {
    state.registerWindow(form_name::readingProgress, [](ProgramState&) { return new ReadingProgress; });
}

}  // namespace kestro::frontend
