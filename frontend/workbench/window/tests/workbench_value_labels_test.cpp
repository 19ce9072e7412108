// Every label of the workbench that shows a value is heard with it: the fit
// status, each row's bound flag, the pairs legend's ends and the cross-hair
// read-outs are named by their caption followed by the text they show, after
// every change (against the built pairstat).
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

#include "frontend/workbench/window/testing/variogram_workbench_fixture.hpp"

namespace {

using namespace kestro::workbench;

class WorkbenchValueLabels : public kestro::workbench::testing::WorkbenchWindowTest {
protected:
    static QString heard(QLabel* label) { return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name); }
    // The caption, then the text shown; the caption alone while it shows none.
    void expectHeardWithText(QLabel* label, const QString& caption) {
        const QString expected = label->text().isEmpty() ? caption : caption + QStringLiteral(": ") + label->text();
        EXPECT_EQ(heard(label), expected) << label->objectName().toStdString();
    }
    static void pointerOver(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

TEST_F(WorkbenchValueLabels, EachIsHeardWithTheValueItShowsAfterEveryChange) {
    setDataFile(writeFieldData());
    VariogramWorkbench* window = openWorkbench();
    ASSERT_NE(window, nullptr);
    auto* status = find<QLabel>(window, "warning");
    auto* fewest = find<QLabel>(window, "Labelmin");
    auto* most = find<QLabel>(window, "Labelmax");
    auto* pointerX = find<QLabel>(window, "xlabel");
    auto* pointerY = find<QLabel>(window, "ylabel");
    EXPECT_EQ(heard(status), QStringLiteral("Fit status"));
    EXPECT_EQ(heard(fewest), QStringLiteral("Fewest pairs"));
    EXPECT_EQ(heard(rowControl<QLabel>(window, "Label3", 0)), QStringLiteral("C0 status"));

    // The pairs legend after a calculation.
    QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    ASSERT_FALSE(fewest->text().isEmpty());
    ASSERT_FALSE(most->text().isEmpty());
    expectHeardWithText(fewest, QStringLiteral("Fewest pairs"));
    expectHeardWithText(most, QStringLiteral("Most pairs"));
    EXPECT_TRUE(heard(most).startsWith(QStringLiteral("Most pairs: "))) << heard(most).toStdString();

    // The status and a bound flag after a fit with C0 held fixed.
    QTest::mouseClick(rowControl<QCheckBox>(window, "Check1", 0), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(window, "go"), Qt::LeftButton);
    ASSERT_FALSE(status->text().isEmpty());
    expectHeardWithText(status, QStringLiteral("Fit status"));
    EXPECT_EQ(rowControl<QLabel>(window, "Label3", 0)->text(), QStringLiteral("Fixed"));
    EXPECT_EQ(heard(rowControl<QLabel>(window, "Label3", 0)), QStringLiteral("C0 status: Fixed"));
    for (int row = 1; row < 3; ++row)
        expectHeardWithText(rowControl<QLabel>(window, "Label3", row),
                            rowControl<QLabel>(window, "Label1", row)->text() + QStringLiteral(" status"));

    // Another model renames the rows: the flags are cleared and heard by the
    // new captions; after a fit with the fourth parameter fixed, with it.
    choose(find<QComboBox>(window, "varmodel"), 4);  // Stable
    EXPECT_EQ(heard(rowControl<QLabel>(window, "Label3", 0)), QStringLiteral("C0 status"));
    EXPECT_EQ(heard(rowControl<QLabel>(window, "Label3", 3)), QStringLiteral("Alfa status"));
    QTest::mouseClick(rowControl<QCheckBox>(window, "Check1", 3), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(window, "go"), Qt::LeftButton);
    EXPECT_EQ(heard(rowControl<QLabel>(window, "Label3", 3)), QStringLiteral("Alfa status: Fixed"));
    expectHeardWithText(status, QStringLiteral("Fit status"));

    // The cross-hair read-outs as the pointer moves, and once cleared.
    auto* plot = find<VariogramPlot>(window, "Picture1");
    QTest::mouseClick(find<QToolButton>(window, "croh"), Qt::LeftButton);
    for (const QPoint at : {QPoint(plot->width() / 2, plot->height() / 2), QPoint(plot->width() / 3, 20)}) {
        pointerOver(plot, at);
        ASSERT_TRUE(pointerX->text().startsWith(QStringLiteral("X = "))) << pointerX->text().toStdString();
        expectHeardWithText(pointerX, QStringLiteral("Cross hair x"));
        expectHeardWithText(pointerY, QStringLiteral("Cross hair y"));
        EXPECT_EQ(heard(pointerY), QStringLiteral("Cross hair y: ") + pointerY->text());
    }
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(heard(pointerX), QStringLiteral("Cross hair x"));
}

}  // namespace
