// A whole session against the built pairstat and engine: open the workbench
// from the main window, calculate, choose each model, fit, move a slider,
// save the report, close; then the main window holds the fitted model as a
// global variogram with given parameters, and the control file it saves
// makes the built engine krige with that model. With KESTRO_SCREENSHOTS set
// the window is saved before and after the fit, to look at.
#include <QDir>
#include <QProgressBar>

#include "frontend/columns/chooser/column_chooser.hpp"
#include "frontend/common/text/number_text.hpp"
#include "frontend/program/screenshot_mode.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/session/slider_arithmetic.hpp"
#include "frontend/workbench/window/testing/variogram_workbench_fixture.hpp"

namespace {

using namespace kestro::workbench;

class WorkbenchSession : public kestro::workbench::testing::WorkbenchWindowTest {
protected:
    // Does nothing unless the variable is set, so the steps of the session can call it freely.
    // Pending events are handled first, so that the picture shows the finished layout.
    void saveScreenshot(VariogramWorkbench* window, const QString& name) {
        const QString folder = qEnvironmentVariable("KESTRO_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        QApplication::processEvents();
        window->setObjectName(name);
        kestro::frontend::saveWindowPictures(window, folder);
        // Gives back the name the workbench's constructor set, after the window has carried the
        // picture's name during the save.
        window->setObjectName(QStringLiteral("FitVar"));
    }
    QString text(VariogramWorkbench* window, const char* name) { return find<QLineEdit>(window, name)->text(); }
};

TEST_F(WorkbenchSession, CalculateChooseFitMoveSaveCloseAndTheEngineKrigesWithTheModel) {
    // The browse step below needs the column scan in place: the workbench calls that procedure
    // only where one is set and otherwise goes on without a chooser.
    kestro::frontend::registerColumnScan(*state);
    const QString dataFile = writeFieldData();
    c->outputDirectoryEdit->setText(work.path());
    c->spacingEdit->setText(QStringLiteral("10"));
    c->minimumPointsEdit->setText(QStringLiteral("8"));
    c->maximumPointsEdit->setText(QStringLiteral("16"));
    c->lagCountEdit->setText(QStringLiteral("15"));
    // Positions count from zero and model numbers from one, so position 7 becomes model 8, which
    // the control file shows at the end as modtyp= 8.
    form->selectModel(7);  // Double spherical, chosen before the workbench opens

    VariogramWorkbench* window = openWorkbench();
    ASSERT_NE(window, nullptr);
    window->resize(window->sizeHint());
    saveScreenshot(window, QStringLiteral("FitVar_opened"));

    // The data file from the workbench: the column chooser proposes the
    // columns and its OK writes them into the main window.
    dialogs.files = {dataFile};
    // The click takes the scripted file name as the dialog's answer and then scans the file. The
    // chooser is still open when the click returns, so it is looked up among the existing windows.
    QTest::mouseClick(find<QPushButton>(window, "browse"), Qt::LeftButton);
    auto* chooser = qobject_cast<kestro::frontend::ColumnChooser*>(
        state->existingWindow(QString::fromLatin1(kestro::frontend::form_name::columnChooser)));
    ASSERT_NE(chooser, nullptr);
    // The field data has three columns, and the third is proposed as the data column.
    EXPECT_EQ(chooser->columnCountEdit->text(), QStringLiteral("3"));
    QTest::mouseClick(chooser->okButton, Qt::LeftButton);
    EXPECT_EQ(c->dataFileEdit->text(), dataFile);
    EXPECT_EQ(c->dataColumnEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>(window, "datfil_text")->text(), dataFile);

    QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
    // Everything further on needs the calculated table, so a message here ends the test. The first
    // message is read only when the assertion fails, so an empty list is not indexed.
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    // These controls are disabled when the workbench opens; a successful calculation enables them.
    EXPECT_TRUE(find<QPushButton>(window, "go")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(window, "save")->isEnabled());
    EXPECT_TRUE(rowControl<QSlider>(window, "Slider1", 2)->isEnabled());
    EXPECT_GE(state->shared.lagCount, 10);
    EXPECT_TRUE(find<VariogramPlot>(window, "Picture1")->scene().hasAxes);
    EXPECT_FALSE(find<QLabel>(window, "Labelmax")->text().isEmpty());
    // The model chosen in the main window, every one of its five rows filled.
    for (int row = 0; row < 5; ++row) {
        // The name built here lives until the end of the whole expression, long enough for the
        // lookup to use its characters.
        EXPECT_FALSE(text(window, ("Text1_" + std::to_string(row)).c_str()).isEmpty()) << row;
        EXPECT_TRUE(rowControl<QSlider>(window, "Slider1", row)->isVisible()) << row;
    }
    saveScreenshot(window, QStringLiteral("FitVar_calculated"));

    auto* modelList = find<QComboBox>(window, "varmodel");
    QStringList rmses;
    // The nine models one after another: the shared number is one more than the position, and each
    // choice must leave a value in the sse box without raising a message.
    for (int position = 0; position < 9; ++position) {
        choose(modelList, position);
        EXPECT_EQ(state->shared.modelNumber, position + 1);
        rmses << text(window, "sse_text");
        EXPECT_FALSE(rmses.back().isEmpty());
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // The loop ended on position 8, so the model under test has to be chosen again before the fit.
    choose(modelList, 7);  // Double spherical
    // Position 2 reads 1/st_dev here, 1/variance in the report and 1/Std_dev in the main window,
    // and is written to the control file as iwei= 2.
    choose(find<QComboBox>(window, "Weighting"), 2);
    saveScreenshot(window, QStringLiteral("FitVar_before_fit"));

    QTest::mouseClick(find<QPushButton>(window, "go"), Qt::LeftButton);
    const QString outcome = find<QLabel>(window, "warning")->text();
    // How the fit ends depends on the data and the iterations, so each of these three endings is
    // accepted; an empty or different status fails.
    EXPECT_TRUE(outcome == QStringLiteral("Solution converged") ||
                outcome == QStringLiteral("Iteration has reached maximum ") ||
                outcome.startsWith(QStringLiteral("SSE not decreased")))
        << outcome.toStdString();
    EXPECT_FALSE(text(window, "iter_text").isEmpty());
    EXPECT_FALSE(text(window, "AIC_text").isEmpty());
    EXPECT_EQ(state->shared.weightType, 2);
    saveScreenshot(window, QStringLiteral("FitVar_after_fit"));

    // One step of the C1 slider by keyboard: the value follows the position.
    auto* slider = rowControl<QSlider>(window, "Slider1", 1);
    slider->setFocus();
    const int before = slider->value();
    // The step goes left once the position has reached 1000, so that a slider at its upper end
    // still moves and sends its change.
    QTest::keyClick(slider, before < 1000 ? Qt::Key_Right : Qt::Key_Left);
    const double minimum = kestro::frontend::numberOfText(text(window, "Text2_1").toStdString());
    const double maximum = kestro::frontend::numberOfText(text(window, "Text3_1").toStdString());
    // The position is read after the key press. The expected value is computed from the limits on
    // screen and compared as text, so the number format is checked too.
    const double moved = sliderValue(minimum, maximum, slider->value());
    EXPECT_EQ(text(window, "Text1_1").toStdString(), formatNumber(moved));

    // Taken before the window closes, because closing deletes its boxes. The row order is C0, C1,
    // A1, C2, A2, hence index 3 for C2 in the report and in the control file.
    const QStringList shownValues = {text(window, "Text1_0"), text(window, "Text1_1"), text(window, "Text1_2"),
                                     text(window, "Text1_3"), text(window, "Text1_4")};
    const QString lagTolerance = text(window, "lagtol");

    dialogs.files = {workFile(QStringLiteral("fit report.txt"))};
    QTest::mouseClick(find<QPushButton>(window, "save"), Qt::LeftButton);
    const QByteArray report = read(workFile(QStringLiteral("fit report.txt")));
    // The report is compared as bytes, so its Windows line ends and the spaces of its columns are
    // part of the check.
    EXPECT_TRUE(report.startsWith("\r\nType of weighting     : 1/variance\r\n\r\n\r\nNo. data              : "))
        << report.left(120).toStdString();
    EXPECT_TRUE(report.contains("Variogram Model       : Double spherical\r\n"));
    EXPECT_TRUE(report.contains("\r\nC2            " + shownValues[3].toUtf8() + "\r\n"));
    EXPECT_TRUE(report.contains("\r\nC1            " + shownValues[1].toUtf8() + "\r\n"));

    window->close();
    // Closing only schedules the deletion. Sending the deferred deletes here carries it out, and
    // from then on the window pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state->existingWindow(kestro::frontend::form_name::variogramWorkbench), nullptr);

    // The main window: the model, weighting and lag settings, the parameters,
    // "Global variogram" and "Define parameters" with their boxes enabled.
    EXPECT_EQ(c->modelList->currentText(), QStringLiteral("Double spherical"));
    EXPECT_EQ(c->weightingList->currentText(), QStringLiteral("1/Std_dev"));
    EXPECT_EQ(c->lagToleranceEdit->text(), lagTolerance);
    EXPECT_EQ(c->lagCountEdit->text(), QStringLiteral("15"));
    // Each parameter box takes the text the workbench showed last, including the value moved by
    // the slider after the fit.
    EXPECT_EQ(c->c0Edit->text(), shownValues[0]);
    EXPECT_EQ(c->c1Edit->text(), shownValues[1]);
    EXPECT_EQ(c->a1Edit->text(), shownValues[2]);
    EXPECT_EQ(c->c2Edit->text(), shownValues[3]);
    EXPECT_EQ(c->a2Edit->text(), shownValues[4]);
    EXPECT_TRUE(c->globalVariogramOption->isChecked());
    EXPECT_TRUE(c->defineParametersOption->isChecked());
    for (QLineEdit* box : {c->c0Edit, c->c1Edit, c->a1Edit, c->c2Edit, c->a2Edit}) EXPECT_TRUE(box->isEnabled());
    // Double spherical fills its five rows with C0, C1, A1, C2 and A2 and has no alpha, so that
    // box stays disabled.
    EXPECT_FALSE(c->alphaEdit->isEnabled());

    click(c->saveButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    const QByteArray control = read(workFile(QStringLiteral("control.txt")));
    EXPECT_TRUE(control.contains("\r\njlockrg= 0 \r\n"));
    EXPECT_TRUE(control.contains("\r\nmodtyp= 8 \r\n"));
    EXPECT_TRUE(control.contains("\r\njcomvar= 0 \r\n"));
    EXPECT_TRUE(control.contains("\r\niwei= 2 \r\n"));
    // The shown text is read as a number and written again, because the control file has its own
    // number format and may spell the same value differently.
    const std::string c2 = kestro::frontend::numberText(kestro::frontend::numberOfText(shownValues[3].toStdString()));
    EXPECT_TRUE(control.contains(QByteArray("\r\nC2=") + c2.c_str() + "\r\n")) << control.toStdString();

    // The command names kestro.ini without a folder, so the program directory has to be the
    // current one before the engine starts.
    ASSERT_TRUE(state->programDirectory().makeCurrent());
    const kestro::frontend::RunOutcome run = state->runAndWait(QStringLiteral("KestroEngine.exe kestro.ini"));
    EXPECT_TRUE(run.succeeded());
    const QByteArray engineReport = read(workFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(engineReport.contains("DOUBLE_SPHERICAL")) << engineReport.left(3000).toStdString();
    // Trimming removes the final line end, which would otherwise count as one more, empty line.
    const QList<QByteArray> kriged = read(workFile(QStringLiteral("kriged.txt"))).trimmed().split('\n');
    EXPECT_GT(kriged.size(), 100);
}

}  // namespace
