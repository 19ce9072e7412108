// The variogram plot as a screen reader meets it: an image named "Variogram
// plot", described by what a sighted user reads from the window (the model
// and its parameters as the value boxes show them, the lag classes drawn,
// the axes' first and last labels as numbers), before a calculation, after one, after a
// slider is moved, after another model is chosen and after a new calculation.
#include <QAccessible>

#include "frontend/common/text/spoken_number.hpp"
#include "frontend/workbench/window/testing/variogram_workbench_fixture.hpp"

namespace {

using namespace kestro::workbench;

class PlotForAScreenReader : public kestro::workbench::testing::WorkbenchWindowTest {
protected:
    QString text(VariogramWorkbench* window, const std::string& name) {
        return find<QLineEdit>(window, name.c_str())->text();
    }
    // What the window shows, put as the description says it.
    QString shownInTheWindow(VariogramWorkbench* window, const std::vector<QString>& parameters) {
        const PlotScene& scene = find<VariogramPlot>(window, "Picture1")->scene();
        // An axis label said as the number it shows (spoken_number_test).
        const auto label = [](const std::string& shown) {
            return QString::fromStdString(kestro::frontend::spokenLabel(shown));
        };
        QString expected = find<QComboBox>(window, "varmodel")->currentText() + QStringLiteral(" model with ");
        for (std::size_t row = 0; row < parameters.size(); ++row) {
            if (row > 0) expected += QStringLiteral(", ");
            expected += parameters[row] + QLatin1Char(' ') + text(window, "Text1_" + std::to_string(row));
        }
        // Labels 0 to 5 along the distance axis, 6 to 11 up the semivariance axis.
        return expected + QStringLiteral(", over %1 lag classes; distance from %2 to %3, semivariance from %4 to %5.")
                              .arg(scene.discs.size())
                              .arg(label(scene.labels[0].text), label(scene.labels[5].text),
                                   label(scene.labels[6].text), label(scene.labels[11].text));
    }
};

TEST_F(PlotForAScreenReader, TheDescriptionFollowsEveryNewPicture) {
    setDataFile(writeFieldData());
    c->lagCountEdit->setText(QStringLiteral("12"));
    VariogramWorkbench* window = openWorkbench();
    ASSERT_NE(window, nullptr);
    auto* plot = find<VariogramPlot>(window, "Picture1");
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(plot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    EXPECT_EQ(image->text(QAccessible::Name), QStringLiteral("Variogram plot"));
    EXPECT_EQ(image->text(QAccessible::Description), QStringLiteral("No variogram calculated yet."));

    // A calculation: the model the main window had, three parameters.
    QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    ASSERT_EQ(plot->scene().labels.size(), 12u);
    const QString calculated = image->text(QAccessible::Description);
    EXPECT_EQ(calculated, shownInTheWindow(window, {"C0", "C1", "A1"}));
    EXPECT_TRUE(calculated.startsWith(QStringLiteral("Exponential model with C0 "))) << calculated.toStdString();
    EXPECT_GE(plot->scene().discs.size(), 8u);

    // The C1 slider one step by keyboard: the curve and the words change.
    auto* slider = rowControl<QSlider>(window, "Slider1", 1);
    slider->setFocus();
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    const QString moved = image->text(QAccessible::Description);
    EXPECT_NE(moved, calculated);
    EXPECT_EQ(moved, shownInTheWindow(window, {"C0", "C1", "A1"}));

    // The Matern, with its smoothness as the fourth parameter.
    choose(find<QComboBox>(window, "varmodel"), 6);
    EXPECT_EQ(image->text(QAccessible::Description), shownInTheWindow(window, {"C0", "C1", "A1", "Smooth"}));
    EXPECT_TRUE(image->text(QAccessible::Description).startsWith(QStringLiteral("Matern model with C0 ")));

    // A new calculation with fewer lags draws fewer classes.
    const std::size_t before = plot->scene().discs.size();
    find<QLineEdit>(window, "num_lag")->setText(QStringLiteral("5"));
    QTest::mouseClick(find<QPushButton>(window, "varca"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
    EXPECT_LT(plot->scene().discs.size(), before);
    EXPECT_EQ(image->text(QAccessible::Description), shownInTheWindow(window, {"C0", "C1", "A1", "Smooth"}));
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    EXPECT_EQ(image->text(QAccessible::Name), QStringLiteral("Variogram plot"));
}

}  // namespace
