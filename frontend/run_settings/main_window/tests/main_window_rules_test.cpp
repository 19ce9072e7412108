// The main window on a fresh start and the rules each choice runs.
#include <QLabel>

#include "frontend/run_settings/main_window/folder_lists.hpp"
#include "frontend/run_settings/main_window/testing/main_window_fixture.hpp"

using namespace kestro::frontend;

namespace {

class MainWindowRules : public kestro::frontend::testing::MainWindowTest {
protected:
    std::vector<QWidget*> parameterBoxes() const { return {c->C0, c->C1, c->A1, c->C2, c->A2, c->alfa}; }
    static std::string enabledOnes(const std::vector<QWidget*>& controls) {
        std::string names;
        for (QWidget* control : controls)
            if (control->isEnabled()) names += control->objectName().toStdString() + " ";
        return names;
    }
};

TEST_F(MainWindowRules, AFreshStart) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kestro"));
    EXPECT_EQ(c->KrigTab->currentIndex(), 0);
    EXPECT_EQ(c->KrigTab->tabText(0), QStringLiteral("Files"));
    EXPECT_EQ(c->KrigTab->tabText(1), QStringLiteral("Kriging"));
    EXPECT_EQ(c->KrigTab->tabText(2), QStringLiteral("Variogram"));
    for (OptionButton* on : {c->locvar, c->compute_var, c->block, c->calc_rad, c->intermaxmin})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (OptionButton* off : {c->glovar, c->define_par, c->punctual, c->set_rad, c->interlimit, c->define_boundary,
                              c->intergrid})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    EXPECT_TRUE(c->plot_var->isChecked());
    EXPECT_TRUE(c->plot_map->isChecked());
    EXPECT_FALSE(c->maxdis->isChecked());
    EXPECT_EQ(c->varmodel->currentText(), QStringLiteral("Exponential"));
    EXPECT_EQ(c->varmodel->count(), 9);
    EXPECT_EQ(c->varmodel->itemText(6), QStringLiteral("Matern"));
    EXPECT_EQ(c->Weighting->currentText(), QStringLiteral("No. of pairs"));
    EXPECT_EQ(c->Weighting->count(), 4);
    const std::vector<QWidget*> disabled = {c->C0,      c->C1,      c->A1,      c->C2,       c->A2,
                                            c->alfa,    c->rad,     c->distance, c->gridfile, c->minxint,
                                            c->maxxint, c->minyint, c->maxyint, c->trend,    c->define_par};
    EXPECT_EQ(enabledOnes(disabled), "");
    EXPECT_EQ(c->Outdir->text(), QDir::currentPath());
    EXPECT_EQ(c->folderList->path(), QDir::currentPath());
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(c->trend->toolTip(), QStringLiteral("Sorry this feature is not available yet"));
    EXPECT_EQ(c->Run->toolTip(), QStringLiteral("Click me to Krige"));
}

// Every control a user acts on can be found by name and read out by a screen reader.
TEST_F(MainWindowRules, EveryControlHasItsNameAndAnAccessibleName) {
    int controls = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr &&
            qobject_cast<QComboBox*>(widget) == nullptr && qobject_cast<QListWidget*>(widget) == nullptr)
            continue;
        if (qobject_cast<QLineEdit*>(widget) != nullptr && qobject_cast<QComboBox*>(widget->parent()) != nullptr)
            continue;  // the text part of an editable list
        if (widget->objectName().startsWith(QStringLiteral("qt_"))) continue;
        ++controls;
        EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    }
    EXPECT_GE(controls, 60);
    EXPECT_EQ(c->DatFile->accessibleName(), QStringLiteral("Data File"));
    EXPECT_EQ(c->rad->accessibleName(), QStringLiteral("Search radius"));
    EXPECT_EQ(c->distance->accessibleName(), QStringLiteral("Maximum distance"));
    EXPECT_EQ(c->gridfile->accessibleName(), QStringLiteral("Grid file"));
}

TEST_F(MainWindowRules, FitsASmallScreen) {
    const QSize smallest = form->minimumSizeHint();
    EXPECT_LE(smallest.width(), 1024);
    EXPECT_LE(smallest.height(), 560);  // 600 less a title bar
}

