// The splash: its clock rule, its picture and its web link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/splash/clickable_label.hpp"
#include "frontend/splash/splash.hpp"
#include "frontend/splash/splash_tick.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

TEST(SplashTick, ClosesAtFourSecondsOrWhenTheMinuteJumps) {
    struct Case {
        TimeOfDay start, now;
        int elapsed;
        bool close;
    };
    // The times carry no date, so two seconds across midnight come out as 86398, and a clock set
    // back two seconds counts as 2.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}, 0, false},
        {{10, 20, 30}, {10, 20, 31}, 1, false},
        {{10, 20, 30}, {10, 20, 33}, 3, false},
        {{10, 20, 30}, {10, 20, 34}, 4, true},
        {{10, 20, 58}, {10, 21, 1}, 3, false},  // one minute on is not a jump
        {{10, 59, 58}, {11, 0, 0}, 2, true},    // the hour turns: minute difference 59
        {{10, 20, 30}, {10, 22, 30}, 120, true},
        {{10, 20, 30}, {10, 20, 28}, 2, false}, // a clock set back two seconds
        {{23, 59, 59}, {0, 0, 1}, 86398, true}, // across midnight
    };
    for (const Case& c : cases) {
        const SplashTick tick = splashTick(c.start, c.now);
        EXPECT_EQ(tick.elapsedSeconds, c.elapsed) << c.now.minute << ":" << c.now.second;
        EXPECT_EQ(tick.close, c.close) << c.now.minute << ":" << c.now.second;
    }
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because Qt needs its application object before any widget is made.
        kestro::frontend::testing::testApplication();
        state.registerWindow(form_name::splash, [this](ProgramState& s) {
            // The clock reads `now` at each call, so a test moves the time by assigning to it
            // while the splash is open.
            return new Splash(s, [this] { return now; });
        });
        state.registerWindow(form_name::mainWindow, [](ProgramState&) {
            auto* main = new QWidget;
            main->setObjectName(form_name::mainWindow);
            return main;
        });
        state.openWithShell = [this](const QString& target) { opened.push_back(target); };
    }

    // The helpers look the splash up anew and keep no pointer, because a tick or a click may have
    // unloaded it.
    Splash* splash() { return state.form<Splash>(form_name::splash); }
    QString labtime() { return splash()->findChild<QLabel*>(QStringLiteral("labtime"))->text(); }
    // Invokes the timer's signal by name, so the slot runs at once and no real half second has to
    // pass.
    void tick() { QMetaObject::invokeMethod(splash()->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout"); }
    bool mainShown() const {
        const QWidget* main = state.existingWindow(form_name::mainWindow);
        // The main window may not exist yet, hence the null test before isVisible().
        return main != nullptr && main->isVisible();
    }

    // Must stay above `state`, which is built from it: members are initialised in the order they
    // are declared.
    kestro::frontend::testing::ScriptedDialogs dialogs;
    ProgramState state{dialogs, ProgramDirectory(QString(), QString())};
    TimeOfDay now{9, 15, 0};
    std::vector<QString> opened;
};

TEST_F(SplashTest, CountsTheSecondsAndHandsOverAtFour) {
    ASSERT_TRUE(state.showWindow(form_name::splash));
    QTimer* timer = splash()->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(labtime(), QString());  // empty until the first tick
    // The clock starts at 9:15:00, so the second set here is also the elapsed count.
    for (int second = 0; second <= 3; ++second) {
        now.second = second;
        tick();
        EXPECT_EQ(labtime(), QString::number(second));
        // The second tick at the same time must change nothing: the rule counts clock seconds, not
        // ticks.
        tick();  // two ticks a second
        EXPECT_FALSE(mainShown());
    }
    now.second = 4;
    tick();
    // The label is not read after the fourth second, because the splash is gone by then.
    EXPECT_EQ(state.existingWindow(form_name::splash), nullptr);
    EXPECT_TRUE(mainShown());
}

TEST_F(SplashTest, TheHourTurningOverClosesItEarly) {
    now = {9, 59, 58};
    ASSERT_TRUE(state.showWindow(form_name::splash));
    // One second after the start and still in minute 59, so neither rule closes it.
    now = {9, 59, 59};
    tick();
    EXPECT_FALSE(mainShown());
    // Only 2 seconds have passed, but the minute went from 59 to 0, a difference of 59, which
    // closes the splash before its four seconds.
    now = {10, 0, 0};
    tick();
    EXPECT_TRUE(mainShown());
}

TEST_F(SplashTest, AClickOnThePictureClosesIt) {
    ASSERT_TRUE(state.showWindow(form_name::splash));
    auto* picture = splash()->findChild<ClickableLabel*>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->accessibleName().isEmpty());
    // The clock has not moved and no tick was sent, so only the click can have closed the splash.
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(state.existingWindow(form_name::splash), nullptr);
    EXPECT_TRUE(mainShown());
    // The picture must not set off the link's action as well.
    EXPECT_TRUE(opened.empty());
}

TEST_F(SplashTest, TheWebLinkOpensThePageAndLeavesTheSplashOpen) {
    ASSERT_TRUE(state.showWindow(form_name::splash));
    auto* link = splash()->findChild<ClickableLabel*>(QStringLiteral("Label4"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), state.webAddress());
    EXPECT_EQ(link->toolTip(), QStringLiteral("Click Me Please"));
    EXPECT_EQ(link->accessibleName(), state.webAddress());
    QTest::mouseClick(link, Qt::LeftButton);
    // Exactly one entry, so a single click opens the address once.
    EXPECT_EQ(opened, std::vector<QString>{state.webAddress()});
    EXPECT_NE(state.existingWindow(form_name::splash), nullptr);
    EXPECT_FALSE(mainShown());
}

}  // namespace
