// The main window on a fresh start and the rules each choice runs.
#include <QLabel>

#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

using namespace kestro::frontend;

namespace {

// Adds helpers that turn the enabled state of a group of boxes into one text, so a single
// comparison checks both what a rule opened and what it closed.
class MainWindowRules : public kestro::frontend::testing::MainWindowTest {
protected:
    // The order here is the order of the names in the expected texts, so moving an entry breaks
    // comparisons such as "C0 C1 A1 C2 A2 ".
    std::vector<QWidget*> parameterBoxes() const {
        return {c->c0Edit, c->c1Edit, c->a1Edit, c->c2Edit, c->a2Edit, c->alphaEdit};
    }
    // Each enabled control adds its object name and a blank, so expected texts end in a blank and
    // "" means that none is enabled. The names are the object names, not the members: alphaEdit
    // appears as "alfa". A box inside a disabled parent counts as disabled, while one on a tab
    // that is not in front can still count as enabled.
    static std::string enabledOnes(const std::vector<QWidget*>& controls) {
        std::string names;
        for (QWidget* control : controls)
            if (control->isEnabled()) names += control->objectName().toStdString() + " ";
        return names;
    }
};

TEST_F(MainWindowRules, AFreshStart) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kestro"));
    EXPECT_EQ(c->tabs->currentIndex(), 0);
    EXPECT_EQ(c->tabs->tabText(0), QStringLiteral("Files"));
    EXPECT_EQ(c->tabs->tabText(1), QStringLiteral("Kriging"));
    EXPECT_EQ(c->tabs->tabText(2), QStringLiteral("Variogram"));
    // One option is on in each of five choices: four pairs and the four-way prediction area.
    // Together with the seven below, that accounts for all twelve options.
    for (OptionButton* on : {c->localVariogramOption, c->computeVariogramOption, c->blockOption,
                             c->calculateRadiusOption, c->dataRangeOption})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (OptionButton* off : {c->globalVariogramOption, c->defineParametersOption, c->punctualOption,
                              c->setRadiusOption, c->ownLimitsOption, c->boundaryOption, c->gridFileOption})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    EXPECT_TRUE(c->plotVariogramBox->isChecked());
    EXPECT_TRUE(c->plotMapBox->isChecked());
    EXPECT_FALSE(c->maxDistanceBox->isChecked());
    EXPECT_EQ(c->modelList->currentText(), QStringLiteral("Exponential"));
    EXPECT_EQ(c->modelList->count(), 9);
    EXPECT_EQ(c->modelList->itemText(6), QStringLiteral("Matern"));
    EXPECT_EQ(c->weightingList->currentText(), QStringLiteral("No. of pairs"));
    EXPECT_EQ(c->weightingList->count(), 4);
    // The spacing box is left out of this list because the data range choice, which stands at the
    // start, works with it enabled.
    const std::vector<QWidget*> disabled = {
        c->c0Edit,       c->c1Edit,       c->a1Edit,          c->c2Edit,       c->a2Edit,
        c->alphaEdit,    c->radiusEdit,   c->maxDistanceEdit, c->gridFileEdit, c->xMinimumEdit,
        c->xMaximumEdit, c->yMinimumEdit, c->yMaximumEdit,    c->trend,        c->defineParametersOption};
    // Comparing with an empty text makes a failure name the controls that were enabled by mistake.
    EXPECT_EQ(enabledOnes(disabled), "");
    // The fixture puts the process's current folder back after each test, so a folder change in
    // one test does not alter what the next one expects here.
    EXPECT_EQ(c->outputDirectoryEdit->text(), QDir::currentPath());
    EXPECT_EQ(c->folderList->path(), QDir::currentPath());
    // The list already shows Exponential, but the shared number stays 0 until a model rule runs.
    // Choosing to define the parameters is one way to run it.
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(c->trend->toolTip(), QStringLiteral("Sorry this feature is not available yet"));
    EXPECT_EQ(c->runButton->toolTip(), QStringLiteral("Click me to Krige"));
}

