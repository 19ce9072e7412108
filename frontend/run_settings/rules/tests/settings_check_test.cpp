// The checks of Save and Run in their order, their messages and questions,
// and what each stop leaves in the values shared with the workbench.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frontend/common/text/number_text.hpp"
#include "frontend/run_settings/rules/settings_check.hpp"
#include "frontend/run_settings/rules/testing/fresh_settings.hpp"

using namespace kestro::frontend;
using kestro::frontend::testing::freshSettings;

namespace {

// Answers questions from a queue and records them.
struct Questions {
    // The front is the next answer to give. A test that expects no question leaves the queue
    // empty.
    std::deque<bool> answers;
    std::vector<std::string> asked;
    // The returned function keeps a pointer to this object, so the Questions must stay alive and
    // in place until the check has finished.
    AskYesNo ask() {
        return [this](std::string_view question) {
            // Recorded before the queue is looked at, so an unexpected question also shows up in
            // `asked`.
            asked.emplace_back(question);
            if (answers.empty()) {
                // ADD_FAILURE marks the test as failed but lets it run on. The return then keeps
                // front() from being called on an empty deque, which is undefined.
                ADD_FAILURE() << "unexpected question " << question;
                return false;
            }
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        };
    }
};

// Shared values no step has touched yet.
SharedValues untouched() {
    // A field that still holds -7 was not written by the check. Zero could not serve as the mark,
    // because a maximum distance without its tick is stored as 0.
    SharedValues shared;
    shared.modelNumber = -7;
    shared.lagCount = -7;
    shared.weightType = -7;
    shared.maxLagDistance = -7;
    return shared;
}

// One change that makes checkSettings stop, with the message it must give. The three flags also
// record the order of the writes: the distance first, then the model number, then the lag count.
struct StopCase {
    const char* what;
    // Applied on top of the base set up in the loop, so a case names only what differs from it.
    std::function<void(KrigingSettings&)> change;
    // A view does not own its text, so a case needs text that outlives the table.
    std::string_view message;
    // Which shared values the stop has set by then.
    bool maxLagDistSet, modelSet, lagsSet;
};

// Several cases break two rules at once, and the expected message shows which check comes first. A
// minimum of 150 with 900 lags reports the points, and 401 lags with an empty x column reports the
// lags.
TEST(SettingsCheck, EachCheckInItsOrderWithItsMessage) {
    // The flags trace the path. The fixed bounds on the points are refused before any write,
    // minimum against maximum after the distance is stored, and an unlisted model before its
    // number is. Lags, columns, boundary and weighting are refused after all three writes.
    const std::vector<StopCase> cases = {
        {"empty control file", [](auto& s) { s.Infile = ""; }, check_text::noDataFile, false, false, false},
        {"empty data file", [](auto& s) { s.DatFile = ""; s.min_int = "3"; }, check_text::noDataFile, false, false, false},
        {"min 3", [](auto& s) { s.min_int = "3"; }, check_text::minPoints, false, false, false},
        {"min not a number", [](auto& s) { s.min_int = "abc"; s.max_int = "501"; }, check_text::minPoints, false, false, false},
        {"max 501", [](auto& s) { s.max_int = "501"; }, check_text::maxPoints, false, false, false},
        {"min equals max", [](auto& s) { s.min_int = "100"; }, check_text::minAboveMax, true, false, false},
        {"min above max", [](auto& s) { s.min_int = "150"; s.lags = "900"; }, check_text::minAboveMax, true, false, false},
        {"401 lags computed", [](auto& s) { s.lags = "401"; s.colx = ""; }, check_text::tooManyLags, true, true, true},
        {"401 lags local", [](auto& s) { s.lags = "401"; s.compute_var = false; }, check_text::tooManyLags, true, true, true},
        {"x column empty", [](auto& s) { s.colx = ""; }, check_text::noDataColumn, true, true, true},
        {"y column 0", [](auto& s) { s.coly = "0"; }, check_text::noDataColumn, true, true, true},
        {"data column negative", [](auto& s) { s.colz = "-1"; s.numcol = "0"; }, check_text::noDataColumn, true, true, true},
        {"data column above count", [](auto& s) { s.colz = "5"; }, check_text::dataColumnAboveCount, true, true, true},
        {"boundary chosen, no grid generated", [](auto& s) { s.define_boundary = true; },
         check_text::boundaryWithoutGrid, true, true, true},
        {"boundary and a column error", [](auto& s) { s.define_boundary = true; s.colz = "5"; },
         check_text::dataColumnAboveCount, true, true, true},
        {"model typed, not in its list", [](auto& s) { s.varmodel = -1; s.lags = "401"; }, check_text::modelNotInList, true, false, false},
        {"weighting typed, not in its list", [](auto& s) { s.Weighting = -1; }, check_text::weightingNotInList, true, true, true},
        {"weighting refused after the columns", [](auto& s) { s.Weighting = -1; s.colx = "0"; }, check_text::noDataColumn, true, true, true},
    };
    for (const StopCase& c : cases) {
        KrigingSettings settings = freshSettings();
        // The base gives the distance and the lags values that differ from the -7 mark. The change
        // must come after it, so that a case can replace them, as "401" replaces "44".
        settings.maxdis = true;
        settings.distance = "250";
        settings.lags = "44";
        c.change(settings);
        SharedValues shared = untouched();
        // No answers are queued, so a case that reached a question would fail as well.
        Questions questions;
        const SettingsCheck check = checkSettings(settings, shared, questions.ask());
        EXPECT_FALSE(check.passed) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
        EXPECT_EQ(shared.maxLagDistance, c.maxLagDistSet ? 250 : -7) << c.what;
        // A model number is the list position plus one, so 2 belongs to position 1.
        EXPECT_EQ(shared.modelNumber, c.modelSet ? 2 : -7) << c.what;
        // Read back from the changed settings, because the stored count is 401 in the lag cases
        // and 44 in the others.
        EXPECT_EQ(shared.lagCount, c.lagsSet ? numberOfText(settings.lags) : -7) << c.what;
        // The weight type is written last, so no stop in the table may have touched it, not even
        // the refusal of the weighting itself.
        EXPECT_EQ(shared.weightType, -7) << c.what;
    }
}

// Inputs on the allowed side of a limit, or outside the reach of a rule. The 401 lags need both
// switches cleared: in the stop table they are refused with compute_var off while the variogram is
// still local.
TEST(SettingsCheck, BoundsThatPass) {
    // Four points would bring up the question about local variograms, so that case turns locvar
    // off. An x column of 7 passes while a data column of 5 was refused, since the count limits
    // only the latter.
    const std::vector<std::pair<const char*, std::function<void(KrigingSettings&)>>> cases = {
        {"min 4", [](auto& s) { s.min_int = "4"; s.locvar = false; }},
        {"max 500", [](auto& s) { s.max_int = "500"; }},
        {"max 300 to 500", [](auto& s) { s.max_int = "301"; }},
        {"400 lags", [](auto& s) { s.lags = "400"; }},
        {"401 lags with defined parameters and a global variogram",
         [](auto& s) { s.lags = "401"; s.locvar = false; s.compute_var = false; }},
        {"x column beyond the count", [](auto& s) { s.colx = "7"; }},
        {"data column equal to the count", [](auto& s) { s.colz = "3"; }},
        {"fractional columns", [](auto& s) { s.numcol = "3.5"; s.colz = "3.5"; }},
    };
    for (const auto& [what, change] : cases) {
        KrigingSettings settings = freshSettings();
        change(settings);
        SharedValues shared;
        Questions questions;
        const SettingsCheck check = checkSettings(settings, shared, questions.ask());
        EXPECT_TRUE(check.passed) << what << ": " << check.message;
    }
}

// With a local variogram 19 points bring up the question and 20 do not. Here yes is the answer
// that stops, the opposite of the question about double models.
TEST(SettingsCheck, TooFewPointsForALocalVariogramAsks) {
    for (const bool yes : {true, false}) {
        KrigingSettings settings = freshSettings();
        settings.min_int = "19";
        SharedValues shared = untouched();
        Questions questions;
        questions.answers = {yes};
        const SettingsCheck check = checkSettings(settings, shared, questions.ask());
        EXPECT_EQ(questions.asked, std::vector<std::string>{std::string(check_text::tooFewForLocal)});
        // Yes means: go back and increase them.
        EXPECT_EQ(check.passed, !yes);
        // A stop by answer carries no message, so a caller must look at `passed` and not take an
        // empty message for a pass.
        EXPECT_TRUE(check.message.empty());
        EXPECT_EQ(shared.modelNumber, yes ? -7 : 2);
        // This is 0 and not -7 after either answer: the distance is stored before the question is
        // asked, while the model number has to wait for a no.
        EXPECT_EQ(shared.maxLagDistance, 0);
        if (!yes) {
            EXPECT_EQ(check.values.minPoints, 19);
        }
    }
    // A global variogram, or 20 points, is not asked about.
    for (const char* minimum : {"20", "5"}) {
        KrigingSettings settings = freshSettings();
        settings.min_int = minimum;
        // The case of 20 points stays local and the case of 5 does not, so each pass rests on one
        // condition alone.
        settings.locvar = std::string(minimum) == "20";
        SharedValues shared;
        Questions questions;
        EXPECT_TRUE(checkSettings(settings, shared, questions.ask()).passed) << minimum;
    }
}

// List positions 7 and 8, stored as model numbers 8 and 9, are the ones that ask. Yes means go on
// with the model, and no stops the check.
TEST(SettingsCheck, ADoubleModelForALocalVariogramAsks) {
    for (const int position : {7, 8}) {
        for (const bool yes : {true, false}) {
            KrigingSettings settings = freshSettings();
            settings.varmodel = position;
            settings.lags = "12";
            SharedValues shared = untouched();
            Questions questions;
            questions.answers = {yes};
            const SettingsCheck check = checkSettings(settings, shared, questions.ask());
            EXPECT_EQ(questions.asked, std::vector<std::string>{std::string(check_text::doubleModelLocal)});
            EXPECT_EQ(check.passed, yes);
            EXPECT_EQ(shared.modelNumber, position + 1);
            // The question falls between two writes: the model number is stored by then whatever
            // the answer, the lag count only after a yes.
            EXPECT_EQ(shared.lagCount, yes ? 12 : -7);
            if (yes) {
                EXPECT_EQ(check.values.modelNumber, position + 1);
            }
        }
    }
    // Not asked for a global variogram, nor for Matern.
    for (const auto& [position, local] : std::vector<std::pair<int, bool>>{{8, false}, {6, true}}) {
        KrigingSettings settings = freshSettings();
        // Position 8 would ask if the variogram were local, and position 6 is local without being
        // a double model, so each pair lacks one half of the condition.
        settings.varmodel = position;
        settings.locvar = local;
        SharedValues shared;
        Questions questions;
        EXPECT_TRUE(checkSettings(settings, shared, questions.ask()).passed);
    }
}

TEST(SettingsCheck, BothQuestionsInTurn) {
    KrigingSettings settings = freshSettings();
    settings.min_int = "10";
    settings.varmodel = 8;
    SharedValues shared;
    Questions questions;
    // The question about points comes first and goes on with no; the one about the model follows
    // and goes on with yes. The same answers in the other order would stop at the first question.
    questions.answers = {false, true};
    EXPECT_TRUE(checkSettings(settings, shared, questions.ask()).passed);
    EXPECT_EQ(questions.asked.size(), 2u);
}

TEST(SettingsCheck, APassStoresEverySharedValue) {
    KrigingSettings settings = freshSettings();
    settings.lags = "12.5";
    settings.maxdis = true;
    settings.distance = "300";
    // The weighting is stored as its list position, so 3 stays 3, while the model at position 4
    // becomes number 5.
    settings.Weighting = 3;
    settings.varmodel = 4;
    SharedValues shared = untouched();
    Questions questions;
    const SettingsCheck check = checkSettings(settings, shared, questions.ask());
    ASSERT_TRUE(check.passed);
    EXPECT_EQ(shared.modelNumber, 5);
    EXPECT_EQ(shared.lagCount, 12.5);  // a fraction is kept
    EXPECT_EQ(shared.maxLagDistance, 300);
    EXPECT_EQ(shared.weightType, 3);
    EXPECT_EQ(check.values.modelNumber, 5);
    EXPECT_EQ(check.values.lagCount, 12.5);
    // A distance without its tick counts as none.
    settings.maxdis = false;
    // The distance text is still "300" and `shared` still holds 300 from the first pass, so a 0
    // proves that the old value is overwritten and not merely left alone.
    EXPECT_TRUE(checkSettings(settings, shared, questions.ask()).passed);
    EXPECT_EQ(shared.maxLagDistance, 0);
}

TEST(SettingsCheck, ListsWithoutASelectionAreRefusedBeforeTheirQuestion) {
    // Text typed into both lists that names none of their items: the model is
    // refused first, before the question a double model would ask with a
    // local variogram, and nothing is written.
    KrigingSettings settings = freshSettings();
    // Without the refusal, position -1 would turn into model number 0.
    settings.varmodel = -1;
    settings.Weighting = -1;
    SharedValues shared = untouched();
    Questions questions;
    const SettingsCheck check = checkSettings(settings, shared, questions.ask());
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.message, check_text::modelNotInList);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(shared.modelNumber, -7);
    EXPECT_EQ(shared.weightType, -7);
}

