/*
 * Builds the start-up window and hands over to the main window. The constructor lays out the
 * picture, the texts and the link, notes the start time and starts a repeating timer. At each
 * timeout splashTick compares that start with the present time, and its result gives both the
 * number shown and the decision to close. A click on the picture takes the same way out, while the
 * link only opens the web address. Both readings of the time go through m_clock, so a caller can
 * supply its own.
 */
#include "frontend/splash/splash.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/splash/clickable_label.hpp"
#include "frontend/splash/splash_artwork.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The clock counts whole seconds; two ticks in each show a new second at most about half a second
// late.
constexpr int kTickMilliseconds = 500;
const QSize kArtworkSize(240, 180);

TimeOfDay systemTimeOfDay() {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute(), now.second()};
}

// The object name lets findChild reach the label from outside the class.
QLabel* textLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

}  // namespace

Splash::Splash(ProgramState& state, Clock clock) : m_state(state), m_clock(std::move(clock)) {
    // Calling an empty std::function throws, so the fallback has to be in place before the first
    // reading of the clock further down.
    if (!m_clock) m_clock = systemTimeOfDay;
    setObjectName(form_name::splash);
    setWindowTitle(QStringLiteral("Kestro"));

    auto* picture = new ClickableLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAccessibleName(QStringLiteral("Kestro picture"));
    picture->setToolTip(QStringLiteral("Click to go on"));
    picture->setPixmap(QPixmap::fromImage(splashArtwork(kArtworkSize)));
    picture->setFrameShape(QFrame::Box);

    QLabel* title = textLabel(QStringLiteral("title"), QStringLiteral("Kestro"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QLabel* subtitle = textLabel(QStringLiteral("subtitle"),
                                 QStringLiteral("Kriging with global and local variograms"), this);
    QLabel* note = textLabel(QStringLiteral("publication_note"),
                             QStringLiteral("If you publish results obtained with Kestro, please cite it as:"),
                             this);
    QLabel* citation = textLabel(
        QStringLiteral("citation"),
        QStringLiteral("Kestro developers. Kestro: kriging with global and local variograms, version 1.0."), this);
    QFont citationFont = citation->font();
    citationFont.setItalic(true);
    citation->setFont(citationFont);
    QLabel* release = textLabel(QStringLiteral("release_date"), QStringLiteral("Release 1.0, 2025"), this);
    QLabel* disclaimer = textLabel(
        QStringLiteral("disclaimer"),
        QStringLiteral("Kestro is supplied as is, without warranty of any kind. The Kestro developers accept "
                       "no liability for any damage arising from its use."),
        this);

    auto* link = new ClickableLabel(this);
    link->setObjectName(QStringLiteral("Label4"));
    link->setText(m_state.webAddress());
    link->setAccessibleName(m_state.webAddress());
    link->setToolTip(QStringLiteral("Click Me Please"));
    link->setStyleSheet(QStringLiteral("color: red;"));

    m_elapsedLabel = new QLabel(this);
    m_elapsedLabel->setObjectName(QStringLiteral("labtime"));
    m_elapsedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    for (QLabel* label : {title, subtitle, note, citation, release, disclaimer}) texts->addWidget(label);
    texts->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addLayout(texts, 0, 1);
    layout->addWidget(link, 1, 0, 1, 2, Qt::AlignLeft);
    // The link spans both columns of this row and the count sits in the second; their alignments
    // put them at opposite ends.
    layout->addWidget(m_elapsedLabel, 1, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    layout->setColumnMinimumWidth(1, 320);

    connect(picture, &ClickableLabel::clicked, this, &Splash::closeOnPictureClick);
    connect(link, &ClickableLabel::clicked, this, &Splash::openWebAddress);

    // Read once the window is built, so the time spent building it does not count, and before the
    // timer starts, because each tick measures from it.
    startTime = m_clock();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &Splash::showElapsedTime);
    m_timer->start();
}

void Splash::closeAndShowMainWindow() {
    // With the timer stopped first, no later timeout can ask for a second hand-over.
    m_timer->stop();
    m_state.unloadWindow(form_name::splash);
    m_state.showWindow(form_name::mainWindow);
}

void Splash::showElapsedTime() {
    // Started at 10:20:30, a tick at 10:20:33 shows 3 and stays, and one at 10:20:34 gives 4 and
    // closes.
    const SplashTick tick = splashTick(startTime, m_clock());
    m_elapsedLabel->setText(QString::number(tick.elapsedSeconds));
    // This comes last, so the label is not written to after the splash has been unloaded.
    if (tick.close) closeAndShowMainWindow();
}

void Splash::closeOnPictureClick() { closeAndShowMainWindow(); }

void Splash::openWebAddress() { m_state.openWithShell(m_state.webAddress()); }

}  // namespace kestro::frontend