// Squeezed to its smallest, the window still shows a whole number such as
// the missing-value code in every box; browse buttons give boxes the room.
TEST_F(MainWindowRules, AtItsSmallestEveryBoxShowsANumber) {
    form->resize(form->minimumSizeHint());
    for (int tab = 0; tab < c->KrigTab->count(); ++tab) {
        c->KrigTab->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QLineEdit* box : c->KrigTab->widget(tab)->findChildren<QLineEdit*>()) {
            if (qobject_cast<QComboBox*>(box->parent()) != nullptr) continue;
            const int textRoom = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right();
            EXPECT_GE(textRoom, box->fontMetrics().horizontalAdvance(QStringLiteral("-9999.99")))
                << box->objectName().toStdString();
        }
    }
    for (QPushButton* browse : {c->browseDataButton, c->browseGridButton, c->browseOutputButton})
        EXPECT_LT(browse->width(), c->selectDataButton->width()) << browse->objectName().toStdString();
}

TEST_F(MainWindowRules, LocalAndGlobalVariogram) {
    click(c->glovar);
    EXPECT_TRUE(c->define_par->isEnabled());
    EXPECT_FALSE(c->locvar->isChecked());
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
    click(c->define_par);
    EXPECT_FALSE(c->compute_var->isChecked());
    EXPECT_EQ(state->shared.modelNumber, 2);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
    click(c->locvar);
    EXPECT_FALSE(c->define_par->isEnabled());
    EXPECT_TRUE(c->compute_var->isChecked());
    EXPECT_FALSE(c->define_par->isChecked());
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
}

TEST_F(MainWindowRules, TheModelListRulesOnlyWithDefinedParameters) {
    click(c->glovar);
    form->selectModel(7);  // "Double spherical" while computing: nothing at all
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "");
    click(c->define_par);
    EXPECT_EQ(state->shared.modelNumber, 8);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 C2 A2 ");
    struct Case {
        int position;
        int model;
        const char* enabled;
    };
    for (const Case& m : {Case{0, 1, "C0 C1 A1 "}, Case{4, 5, "C0 C1 A1 alfa "}, Case{6, 7, "C0 C1 A1 alfa "},
                          Case{8, 9, "C0 C1 A1 C2 A2 "}, Case{3, 4, "C0 C1 A1 "}}) {
        form->selectModel(m.position);
        EXPECT_EQ(state->shared.modelNumber, m.model);
        EXPECT_EQ(enabledOnes(parameterBoxes()), m.enabled) << m.position;
    }
    // Typing a name runs no rule.
    c->varmodel->setFocus();
    c->varmodel->lineEdit()->selectAll();
    QTest::keyClicks(c->varmodel->lineEdit(), QStringLiteral("Double exponential"));
    EXPECT_EQ(state->shared.modelNumber, 4);
    // A name not in the list gives no selection, model 0 by the rule.
    c->varmodel->setEditText(QStringLiteral("Banana"));
    click(c->define_par);  // already selected: clicking keeps it selected
    EXPECT_TRUE(c->define_par->isChecked());
    form->select(c->define_par);
    EXPECT_EQ(state->shared.modelNumber, 0);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
}

TEST_F(MainWindowRules, EnterOrLeavingOnTypedTextRunsNoModelRule) {
    click(c->glovar);
    click(c->define_par);
    c->KrigTab->setCurrentIndex(2);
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
    for (const char* typed : {"Double exponential", "double spherical", "Doub", "Matern", "Banana"}) {
        for (const auto& [key, name] : endings) {
            SCOPED_TRACE(std::string(typed) + ", then " + name);
            c->varmodel->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), c->varmodel);
            c->varmodel->lineEdit()->selectAll();
            QTest::keyClicks(c->varmodel, QString::fromLatin1(typed));
            QTest::keyClick(c->varmodel, key);
            if (key == Qt::Key_Tab) {
                EXPECT_NE(QApplication::focusWidget(), c->varmodel);
            }
            EXPECT_EQ(state->shared.modelNumber, 1);
            EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 ");
            form->selectModel(0);
        }
    }
    // A choice by the arrow keys is a choice from the list: the rule runs.
    c->varmodel->setFocus();
    QTest::keyClick(c->varmodel, Qt::Key_Down);
    EXPECT_EQ(state->shared.modelNumber, 2);
    for (int down = 0; down < 7; ++down) QTest::keyClick(c->varmodel, Qt::Key_Down);
    EXPECT_EQ(state->shared.modelNumber, 9);
    EXPECT_EQ(enabledOnes(parameterBoxes()), "C0 C1 A1 C2 A2 ");
}

TEST_F(MainWindowRules, MaximumDistanceFollowsItsTickUntilComputeIsChosen) {
    click(c->maxdis);
    EXPECT_TRUE(c->distance->isEnabled());
    click(c->maxdis);
    EXPECT_FALSE(c->distance->isEnabled());
    // Choosing "Compute Variogram" from code, though it stood already, enables it.
    form->select(c->compute_var);
    EXPECT_TRUE(c->distance->isEnabled());
    EXPECT_FALSE(c->maxdis->isChecked());
    form->setTicked(c->maxdis, false);  // unchanged, yet its rule runs
    EXPECT_FALSE(c->distance->isEnabled());
}