// Every control a user acts on can be found by name and read out by a screen reader.
TEST_F(MainWindowRules, EveryControlHasItsNameAndAnAccessibleName) {
    int controls = 0;
    // The search goes through all levels of children, so it reaches the controls of all three
    // tabs, not just the one in front.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // Only line edits, buttons, combo boxes and list widgets are checked. Option buttons and
        // check boxes count as buttons here, while labels and frames are passed over.
        if (qobject_cast<QLineEdit*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr &&
            qobject_cast<QComboBox*>(widget) == nullptr && qobject_cast<QListWidget*>(widget) == nullptr)
            continue;
        if (qobject_cast<QLineEdit*>(widget) != nullptr && qobject_cast<QComboBox*>(widget->parent()) != nullptr)
            continue;  // the text part of an editable list
        // Qt uses this prefix for helper widgets that it creates inside its own controls.
        if (widget->objectName().startsWith(QStringLiteral("qt_"))) continue;
        ++controls;
        EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    }
    // A lower bound on the count keeps the test from passing when the filters above skip nearly
    // everything.
    EXPECT_GE(controls, 60);
    EXPECT_EQ(c->dataFileEdit->accessibleName(), QStringLiteral("Data File"));
    EXPECT_EQ(c->radiusEdit->accessibleName(), QStringLiteral("Search radius"));
    EXPECT_EQ(c->maxDistanceEdit->accessibleName(), QStringLiteral("Maximum distance"));
    EXPECT_EQ(c->gridFileEdit->accessibleName(), QStringLiteral("Grid file"));
}

TEST_F(MainWindowRules, FitsASmallScreen) {
    // A tab widget's minimum size covers its largest page, so this one measurement holds for all
    // three tabs.
    const QSize smallest = form->minimumSizeHint();
    EXPECT_LE(smallest.width(), 1024);
    EXPECT_LE(smallest.height(), 560);  // 600 less a title bar
}

// Squeezed to its smallest, the window still shows a whole number such as
// the missing-value code in every box; browse buttons give boxes the room.
TEST_F(MainWindowRules, AtItsSmallestEveryBoxShowsANumber) {
    form->resize(form->minimumSizeHint());
    for (int tab = 0; tab < c->tabs->count(); ++tab) {
        // A page that has not been shown may still have its old layout. Each one is brought to the
        // front and pending events are handled before any width is read.
        c->tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QLineEdit* box : c->tabs->widget(tab)->findChildren<QLineEdit*>()) {
            if (qobject_cast<QComboBox*>(box->parent()) != nullptr) continue;
            // The room for text is the inside of the frame less the text margins on both sides. It
            // is compared with the width of the sample number in the box's own font, so the check
            // follows the font in use.
            const int textRoom = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right();
            EXPECT_GE(textRoom, box->fontMetrics().horizontalAdvance(QStringLiteral("-9999.99")))
                << box->objectName().toStdString();
        }
    }
    for (QPushButton* browse : {c->browseDataButton, c->browseGridButton, c->browseOutputButton})
        EXPECT_LT(browse->width(), c->selectDataButton->width()) << browse->objectName().toStdString();
}

TEST_F(MainWindowRules, LocalAndGlobalVariogram) {
    click(c->globalVariogramOption);
    EXPECT_TRUE(c->defineParametersOption->isEnabled());
    EXPECT_FALSE(c->localVariogramOption->isChecked());
    // The global choice only unlocks the option to define parameters. "Compute Variogram" is still
    // selected, so the parameter boxes stay closed.
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
    click(c->defineParametersOption);
    EXPECT_FALSE(c->computeVariogramOption->isChecked());
    // Choosing to define the parameters runs the model rule at once on the entry the list already
    // shows. Exponential is at position 1, so the model number is 2, which opens C0, C1 and A1.
    EXPECT_EQ(state->shared.modelNumber, 2);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
    // Going back to local undoes the whole chain: the define option is locked, the choice returns
    // to computing and the parameter boxes close.
    click(c->localVariogramOption);
    EXPECT_FALSE(c->defineParametersOption->isEnabled());
    EXPECT_TRUE(c->computeVariogramOption->isChecked());
    EXPECT_FALSE(c->defineParametersOption->isChecked());
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
}

