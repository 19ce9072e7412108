#pragma once
// The start-up splash: the product's title, citation and disclaimer, its
// artwork and the maker's web address. It closes itself after four seconds,
// or when its picture is clicked, and then shows the main window.
#include <functional>

#include <QWidget>

#include "frontend/splash/splash_tick.hpp"

class QLabel;
class QTimer;

namespace kestro::frontend {

class ProgramState;

class Splash : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<TimeOfDay()>;

    // `clock` gives the time of day; the system clock when empty.
    explicit Splash(ProgramState& state, Clock clock = {});

    // Closes the splash for good and shows the main window.
    void closeAndShowMainWindow();

    TimeOfDay startTime;

private:
    void showElapsedTime();
    void closeOnPictureClick();
    void openWebAddress();

    ProgramState& m_state;
    Clock m_clock;
    QTimer* m_timer = nullptr;
    QLabel* m_elapsedLabel = nullptr;
};

}  // namespace kestro::frontend
