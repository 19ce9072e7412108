// The workbench window: its load step in order, the rows by model, the checks
// of "Calculate Variogram", the accessible names, the plot's tools, and the
// hand-back into the main window when it closes or saves.
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QMouseEvent>
#include <QProgressBar>

#include <cmath>
#include <fstream>

#include "frontend/program/register_windows.hpp"
#include "frontend/workbench/exchange/variofitted_file.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/session/testing/workbench_session_files.hpp"
#include "frontend/workbench/window/testing/variogram_workbench_fixture.hpp"

namespace {

using namespace kestro::workbench;
using kestro::frontend::OptionButton;

// Adds to the window fixture a pointer move sent straight to a widget, a file of fitted models
// made without a calculation, and a reading of which controls of a parameter row are shown.
class FitVarWindow : public kestro::workbench::testing::WorkbenchWindowTest {
protected:
    // The pointer moved over a widget without a button down. (QTest's own
    // move goes to whichever offscreen window lies under the cursor first.)
    static void pointerOver(QWidget* widget, QPoint at) {
        // The local position and the same point mapped to the screen have to agree, since a
        // handler may read either.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The event is handled before sendEvent returns, so a test can read the labels on its next
        // line without running the event loop. sendEvent does not take ownership, which is why the
        // event can live on the stack.
        QApplication::sendEvent(widget, &move);
    }
    // Call it before choosing a model, since the choice loads its block from this file. The stream
    // is a temporary: it is closed at the end of the statement, so the text is on disk when the
    // method returns. Binary mode keeps the line ends as given.
    void writeFittedModels() {
        std::ofstream(workFile(QStringLiteral("variofitted")).toStdString(), std::ios::binary)
            << kestro::workbench::testing::nineFittedBlocks();
    }
    // Names row by row: caption, value, fixed, slider, minimum, maximum.
    std::vector<bool> rowShown(VariogramWorkbench* window, int row) {
        // The flags follow the order of the array names below, so a row shown whole is six times
        // true. isHidden asks for the control's own state and not whether its parents are on
        // screen.
        std::vector<bool> shown;
        for (const char* array : {"Label1", "Text1", "Check1", "Slider1", "Text2", "Text3"})
            shown.push_back(!rowControl<QWidget>(window, array, row)->isHidden());
        return shown;
    }
};

// Builds its own ProgramState instead of using the fixture: the fixture's SetUp registers the
// workbench itself, which would hide its absence from registerWindows.
TEST(FitVarInTheProgram, TheProgramHooksTheWorkbenchIn) {
    kestro::frontend::testing::ScriptedDialogs dialogs;
    kestro::frontend::ProgramState state(dialogs, kestro::frontend::ProgramDirectory(QDir::tempPath(), QDir::tempPath()));
    kestro::frontend::registerWindows(state);
    EXPECT_TRUE(state.isRegistered(kestro::frontend::form_name::variogramWorkbench));
}

// The values are typed into the main window before the workbench opens, because opening is the
// moment they are copied.
TEST_F(FitVarWindow, OpeningCopiesTheMainWindowAndLeavesTheFittingControlsOff) {
    c->dataFileEdit->setText(QStringLiteral("/data/soil.txt"));
    c->lagToleranceEdit->setText(QStringLiteral("25"));
    c->lagCountEdit->setText(QStringLiteral("18"));
    c->maxDistanceEdit->setText(QStringLiteral("250"));
    VariogramWorkbench* window = openWorkbench();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Variogram Model"));
    // It fits a 1024 x 600 screen with room for a title bar.
    EXPECT_LE(window->minimumSizeHint().width(), 1024);
    // Of the 600 pixels of height, 40 are left for the title bar.
    EXPECT_LE(window->minimumSizeHint().height(), 560);
    // Exponential and "No. of pairs", as the main window starts; no block loaded.
    EXPECT_EQ(find<QComboBox>(window, "varmodel")->currentText(), QStringLiteral("Exponential"));
    EXPECT_EQ(find<QComboBox>(window, "Weighting")->currentText(), QStringLiteral("No of pairs"));
    // The model number is the list position plus one: Exponential stands at position 1 and so has
    // number 2.
    EXPECT_EQ(state->shared.modelNumber, 2);
    // No fitted file has been written in this test, and opening has to accept that without a
    // message.
    EXPECT_TRUE(dialogs.shown.empty());
    const std::vector<bool> shown = {true, true, true, true, true, true}, hidden(6, false);
    // The exponential model has three parameters, C0, C1 and A1, so rows 0 to 2 are shown whole
    // and rows 3 and 4 are hidden whole.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(rowShown(window, row), shown) << row;
    EXPECT_EQ(rowShown(window, 3), hidden);
    EXPECT_EQ(rowShown(window, 4), hidden);
    EXPECT_EQ(rowControl<QLabel>(window, "Label1", 0)->text(), QStringLiteral("C0"));
    EXPECT_EQ(rowControl<QLabel>(window, "Label1", 1)->text(), QStringLiteral("C1"));
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(rowControl<QSlider>(window, "Slider1", row)->isEnabled());
    EXPECT_FALSE(find<QPushButton>(window, "go")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(window, "save")->isEnabled());
    EXPECT_EQ(find<QLabel>(window, "warning")->text(), QString());
    EXPECT_EQ(find<QLineEdit>(window, "datfil_text")->text(), QStringLiteral("/data/soil.txt"));
    EXPECT_EQ(find<QLineEdit>(window, "lagtol")->text(), QStringLiteral("25"));
    EXPECT_EQ(find<QLineEdit>(window, "num_lag")->text(), QStringLiteral("18"));
    EXPECT_EQ(find<QLineEdit>(window, "max_dis")->text(), QStringLiteral("250"));
    EXPECT_FALSE(find<QCheckBox>(window, "def_maxdis")->isChecked());
    // The distance is copied although its box is unticked; the unticked box merely keeps the edit
    // disabled, so 250 is there but cannot be changed.
    EXPECT_FALSE(find<QLineEdit>(window, "max_dis")->isEnabled());
    EXPECT_EQ(find<QLabel>(window, "xlabel")->text(), QString());
    EXPECT_EQ(find<QLabel>(window, "ylabel")->text(), QString());
}

TEST_F(FitVarWindow, WithAFontAQuarterLargerItStillFitsASmallScreen) {
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 1.25);
    // Set before the window is opened, so that the window is built and laid out with the larger
    // font.
    QApplication::setFont(larger);
    form->selectModel(8);  // five rows
    VariogramWorkbench* window = openWorkbench();
    ASSERT_NE(window, nullptr);
    choose(find<QComboBox>(window, "varmodel"), 8);
    QApplication::processEvents();
    // The sizes are taken into local variables while the larger font is in force; the checks below
    // come after the window is closed and would otherwise measure the wrong state.
    const QSize smallest = window->minimumSizeHint();
    // The statistics boxes still hold the longest short text, seven decimals.
    auto* rmse = find<QLineEdit>(window, "sse_text");
    // The width left for text inside the edit's own text margins, to be compared with the width of
    // the nine characters of the longest text in the same font.
    const int room = rmse->width() - rmse->textMargins().left() - rmse->textMargins().right();
    const int needed = rmse->fontMetrics().horizontalAdvance(QStringLiteral("0.0000100"));
    window->close();
    // The font belongs to the whole application, so it is put back before the checks and does not
    // carry over into the tests that follow.
    QApplication::setFont(usual);
    EXPECT_LE(smallest.width(), 1024);
    EXPECT_LE(smallest.height(), 560);
    EXPECT_GT(room, needed);
}