TEST_F(MainWindowRules, TheModelListRulesOnlyWithDefinedParameters) {
    click(c->globalVariogramOption);
    form->selectModel(7);  // "Double spherical" while computing: nothing at all
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
    click(c->defineParametersOption);
    // The earlier selectModel(7) moved the list although no rule ran. The define option now
    // applies that position, and 7 + 1 gives model 8 with its two extra boxes.
    EXPECT_EQ(state->shared.modelNumber, 8);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 C2 A2 ");
    struct Case {
        int position;
        int model;
        const char* enabled;
    };
    // The model number is the list position plus one. The order of the rows makes a rule close
    // boxes as well as open them: going from position 6 to 8 closes alfa and opens C2 and A2, and
    // going on to 3 closes those two again.
    for (const Case& m : {Case{0, 1, "C0 C1 A1 "}, Case{4, 5, "C0 C1 A1 alfa "}, Case{6, 7, "C0 C1 A1 alfa "},
                          Case{8, 9, "C0 C1 A1 C2 A2 "}, Case{3, 4, "C0 C1 A1 "}}) {
        form->selectModel(m.position);
        EXPECT_EQ(state->shared.modelNumber, m.model);
        EXPECT_EQ(enabledOnes(parameterBoxes()), m.enabled) << m.position;
    }
    // Typing a name runs no rule.
    c->modelList->setFocus();
    c->modelList->lineEdit()->selectAll();
    QTest::keyClicks(c->modelList->lineEdit(), QStringLiteral("Double exponential"));
    // Still 4 from the last row of the table, position 3, although the typed name belongs to
    // another entry.
    EXPECT_EQ(state->shared.modelNumber, 4);
    // A name not in the list gives no selection, model 0 by the rule.
    c->modelList->setEditText(QStringLiteral("Banana"));
    click(c->defineParametersOption);  // already selected: clicking keeps it selected
    EXPECT_TRUE(c->defineParametersOption->isChecked());
    // Selecting from code runs the option's rule even when the option is already checked. Qt gives
    // -1 for a name that is not found, and -1 + 1 is the model 0 expected here, which leaves the
    // three common boxes open.
    form->select(c->defineParametersOption);
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
}

TEST_F(MainWindowRules, EnterOrLeavingOnTypedTextRunsNoModelRule) {
    click(c->globalVariogramOption);
    click(c->defineParametersOption);
    // Keyboard focus needs an active window and a widget on the page in front. The Variogram tab
    // is therefore raised and the activation awaited before any key is sent.
    c->tabs->setCurrentIndex(2);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->selectModel(0);  // Spherical: C0, C1, A1
    ASSERT_EQ(state->shared.modelNumber, 1);
    // Whole names (also as the list's completion finishes them, and in
    // another case), a beginning, and a name not in the list; each ended by
    // Enter or by leaving the list, with the keys where a person's go: to
    // the list, which has the focus.
    const std::pair<Qt::Key, const char*> endings[] = {
        {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Tab, "Tab"}};
    // Five texts with three endings each make fifteen runs.
    for (const char* typed : {"Double exponential", "double spherical", "Doub", "Matern", "Banana"}) {
        for (const auto& [key, name] : endings) {
            SCOPED_TRACE(std::string(typed) + ", then " + name);
            c->modelList->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), c->modelList);
            // With the whole text selected, the first key typed replaces the old name instead of
            // adding to it.
            c->modelList->lineEdit()->selectAll();
            QTest::keyClicks(c->modelList, QString::fromLatin1(typed));
            QTest::keyClick(c->modelList, key);
            // Only Tab has to move the focus away.
            if (key == Qt::Key_Tab) {
                EXPECT_NE(QApplication::focusWidget(), c->modelList);
            }
            // Model 1 was set before the typing, so a rule run by mistake would show: "Matern"
            // would give 7 and "double spherical" 8.
            EXPECT_EQ(state->shared.modelNumber, 1);
            EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
            // Puts the list back on its first entry, so that text left by one run does not affect
            // the next.
            form->selectModel(0);
        }
    }
    // A choice by the arrow keys is a choice from the list: the rule runs.
    c->modelList->setFocus();
    QTest::keyClick(c->modelList, Qt::Key_Down);
    EXPECT_EQ(state->shared.modelNumber, 2);
    // The first Down went from position 0 to 1, which is model 2. Seven more reach position 8, the
    // last of the nine entries, which is model 9.
    for (int down = 0; down < 7; ++down) QTest::keyClick(c->modelList, Qt::Key_Down);
    EXPECT_EQ(state->shared.modelNumber, 9);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 C2 A2 ");
}