// Each choice reaches the control values as 0 or 1. The radius runs against its setting: calc_rad
// off gives setRadius 1. With locvar off neither question can come up, so no answers are needed.
TEST(SettingsCheck, SwitchesFollowTheChoices) {
    KrigingSettings settings = freshSettings();
    settings.punctual = true;
    settings.locvar = false;
    settings.calc_rad = false;
    settings.interlimit = true;
    settings.lognormal = true;
    settings.noneg = true;
    settings.compute_var = false;
    settings.plot_var = false;
    settings.plot_map = false;
    settings.intergrid = true;
    SharedValues shared;
    Questions questions;
    const ControlValues v = checkSettings(settings, shared, questions.ask()).values;
    EXPECT_EQ(v.punctual, 1);
    EXPECT_EQ(v.local, 0);
    EXPECT_EQ(v.setRadius, 1);
    EXPECT_EQ(v.setLimits, 1);
    EXPECT_EQ(v.lognormal, 1);
    EXPECT_EQ(v.trend, 0);
    EXPECT_EQ(v.convex, 1);
    EXPECT_EQ(v.compute, 0);
    EXPECT_EQ(v.plotVariogram, 0);
    EXPECT_EQ(v.plotMap, 0);
    EXPECT_EQ(v.gridFile, 1);
}