TEST_F(MainWindowRules, MethodAndRadius) {
    click(c->punctual);
    EXPECT_FALSE(c->block->isChecked());
    EXPECT_EQ(enabledOnes({c->xblock, c->yblock}), "");
    click(c->block);
    EXPECT_EQ(enabledOnes({c->xblock, c->yblock}), "xblock yblock ");
    click(c->set_rad);
    EXPECT_TRUE(c->rad->isEnabled());
    EXPECT_FALSE(c->calc_rad->isChecked());
    click(c->calc_rad);
    EXPECT_FALSE(c->rad->isEnabled());
}

TEST_F(MainWindowRules, ThePredictionAreaChoices) {
    const std::vector<QWidget*> area = {c->gridfile, c->minxint, c->maxxint, c->minyint, c->maxyint, c->numint};
    click(c->intergrid);
    EXPECT_EQ(enabledOnes(area), "gridfile ");
    EXPECT_FALSE(c->intermaxmin->isChecked());
    click(c->interlimit);
    EXPECT_EQ(enabledOnes(area), "minxint maxxint minyint maxyint numint ");
    EXPECT_FALSE(c->intergrid->isChecked());
    click(c->intermaxmin);
    EXPECT_EQ(enabledOnes(area), "numint ");
    EXPECT_FALSE(c->interlimit->isChecked());
}

TEST_F(MainWindowRules, TheBoundaryChoice) {
    click(c->define_boundary);  // no data file yet
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, no Data-File is specified"});
    EXPECT_FALSE(c->define_boundary->isChecked());
    EXPECT_TRUE(c->intermaxmin->isChecked());

    c->DatFile->setText(QStringLiteral("soil.txt"));
    dialogs.files = {std::nullopt};
    click(c->define_boundary);
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Open Boundary File ..."));
    for (OptionButton* option : {c->intermaxmin, c->interlimit, c->define_boundary, c->intergrid})
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
    EXPECT_TRUE(c->numint->isEnabled());
    EXPECT_FALSE(c->minxint->isEnabled());

    std::vector<std::pair<QString, QString>> gridders;
    state->procedures.openGridDialogWithBoundary = [&](const QString& boundary, const QString& data) {
        gridders.emplace_back(boundary, data);
    };
    dialogs.files = {QStringLiteral("/fields/north.bnd")};
    click(c->define_boundary);
    EXPECT_TRUE(c->define_boundary->isChecked());
    ASSERT_EQ(gridders.size(), 1u);
    EXPECT_EQ(gridders[0].first, QStringLiteral("/fields/north.bnd"));
    EXPECT_EQ(gridders[0].second, QStringLiteral("soil.txt"));
    // The grid dialog hands its grid back by selecting the grid file.
    c->gridfile->setText(QStringLiteral("/fields/north.grd"));
    form->select(c->intergrid);
    EXPECT_FALSE(c->define_boundary->isChecked());
    EXPECT_TRUE(c->gridfile->isEnabled());
}

TEST_F(MainWindowRules, GenerateBoundaryChecksTheColumnsAndTheDataFile) {
    std::vector<QString> digitised;
    state->procedures.digitiseBoundary = [&](const QString& data) { digitised.push_back(data); };
    struct Case {
        const char *numcol, *colx, *coly, *colz, *datfile, *message;
    };
    for (const Case& g : {Case{"3", "1", "2", "5", "d.txt", "Error, Data Column > No. column"},
                          Case{"3", "", "2", "3", "d.txt", "Error, Data column has not been specified"},
                          Case{"3", "4", "2", "3", "", "Error, no Data File is specified yet"},
                          Case{"3", "4", "2", "3", "d.txt", nullptr}}) {
        c->numcol->setText(QString::fromLatin1(g.numcol));
        c->colx->setText(QString::fromLatin1(g.colx));
        c->coly->setText(QString::fromLatin1(g.coly));
        c->colz->setText(QString::fromLatin1(g.colz));
        c->DatFile->setText(QString::fromLatin1(g.datfile));
        click(c->gen_bound);
        const std::vector<std::string> shown = dialogs.take();
        if (g.message != nullptr) {
            EXPECT_EQ(shown, std::vector<std::string>{g.message});
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
    EXPECT_EQ(digitised, std::vector<QString>{QStringLiteral("d.txt")});
}

}  // namespace
