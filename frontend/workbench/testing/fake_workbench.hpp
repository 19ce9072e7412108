/*
 * Test doubles for the window and for the program around it. A test sets the public fields as
 * input, runs the procedures against the two interfaces, and then checks what those procedures
 * left in the fields. Box texts and labels keep the last write, while warnings, busy switches,
 * messages and report requests pile up in order. Answers to questions and save dialogs are queued
 * before the run and taken from the front, and running out of them fails the test.
 */
#pragma once
// The workbench window's controls and the program around it as plain
// values, so that the procedures behind the window run without a display.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/workbench/plot/plot_scene.hpp"
#include "frontend/workbench/session/workbench_controls.hpp"
#include "frontend/workbench/session/workbench_host.hpp"

namespace kestro::workbench::testing {

// The fields are independent of each other: writing a value moves no slider, and setting a slider
// changes no text. This matches the interface's rule that writes from code run no handlers, so
// every change a test sees was made by the procedure itself.
class FakeControls final : public WorkbenchControls {
public:
    // Positions count from 0 with -1 for no selection, so 1 is the second entry of the list.
    int model = 1;      // list positions
    int weighting = 1;
    std::string dataFile, maxDistance = "100", lagCount = "30", lagTolerance = "50";
    bool maxDistanceTicked = false;
    std::array<std::string, kParameterRows> value{}, minimum{}, maximum{}, status{};
    std::array<bool, kParameterRows> fixed{};
    // Empty until a position is set, which lets a test tell an untouched slider from one set to 0.
    std::array<std::optional<int>, kParameterRows> slider{};
    std::string iteration, rmse, aic, warning;
    std::vector<std::string> warnings;  // every text `warningLabel` showed, in order
    int progressMaximum = 0, progress = 0;
    // Holds each switch in order, so a step that sets the busy pointer and restores it leaves
    // true, then false.
    std::vector<bool> busy;
    std::optional<PlotScene> plot;
    int plots = 0;

    int modelPosition() const override { return model; }
    int weightingPosition() const override { return weighting; }
    std::string dataFileText() const override { return dataFile; }
    bool maxDistanceDefined() const override { return maxDistanceTicked; }
    std::string maxDistanceText() const override { return maxDistance; }
    std::string lagCountText() const override { return lagCount; }
    std::string lagToleranceText() const override { return lagTolerance; }
    std::string valueText(int row) const override { return value[index(row)]; }
    void setValueText(int row, const std::string& text) override { value[index(row)] = text; }
    std::string minimumText(int row) const override { return minimum[index(row)]; }
    void setMinimumText(int row, const std::string& text) override { minimum[index(row)] = text; }
    std::string maximumText(int row) const override { return maximum[index(row)]; }
    void setMaximumText(int row, const std::string& text) override { maximum[index(row)] = text; }
    bool fixedTicked(int row) const override { return fixed[index(row)]; }
    // Positions run from 0 to 1000, both included. A position outside is reported as a test
    // failure but still stored, since the EXPECT checks do not end the test.
    void setSliderPosition(int row, int position) override {
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 1000);
        slider[index(row)] = position;
    }
    void setStatusText(int row, const std::string& text) override { status[index(row)] = text; }
    void setIterationText(const std::string& text) override { iteration = text; }
    void setRmseText(const std::string& text) override { rmse = text; }
    void setAicText(const std::string& text) override { aic = text; }
    // A text that is soon replaced survives in the list: after "a" and then "b", `warning` holds
    // "b" and `warnings` holds both.
    void setWarning(const std::string& text) override {
        warning = text;
        warnings.push_back(text);
    }
    void setProgressMaximum(int value_) override { progressMaximum = value_; }
    void setProgress(int value_) override { progress = value_; }
    void setBusy(bool on) override { busy.push_back(on); }
    // Keeps a copy, so the scene can be inspected after the caller's own has gone; the count shows
    // redraws that the last copy alone would hide.
    void showPlot(const PlotScene& scene) override {
        plot = scene;
        ++plots;
    }

private:
    // Rows 0 to 4 are valid; any other is reported as a failure together with its number.
    static std::size_t index(int row) {
        EXPECT_TRUE(row >= 0 && row < kParameterRows) << row;
        return static_cast<std::size_t>(row);
    }
};

// Actions are counted or recorded instead of carried out, and their outcome comes from what the
// test put into the fields.
class FakeHost final : public WorkbenchHost {
public:
    explicit FakeHost(std::filesystem::path folder) : folder(std::move(folder)) {}

    std::filesystem::path folder;
    std::vector<std::string> shown;  // messages, and questions with "? " before them
    // The first entry answers the first question: {true, false} says Yes, then No.
    std::deque<bool> answers;
    // Filled by position in the order numcol, colx, coly, colz, valmis, lognormal.
    MainWindowData main{"3", "1", "2", "3", "-9999", false};
    std::string pickedFile;
    bool folderAvailable = true;
    // Stands in for pairstat: what it leaves in the folder; false: it did not start.
    std::function<bool()> pairstat = [] { return true; };
    int pairstatRuns = 0;
    int transfers = 0;
    // An entry without a value plays a cancelled dialog, which differs from an empty queue: that
    // one fails the test.
    std::deque<std::optional<std::string>> reportNames;
    std::vector<std::string> reportRequests;

    void message(const std::string& text) override { shown.push_back(text); }
    // The question is recorded before the answer is looked up, so it appears in `shown` even when
    // no answer is left. In that case the test fails but the run goes on as if No had been chosen.
    bool askYesNo(const std::string& text) override {
        shown.push_back("? " + text);
        if (answers.empty()) {
            ADD_FAILURE() << "unanswered question: " << text;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    MainWindowData mainWindowData() const override { return main; }
    void setPickedFile(const std::string& name) override { pickedFile = name; }
    std::filesystem::path programFolder() const override { return folder; }
    bool makeProgramFolderCurrent() override { return folderAvailable; }
    bool runPairstat() override {
        ++pairstatRuns;
        return pairstat();
    }
    void transferToMain() override { ++transfers; }
    std::optional<std::string> reportFileName(const std::string& initialName) override {
        reportRequests.push_back(initialName);
        if (reportNames.empty()) {
            ADD_FAILURE() << "unanswered save dialog";
            return std::nullopt;
        }
        std::optional<std::string> name = reportNames.front();
        reportNames.pop_front();
        return name;
    }
    // Hands over the messages and empties the list, so that the next check sees just what was
    // shown since this call.
    std::vector<std::string> take() { return std::exchange(shown, {}); }
};

}  // namespace kestro::workbench::testing