// Names the engine would cut or misread, and numbers too large to write,
// are refused after the window's own checks and before anything is written.
TEST(SettingsCheck, NamesTheEngineCannotReadAreRefused) {
    // Each length is one character over its limit: 100 for the title and the report, 200 for the
    // data and control files. The number 1e400 is beyond the range of a double, which ends near
    // 1.8e308.
    const std::vector<std::pair<std::function<void(KrigingSettings&)>, std::string>> cases = {
        {[](auto& s) { s.title = std::string(101, 't'); },
         "Error, Analysis Title is longer than 100 characters, the most the kriging program reads; shorten it"},
        {[](auto& s) { s.reportFile = std::string(101, 'r'); },
         "Error, Report File is longer than 100 characters, the most the kriging program reads; shorten it"},
        {[](auto& s) { s.DatFile = std::string(201, 'd'); },
         "Error, Data File is longer than 200 characters, the most the kriging program reads; shorten it"},
        {[](auto& s) { s.Infile = std::string(201, 'c'); },
         "Error, Control File is longer than 200 characters, the most the kriging program reads; shorten it"},
        {[](auto& s) { s.gridfile = "grid\n.txt"; }, "Error, Grid file holds a line break; remove it"},
        {[](auto& s) { s.Outdir = "/tmp\r"; }, "Error, Output directory holds a line break; remove it"},
        {[](auto& s) { s.C1 = "1e400"; }, "Error, C1 is too large a number; correct it"},
    };
    for (const auto& [change, message] : cases) {
        KrigingSettings settings = freshSettings();
        change(settings);
        SharedValues shared = untouched();
        Questions questions;
        const SettingsCheck check = checkSettings(settings, shared, questions.ask());
        EXPECT_FALSE(check.passed);
        EXPECT_EQ(check.message, message);
        // The weight type is the value to look at, because the other three are already stored by
        // the time the window's own checks are through.
        EXPECT_EQ(shared.weightType, -7);
    }
    // The longest names the engine reads pass; an apostrophe counts once.
    KrigingSettings settings = freshSettings();
    // 99 letters and the apostrophe make exactly 100. Counted twice, the apostrophe would bring
    // the title to 101 and have it refused.
    settings.title = std::string(99, 't') + "'";
    settings.DatFile = std::string(200, 'd');
    SharedValues shared;
    Questions questions;
    EXPECT_TRUE(checkSettings(settings, shared, questions.ask()).passed);
}

}  // namespace