TEST_F(MainWindowRules, MaximumDistanceFollowsItsTickUntilComputeIsChosen) {
    // The distance box follows the tick both ways, and these two clicks leave it unticked and
    // closed for the steps below.
    click(c->maxDistanceBox);
    EXPECT_TRUE(c->maxDistanceEdit->isEnabled());
    click(c->maxDistanceBox);
    EXPECT_FALSE(c->maxDistanceEdit->isEnabled());
    // Choosing "Compute Variogram" from code, though it stood already, enables it.
    form->select(c->computeVariogramOption);
    EXPECT_TRUE(c->maxDistanceEdit->isEnabled());
    // The rule of the compute option opens the distance box without touching the tick, so the two
    // differ until the tick's own rule runs again.
    EXPECT_FALSE(c->maxDistanceBox->isChecked());
    form->setTicked(c->maxDistanceBox, false);  // unchanged, yet its rule runs
    EXPECT_FALSE(c->maxDistanceEdit->isEnabled());
}

TEST_F(MainWindowRules, MethodAndRadius) {
    click(c->punctualOption);
    EXPECT_FALSE(c->blockOption->isChecked());
    // Neither block size box is open while the punctual method stands. Choosing the block method
    // again opens both.
    EXPECT_EQ(enabledOnes({c->blockSizeXEdit, c->blockSizeYEdit}), "");
    click(c->blockOption);
    EXPECT_EQ(enabledOnes({c->blockSizeXEdit, c->blockSizeYEdit}), "xblock yblock ");
    click(c->setRadiusOption);
    EXPECT_TRUE(c->radiusEdit->isEnabled());
    EXPECT_FALSE(c->calculateRadiusOption->isChecked());
    click(c->calculateRadiusOption);
    EXPECT_FALSE(c->radiusEdit->isEnabled());
}

TEST_F(MainWindowRules, ThePredictionAreaChoices) {
    // The order here fixes the order of names in the expected texts. The spacing box comes last
    // and appears there as "numint".
    const std::vector<QWidget*> area = {c->gridFileEdit, c->xMinimumEdit, c->xMaximumEdit,
                                        c->yMinimumEdit, c->yMaximumEdit, c->spacingEdit};
    click(c->gridFileOption);
    // A grid file closes the spacing box along with the four limits, so its own name is the only
    // one left.
    EXPECT_EQ(enabledOnes(area), "gridfile ");
    EXPECT_FALSE(c->dataRangeOption->isChecked());
    click(c->ownLimitsOption);
    EXPECT_EQ(enabledOnes(area), "minxint maxxint minyint maxyint numint ");
    EXPECT_FALSE(c->gridFileOption->isChecked());
    click(c->dataRangeOption);
    // The data range keeps just the spacing box open, so the four limits opened by the choice
    // before must close again.
    EXPECT_EQ(enabledOnes(area), "numint ");
    EXPECT_FALSE(c->ownLimitsOption->isChecked());
}