TEST_F(FitVarWindow, AModelChosenInTheMainWindowShowsEveryRowItFits) {
    // A model of four or five parameters chosen in the main window: opening
    // shows its rows whole, named as a choice in the workbench names them;
    // calculating (the built pairstat) fills every one with the model's
    // fitted block and makes every slider work.
    const QString dataFile = writeFieldData();
    setDataFile(dataFile);
    // Ticked so that the workbench opens with its distance edit enabled, which is checked for each
    // model below.
    form->setTicked(c->maxDistanceBox, true);
    struct Case {
        int position;
        QStringList captions;
    };
    // The positions are those of the model list. Position 5 is left out here; the test of the
    // captions below covers it, with the same names as position 4.
    const Case cases[] = {
        {4, {"C0", "C1", "A1", "Alfa"}},
        {6, {"C0", "C1", "A1", "Smooth"}},
        {7, {"C0", "C1", "A1", "C2", "A2"}},
        {8, {"C0", "C1", "A1", "C2", "A2"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.position);
        form->selectModel(t.position);
        VariogramWorkbench* window = openWorkbench();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(state->shared.modelNumber, t.position + 1);
        const int rows = static_cast<int>(t.captions.size());
        for (int row = 0; row < kParameterRows; ++row) {
            // All six controls of a row share one state: with four parameters, rows 0 to 3 give
            // six times true and row 4 six times false.
            EXPECT_EQ(rowShown(window, row), std::vector<bool>(6, row < rows)) << row;
            EXPECT_FALSE(rowControl<QSlider>(window, "Slider1", row)->isEnabled()) << row;
            if (row < rows) {
                EXPECT_EQ(rowControl<QLabel>(window, "Label1", row)->text(), t.captions[row]);
            }
        }
        EXPECT_TRUE(find<QLineEdit>(window, "max_dis")->isEnabled());

        QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
        // The block is read back from the file the calculation wrote, under the model's number:
        // position 4 reads block 5. The fitted values therefore need not be known in advance.
        const auto block = readFittedBlock(workFile(QStringLiteral("variofitted")).toStdString(), t.position + 1);
        ASSERT_TRUE(block.value) << block.error;
        ASSERT_EQ(block.value->parameterCount, rows);
        QStringList values;
        for (int row = 0; row < kParameterRows; ++row) {
            EXPECT_EQ(rowShown(window, row), std::vector<bool>(6, row < rows)) << row;
            if (row >= rows) continue;
            const QString value = rowControl<QLineEdit>(window, "Text1", row)->text();
            // The box has to show the file's value in the program's own number format, so the
            // expected text goes through the same formatNumber and is compared as text.
            EXPECT_EQ(value.toStdString(), formatNumber(block.value->p[static_cast<std::size_t>(row)])) << row;
            EXPECT_TRUE(rowControl<QSlider>(window, "Slider1", row)->isEnabled()) << row;
            EXPECT_FALSE(rowControl<QLineEdit>(window, "Text3", row)->text().isEmpty()) << row;
            values << value;
        }

        // Chosen again in the workbench: the same rows, names and values.
        auto* modelList = find<QComboBox>(window, "varmodel");
        // The detour over position 0 is needed: the helper presses no key when the list already
        // stands at the wanted position, so nothing would be chosen or loaded again.
        choose(modelList, 0);
        choose(modelList, t.position);
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(rowControl<QLabel>(window, "Label1", row)->text(), t.captions[row]);
            EXPECT_EQ(rowControl<QLineEdit>(window, "Text1", row)->text(), values[row]);
            EXPECT_EQ(rowShown(window, row), std::vector<bool>(6, true)) << row;
        }
        window->close();
        // Closing leaves the window to a deferred delete, and no event loop is running to carry it
        // out. Sending it here destroys the window, so the next round opens a new one and does not
        // meet the old.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Uses the prepared file and no calculation, so it tests the choice of a model alone: rows,
// captions, accessible names and the values of the block.
TEST_F(FitVarWindow, EachModelShowsItsRowsWithItsCaptionsAndLoadsItsBlock) {
    writeFittedModels();
    VariogramWorkbench* window = openWorkbench();
    struct Case {
        int position;
        int rows;
        QStringList captions;
    };
    const Case cases[] = {
        {0, 3, {"C0", "C1", "A1"}},         {3, 3, {"C0", "C1", "A1"}},
        {4, 4, {"C0", "C1", "A1", "Alfa"}}, {5, 4, {"C0", "C1", "A1", "Alfa"}},
        {6, 4, {"C0", "C1", "A1", "Smooth"}}, {7, 5, {"C0", "C1", "A1", "C2", "A2"}},
        {8, 5, {"C0", "C1", "A1", "C2", "A2"}},
    };
    auto* modelList = find<QComboBox>(window, "varmodel");
    for (const Case& t : cases) {
        SCOPED_TRACE(t.position);
        // A text is put into the heading by hand so that the choice can be seen to clear it; a
        // label that was empty already would pass without proving anything.
        rowControl<QLabel>(window, "Label3", 0)->setText(QStringLiteral("Max"));
        // The helper moves by arrow keys, so it passes through the models in between: from
        // position 0 to 3 it chooses 1 and 2 on the way. The list starts at 1 and no two
        // neighbouring cases are equal, so each case makes at least one real choice.
        choose(modelList, t.position);
        EXPECT_EQ(state->shared.modelNumber, t.position + 1);
        EXPECT_EQ(rowControl<QLabel>(window, "Label3", 0)->text(), QString());
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(rowShown(window, row), std::vector<bool>(6, row < t.rows)) << row;
            if (row < t.rows) {
                EXPECT_EQ(rowControl<QLabel>(window, "Label1", row)->text(), t.captions[row]);
                // The accessible name of the value box has to change along with the caption; row 3
                // is "Alfa" for position 5 and "Smooth" for position 6.
                EXPECT_EQ(rowControl<QLineEdit>(window, "Text1", row)->accessibleName(), t.captions[row]);
            }
        }
        // Its block: C1 of every block is 1.9; the RMSE of the table 0.1118.
        EXPECT_EQ(rowControl<QLineEdit>(window, "Text1", 1)->text(), QStringLiteral("1.900"));
        EXPECT_EQ(find<QLineEdit>(window, "sse_text")->text(), QStringLiteral("0.1118"));
        EXPECT_EQ(state->shared.parameterCount, t.rows);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// Takes the checks one by one in the order they are made: the file, then columns that are not
// given, then the data column against the column count, and last the calculation itself.
TEST_F(FitVarWindow, CalculateVariogramChecksFileAndColumnsFirst) {
    VariogramWorkbench* window = openWorkbench();
    auto* calculateVariogramButton = find<QPushButton>(window, "varca");
    auto* dataFileEdit = find<QLineEdit>(window, "datfil_text");
    QTest::mouseClick(calculateVariogramButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Data file has not been selected"});
    // The missing file is reported before the column chooser is offered, so nothing has been
    // scanned yet.
    EXPECT_TRUE(scanned.empty());

    dataFileEdit->setText(QStringLiteral("/data/field.txt"));
    c->columnCountEdit->setText(QStringLiteral("3"));
    c->xColumnEdit->setText(QStringLiteral("1"));
    // A column of 0 counts as not given. The other two are valid, so this one alone brings the
    // message.
    c->yColumnEdit->setText(QStringLiteral("0"));
    c->dataColumnEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(calculateVariogramButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Data column has not been specified"});
    // This refusal also opens the column chooser for the file, which the fixture replaces by a
    // list of the file names it was asked for.
    EXPECT_EQ(scanned, std::vector<QString>{QStringLiteral("/data/field.txt")});

    c->yColumnEdit->setText(QStringLiteral("2"));
    c->dataColumnEdit->setText(QStringLiteral("4"));  // x and y are not compared with the count
    c->xColumnEdit->setText(QStringLiteral("9"));
    QTest::mouseClick(calculateVariogramButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, Data Column > No. column"});
    // The second refusal over columns offered the chooser again, which makes two. The message
    // named the data column, 4 of 3, although x was 9 of 3.
    EXPECT_EQ(scanned.size(), 2u);

    // A calculation that fails leaves the fitting controls off.
    c->xColumnEdit->setText(QStringLiteral("1"));
    c->dataColumnEdit->setText(QStringLiteral("3"));
    // The columns 1, 2 and 3 of 3 now pass, so the calculation itself is reached, on a file this
    // test has not written.
    QTest::mouseClick(calculateVariogramButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error calculating semivariogram"});
    EXPECT_FALSE(find<QPushButton>(window, "go")->isEnabled());
    EXPECT_FALSE(rowControl<QSlider>(window, "Slider1", 0)->isEnabled());
}

TEST_F(FitVarWindow, BrowseAndSelectOfferTheColumnChooser) {
    VariogramWorkbench* window = openWorkbench();
    // The answers are used in order: the first file dialog is cancelled, the second returns a
    // file.
    dialogs.files = {std::nullopt, QStringLiteral("/data/new.txt")};
    QTest::mouseClick(find<QPushButton>(window, "browse"), Qt::LeftButton);
    // A cancelled dialog leaves the edit as it was and offers no column chooser.
    EXPECT_EQ(find<QLineEdit>(window, "datfil_text")->text(), QString());
    EXPECT_TRUE(scanned.empty());
    QTest::mouseClick(find<QPushButton>(window, "browse"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>(window, "datfil_text")->text(), QStringLiteral("/data/new.txt"));
    EXPECT_EQ(state->pickedFile, QStringLiteral("/data/new.txt"));
    QTest::mouseClick(find<QPushButton>(window, "select"), Qt::LeftButton);
    // The same file stands here twice: once from the second browse, once from the select button,
    // which works on the file already in the edit and asks for none.
    EXPECT_EQ(scanned, (std::vector<QString>{QStringLiteral("/data/new.txt"), QStringLiteral("/data/new.txt")}));
}

TEST_F(FitVarWindow, EveryControlAUserActsOnHasAnAccessibleName) {
    VariogramWorkbench* window = openWorkbench();
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* control : controls) {
        // Only the kinds of control a user can press, type in, choose from or drag are checked;
        // labels and containers are passed over.
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
            !qobject_cast<QComboBox*>(control) && !qobject_cast<QAbstractSlider*>(control))
            continue;
        if (control->parent() && qobject_cast<QComboBox*>(control->parent())) continue;  // a list's own edit
        ++checked;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
    // Guards the loop itself: a search that found no controls would pass without checking a name.
    // Rows that are hidden count too, since findChildren does not look at visibility.
    EXPECT_GT(checked, 40);
    // The row's names are built from its caption in the current model, so row 1 reads "C1", "C1
    // slider", "C1 minimum" and so on.
    const std::map<std::string, QString> names = {
        {"Text1_1", "C1"},         {"Slider1_1", "C1 slider"}, {"Text2_1", "C1 minimum"}, {"Text3_1", "C1 maximum"},
        {"Check1_1", "C1 fixed"},  {"iter_text", "Iteration"}, {"sse_text", "RMSE"},      {"AIC_text", "AIC"},
        {"varmodel", "Variogram model"}, {"Weighting", "Weighting"}, {"Text1_0", "C0"},
    };
    for (const auto& [name, accessible] : names)
        EXPECT_EQ(find<QWidget>(window, name.c_str())->accessibleName(), accessible) << name;
}

TEST_F(FitVarWindow, CrossHairCopyAndPrint) {
    setDataFile(writeFieldData());
    VariogramWorkbench* window = openWorkbench();
    QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    auto* plot = find<VariogramPlot>(window, "Picture1");
    auto* pointerDistanceLabel = find<QLabel>(window, "xlabel");
    auto* pointerSemivarianceLabel = find<QLabel>(window, "ylabel");
    // Asserted and not just expected, because the pointer's coordinates below are read against
    // these axes.
    ASSERT_TRUE(plot->scene().hasAxes);
    const QPoint middle(plot->width() / 2, plot->height() / 2);
    pointerOver(plot, middle);
    // With the cross-hair tool off, a pointer over the plot writes no coordinates.
    EXPECT_EQ(pointerDistanceLabel->text(), QString());
    QTest::mouseClick(find<QToolButton>(window, "croh"), Qt::LeftButton);
    EXPECT_EQ(plot->cursor().shape(), Qt::CrossCursor);
    pointerOver(plot, middle);
    EXPECT_TRUE(pointerDistanceLabel->text().startsWith(QStringLiteral("X = ")))
        << pointerDistanceLabel->text().toStdString();
    EXPECT_TRUE(pointerSemivarianceLabel->text().startsWith(QStringLiteral("Y = ")));
    // Skips the four characters of "X = " and reads the rest as a number.
    const double x = pointerDistanceLabel->text().mid(4).toDouble();
    EXPECT_GT(x, 0.0);
    // The field's points run from 0 to 110 in both x and y, so no two of them lie farther apart
    // than 110 times the square root of 2, about 155.6.
    EXPECT_LT(x, 160.0);  // inside the distance axis
    QTest::mouseClick(plot, Qt::LeftButton, {}, middle);
    // A click on the plot clears the coordinates but leaves the tool on: the next move, two pixels
    // away, fills them again.
    EXPECT_EQ(pointerDistanceLabel->text(), QString());
    pointerOver(plot, middle + QPoint(2, 2));
    EXPECT_FALSE(pointerDistanceLabel->text().isEmpty());
    // The second press of the button turns the tool off, which clears the text and gives back the
    // arrow cursor.
    QTest::mouseClick(find<QToolButton>(window, "croh"), Qt::LeftButton);
    EXPECT_EQ(pointerDistanceLabel->text(), QString());
    EXPECT_EQ(plot->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(find<QToolButton>(window, "copypic"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->image().size(), plot->image().size());

    const QString pdf = workFile(QStringLiteral("window.pdf"));
    // Two queues, used at different rates: three answers for "Print Form ?", but two printers,
    // because the first click is refused before a printer is asked for. The second click gets the
    // empty printer and the third the PDF file.
    dialogs.answers = {false, true, true};
    dialogs.printers = {std::nullopt, pdf};
    auto* printButton = find<QToolButton>(window, "print");
    QTest::mouseClick(printButton, Qt::LeftButton);  // "Print Form ?" cancelled
    EXPECT_EQ(dialogs.printDialogs, 0);
    QTest::mouseClick(printButton, Qt::LeftButton);  // the printer dialog cancelled: nothing printed
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    QTest::mouseClick(printButton, Qt::LeftButton);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The question was put at each of the three clicks, whatever became of the printing.
    EXPECT_EQ(dialogs.take(), std::vector<std::string>(3, "? Print Form ?"));
}

TEST_F(FitVarWindow, ClosingAtOnceHandsBackTheMainWindowsOwnSettingsAndNoParameters) {
    form->selectModel(6);  // Matern
    // Model, weighting and tolerance are set away from their starting values, so a hand-back that
    // reset them would show.
    form->selectWeighting(2);
    c->lagToleranceEdit->setText(QStringLiteral("40"));
    c->c0Edit->setText(QStringLiteral("0.25"));
    c->alphaEdit->setText(QStringLiteral("0.8"));
    VariogramWorkbench* window = openWorkbench();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The program has to forget the destroyed window, or the next opening would find a dangling
    // one.
    EXPECT_EQ(state->existingWindow(kestro::frontend::form_name::variogramWorkbench), nullptr);
    EXPECT_EQ(c->modelList->currentIndex(), 6);
    EXPECT_EQ(c->weightingList->currentIndex(), 2);
    EXPECT_EQ(c->lagToleranceEdit->text(), QStringLiteral("40"));
    // This and the maximum distance were not touched in the test; they are the main window's
    // starting values, gone through the workbench and back unchanged.
    EXPECT_EQ(c->lagCountEdit->text(), QStringLiteral("30"));
    EXPECT_EQ(c->maxDistanceEdit->text(), QStringLiteral("100"));
    EXPECT_FALSE(c->maxDistanceBox->isChecked());
    // Values typed in the main window stay: the workbench set none.
    EXPECT_EQ(c->c0Edit->text(), QStringLiteral("0.25"));
    EXPECT_EQ(c->c1Edit->text(), QStringLiteral("1"));
    EXPECT_EQ(c->alphaEdit->text(), QStringLiteral("0.8"));
    EXPECT_TRUE(c->globalVariogramOption->isChecked());
    EXPECT_TRUE(c->defineParametersOption->isChecked());
    EXPECT_TRUE(c->defineParametersOption->isEnabled());
    // Which parameter edits are open follows the model handed back: Matern has a fourth parameter,
    // Alfa, but no C2.
    EXPECT_TRUE(c->alphaEdit->isEnabled());
    EXPECT_FALSE(c->c2Edit->isEnabled());
    EXPECT_EQ(state->shared.modelNumber, 7);
}

TEST_F(FitVarWindow, TheHandBackWritesTheParametersOfTheModelAndItsSettings) {
    writeFittedModels();
    // A marker for a parameter that Matern does not have: it has to survive the hand-back.
    c->c2Edit->setText(QStringLiteral("7"));
    form->selectWeighting(2);
    VariogramWorkbench* window = openWorkbench();
    choose(find<QComboBox>(window, "varmodel"), 6);  // Matern: block 7, Alfa 1.5
    find<QLineEdit>(window, "lagtol")->setText(QStringLiteral("12.5"));
    find<QLineEdit>(window, "num_lag")->setText(QStringLiteral("620"));  // copied as typed
    find<QLineEdit>(window, "max_dis")->setText(QStringLiteral("75"));
    // Clicked near the left end, on the tick mark. The default is the middle of the widget, which
    // can lie beyond the box and its text when the layout makes the widget wide, and would then
    // tick nothing.
    QTest::mouseClick(find<QCheckBox>(window, "def_maxdis"), Qt::LeftButton, {}, QPoint(8, 8));
    window->close();
    EXPECT_EQ(c->modelList->currentText(), QStringLiteral("Matern"));
    EXPECT_EQ(c->weightingList->currentText(), QStringLiteral("1/Std_dev"));
    EXPECT_EQ(c->lagToleranceEdit->text(), QStringLiteral("12.5"));
    // The values arrive as the value boxes show them, with four significant digits: 0.1 as 0.1000,
    // 1.9 as 1.900, 15 as 15.00.
    EXPECT_EQ(c->c0Edit->text(), QStringLiteral("0.1000"));
    EXPECT_EQ(c->c1Edit->text(), QStringLiteral("1.900"));
    EXPECT_EQ(c->a1Edit->text(), QStringLiteral("15.00"));
    EXPECT_EQ(c->alphaEdit->text(), QStringLiteral("1.500"));
    EXPECT_EQ(c->c2Edit->text(), QStringLiteral("7"));  // not a parameter of this model
    EXPECT_EQ(c->lagCountEdit->text(), QStringLiteral("620"));
    EXPECT_EQ(c->maxDistanceEdit->text(), QStringLiteral("75"));
    EXPECT_TRUE(c->maxDistanceBox->isChecked());
    EXPECT_TRUE(c->maxDistanceEdit->isEnabled());

    // Model 8 hands back C2 and A2 and leaves alfa.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = openWorkbench();
    choose(find<QComboBox>(window, "varmodel"), 7);
    // Typed while the workbench is open, over the 1.500 of the first hand-back, so that a write at
    // closing would be noticed.
    c->alphaEdit->setText(QStringLiteral("0.3"));
    window->close();
    EXPECT_EQ(c->c2Edit->text(), QStringLiteral("0.5000"));
    EXPECT_EQ(c->a2Edit->text(), QStringLiteral("35.00"));
    EXPECT_EQ(c->alphaEdit->text(), QStringLiteral("0.3"));
    EXPECT_TRUE(c->c2Edit->isEnabled());
}

TEST_F(FitVarWindow, SaveHandsBackBeforeItsDialogAndACancelWritesNothing) {
    writeFittedModels();
    VariogramWorkbench* window = openWorkbench();
    choose(find<QComboBox>(window, "varmodel"), 0);
    // The save button waits for a calculation; the report is offered to other code too.
    dialogs.files = {std::nullopt};
    window->saveReport();
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("variogram.txt"));
    EXPECT_TRUE(dialogs.fileRequests.back().save);
    EXPECT_EQ(dialogs.fileRequests.back().filter, QStringLiteral("*.txt"));
    // These checks follow a cancelled dialog, so the model and its values can only have reached
    // the main window before the dialog was shown.
    EXPECT_TRUE(c->defineParametersOption->isChecked());
    EXPECT_EQ(c->modelList->currentIndex(), 0);
    EXPECT_EQ(c->c1Edit->text(), QStringLiteral("1.900"));
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("variogram.txt"))));
    EXPECT_TRUE(window->isVisible());

    // A name without an extension gets ".txt". Without a computed table
    // there are no pair counts to weight by: unity.
    dialogs.files = {workFile(QStringLiteral("my fit"))};
    window->saveReport();
    const QByteArray report = read(workFile(QStringLiteral("my fit.txt")));
    // The report opens with an empty line and uses CR LF line ends; the weighting is its first
    // entry. On a failure the first 200 bytes are printed.
    EXPECT_TRUE(report.startsWith("\r\nType of weighting     : unity\r\n")) << report.left(200).toStdString();
}

TEST_F(FitVarWindow, AMainWindowSaveWhileTheWorkbenchIsOpenGivesItsModelCodeToTheHandBack) {
    writeFittedModels();
    VariogramWorkbench* window = openWorkbench();
    // Puts number 9 into the shared state, which the main window's save below replaces.
    choose(find<QComboBox>(window, "varmodel"), 8);  // Double exponential, five parameters
    setDataFile(QStringLiteral("soil.txt"));
    form->selectModel(0);  // the main window shows Spherical
    click(c->saveButton);
    // The save wrote the main window's choice, position 0, as number 1 into the state both windows
    // share.
    EXPECT_EQ(state->shared.modelNumber, 1);
    window->close();
    // The hand-back takes the model from the shared number and not from the workbench's own list,
    // which still stands at 8. C1 still comes from the workbench, and C2 is disabled because
    // Spherical has three parameters.
    EXPECT_EQ(c->modelList->currentText(), QStringLiteral("Spherical"));
    EXPECT_EQ(c->c1Edit->text(), QStringLiteral("1.900"));
    EXPECT_FALSE(c->c2Edit->isEnabled());
}

TEST_F(FitVarWindow, AReopenedWindowFindsTheWorkbenchDataAndLoadsAfresh) {
    writeFittedModels();
    VariogramWorkbench* window = openWorkbench();
    // Loads a block into the workbench data, A1 being 15; the check at the end finds it after this
    // window is gone.
    choose(find<QComboBox>(window, "varmodel"), 4);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->selectModel(1);
    window = openWorkbench();
    EXPECT_EQ(find<QComboBox>(window, "varmodel")->currentIndex(), 1);
    // The fitted file is still there, but opening does not load a block from it; choosing a model
    // does.
    EXPECT_EQ(rowControl<QLineEdit>(window, "Text1", 1)->text(), QString());  // rows start empty
    window->close();
    // The parameters loaded in the first opening are still the workbench's.
    EXPECT_EQ(c->a1Edit->text(), QStringLiteral("15.00"));
}

}  // namespace