TEST_F(MainWindowRules, TheBoundaryChoice) {
    click(c->boundaryOption);  // no data file yet
    // Without a data file the choice is refused before any file dialog, and the selection goes
    // back to the data range.
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, no Data-File is specified"});
    EXPECT_FALSE(c->boundaryOption->isChecked());
    EXPECT_TRUE(c->dataRangeOption->isChecked());

    c->dataFileEdit->setText(QStringLiteral("soil.txt"));
    dialogs.files = {std::nullopt};
    click(c->boundaryOption);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Open Boundary File ..."));
    // A cancelled dialog leaves none of the four options selected. The rule has still set the
    // boxes: spacing is open and the limits are closed.
    for (OptionButton* option : {c->dataRangeOption, c->ownLimitsOption, c->boundaryOption, c->gridFileOption})
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
    EXPECT_TRUE(c->spacingEdit->isEnabled());
    EXPECT_FALSE(c->xMinimumEdit->isEnabled());

    std::vector<std::pair<QString, QString>> gridders;
    // The hook records its two arguments in place of opening a grid dialog, so the test can check
    // their order: the boundary file first, then the data file.
    state->procedures.openGridDialogWithBoundary = [&](const QString& boundary, const QString& data) {
        gridders.emplace_back(boundary, data);
    };
    dialogs.files = {QStringLiteral("/fields/north.bnd")};
    // This click starts with no area selected and has to select the boundary option again by
    // itself.
    click(c->boundaryOption);
    EXPECT_TRUE(c->boundaryOption->isChecked());
    ASSERT_EQ(gridders.size(), 1u);
    EXPECT_EQ(gridders[0].first, QStringLiteral("/fields/north.bnd"));
    // The data file name is passed on as it stands in the box, without a folder being added.
    EXPECT_EQ(gridders[0].second, QStringLiteral("soil.txt"));
    // The grid dialog hands its grid back by selecting the grid file.
    c->gridFileEdit->setText(QStringLiteral("/fields/north.grd"));
    // The name is put in the box first and the option selected afterwards, from code. That
    // selection clears the boundary choice and opens the grid file box.
    form->select(c->gridFileOption);
    EXPECT_FALSE(c->boundaryOption->isChecked());
    EXPECT_TRUE(c->gridFileEdit->isEnabled());
}

TEST_F(MainWindowRules, GenerateBoundaryChecksTheColumnsAndTheDataFile) {
    std::vector<QString> digitised;
    state->procedures.digitiseBoundary = [&](const QString& data) { digitised.push_back(data); };
    struct Case {
        const char *columnCount, *xColumn, *yColumn, *dataColumn, *dataFile, *message;
    };
    // Each row gets further than the one before. In the first, data column 5 is more than the 3
    // columns; in the second, an empty X column counts as not specified; the third passes the
    // column checks and stops at the empty file name; the fourth passes them all.
    for (const Case& g : {Case{"3", "1", "2", "5", "d.txt", "Error, Data Column > No. column"},
                          Case{"3", "", "2", "3", "d.txt", "Error, Data column has not been specified"},
                          Case{"3", "4", "2", "3", "", "Error, no Data File is specified yet"},
                          Case{"3", "4", "2", "3", "d.txt", nullptr}}) {
        c->columnCountEdit->setText(QString::fromLatin1(g.columnCount));
        c->xColumnEdit->setText(QString::fromLatin1(g.xColumn));
        c->yColumnEdit->setText(QString::fromLatin1(g.yColumn));
        c->dataColumnEdit->setText(QString::fromLatin1(g.dataColumn));
        c->dataFileEdit->setText(QString::fromLatin1(g.dataFile));
        click(c->generateBoundaryButton);
        // Taking the messages after each click lets a row be judged by its own message alone.
        const std::vector<std::string> shown = dialogs.take();
        // A null message marks the row that must go through without any dialog.
        if (g.message != nullptr) {
            EXPECT_EQ(shown, std::vector<std::string>{g.message});
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
    // Four clicks leave one entry, so the three refused rows never reached the digitising step.
    EXPECT_EQ(digitised, std::vector<QString>{QStringLiteral("d.txt")});
}

}  // namespace
