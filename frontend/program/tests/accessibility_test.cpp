// Every window as a screen reader meets it through Qt's accessibility
// interfaces: a frame or a dialog named by its title, every control named,
// every combo box by its label rather than by the item it shows, and no two
// buttons of a window under one name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/program/register_windows.hpp"
#include "frontend/state/forms/program_state.hpp"

using namespace kestro::frontend;

namespace {

struct Node {
    QAccessibleInterface* interface;
    QString path;  // names from the window down, for the messages
};

// The roles of what a user operates or reads a value from.
const std::set<QAccessible::Role> kControls = {
    QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::EditableText, QAccessible::Slider, QAccessible::SpinBox, QAccessible::List,
    QAccessible::ProgressBar, QAccessible::PageTab, QAccessible::Graphic,
};
const std::set<QAccessible::Role> kButtons = {QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton};

QString nameOf(QAccessibleInterface* interface) { return interface->text(QAccessible::Name); }

// Every node under `root`; a combo box's popup list is the combo box's own
// business (its items are named by their texts) and is left out.
void collect(QAccessibleInterface* root, const QString& path, std::vector<Node>& nodes) {
    for (int index = 0; index < root->childCount(); ++index) {
        QAccessibleInterface* child = root->child(index);
        if (child == nullptr) continue;
        if (root->role() == QAccessible::ComboBox && child->role() == QAccessible::List) continue;
        const QString childPath = path + QStringLiteral(" / ") + nameOf(child) + QStringLiteral(" (") +
                                  (child->object() ? child->object()->objectName() : QString()) + QStringLiteral(")");
        nodes.push_back({child, childPath});
        collect(child, childPath, nodes);
    }
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        kestro::frontend::testing::testApplication();
        ASSERT_TRUE(work.isValid());
        state = std::make_unique<ProgramState>(dialogs, ProgramDirectory(QStringLiteral(KESTRO_BIN_DIR), work.path()));
        registerWindows(*state);
    }
    void TearDown() override { state.reset(); }

    // The window `name`, shown, and everything a screen reader finds in it.
    std::vector<Node> open(const char* name, QWidget** shown = nullptr) {
        QWidget* window = state->window(QLatin1String(name));
        EXPECT_NE(window, nullptr) << name;
        if (window == nullptr) return {};
        window->show();
        if (shown != nullptr) *shown = window;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        std::vector<Node> nodes{{root, nameOf(root)}};
        collect(root, nameOf(root), nodes);
        return nodes;
    }

    QTemporaryDir work;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    std::unique_ptr<ProgramState> state;
};

struct WindowCase {
    const char* form;
    QString title;
    QAccessible::Role role;
};

TEST_F(Accessibility, EveryWindowIsAFrameOrADialogWithOnlyNamedControls) {
    const std::vector<WindowCase> windows = {
        {"kriging_form", QStringLiteral("Kestro"), QAccessible::Window},
        {"FitVar", QStringLiteral("Variogram Model"), QAccessible::Window},
        {"View", QStringLiteral("Kestro Map"), QAccessible::Window},
        {"Draw", QStringLiteral("Boundary Definition"), QAccessible::Window},
        {"output_convert", QStringLiteral("Kestro Output File Conversion"), QAccessible::Window},
        {"gridder", QStringLiteral("Grid Generator"), QAccessible::Dialog},
        {"scan_file", QStringLiteral("Data file"), QAccessible::Dialog},
        {"minimax", QStringLiteral("Min Max"), QAccessible::Dialog},
        {"Reading", QStringLiteral("Reading File"), QAccessible::Dialog},
    };
    for (const WindowCase& w : windows) {
        const std::vector<Node> nodes = open(w.form);
        ASSERT_FALSE(nodes.empty()) << w.form;
        EXPECT_EQ(nodes.front().interface->role(), w.role) << w.form;
        EXPECT_TRUE(nameOf(nodes.front().interface).startsWith(w.title)) << w.form;
        std::map<QString, std::vector<QString>> buttonNames;
        for (const Node& node : nodes) {
            const QAccessible::Role role = node.interface->role();
            const QString name = nameOf(node.interface);
            if (kControls.count(role) != 0) {
                EXPECT_FALSE(name.trimmed().isEmpty()) << w.form << ": unnamed, role " << role << " at "
                                                       << node.path.toStdString();
            }
            if (kButtons.count(role) != 0 && !name.isEmpty()) buttonNames[name].push_back(node.path);
        }
        for (const auto& [name, paths] : buttonNames)
            EXPECT_EQ(paths.size(), 1u) << w.form << ": " << paths.size() << " buttons named " << name.toStdString();
    }
}

// Named by the label, whatever item is shown or typed; the line edit of an
// editable one too.
TEST_F(Accessibility, ComboBoxesAreNamedByTheirLabels) {
    struct Box {
        const char* form;
        const char* objectName;
        QString label;
    };
    const std::vector<Box> boxes = {
        {"kriging_form", "varmodel", QStringLiteral("Variogram model")},
        {"kriging_form", "Weighting", QStringLiteral("Weighting")},
        {"kriging_form", "Drive1", QStringLiteral("Drive")},
        {"FitVar", "varmodel", QStringLiteral("Variogram model")},
        {"FitVar", "Weighting", QStringLiteral("Weighting")},
    };
    for (const Box& b : boxes) {
        QWidget* window = nullptr;
        open(b.form, &window);
        ASSERT_NE(window, nullptr);
        auto* box = window->findChild<QComboBox*>(QLatin1String(b.objectName));
        ASSERT_NE(box, nullptr) << b.form << " " << b.objectName;
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(box);
        ASSERT_EQ(interface->role(), QAccessible::ComboBox);
        for (int item = 0; item < box->count(); ++item) {
            box->setCurrentIndex(item);
            EXPECT_EQ(nameOf(interface), b.label) << b.form << " " << b.objectName << " showing "
                                                  << box->currentText().toStdString();
            EXPECT_EQ(interface->text(QAccessible::Value), box->currentText()) << b.objectName;
            // Without a line edit the item shown is the box's own text.
            if (box->isEditable()) continue;
            QAccessibleTextInterface* text = interface->textInterface();
            ASSERT_NE(text, nullptr) << b.form << " " << b.objectName;
            EXPECT_EQ(text->text(0, text->characterCount()), box->currentText()) << b.objectName;
        }
        if (!box->isEditable()) continue;
        box->setEditText(QStringLiteral("typed over"));
        EXPECT_EQ(nameOf(interface), b.label) << b.objectName;
        EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("typed over"));
        ASSERT_EQ(interface->childCount(), 2);
        QAccessibleInterface* edit = interface->child(1);
        EXPECT_EQ(edit->object(), static_cast<QObject*>(box->lineEdit()));
        EXPECT_EQ(nameOf(edit), b.label) << b.form << " " << b.objectName;
    }
}

// The main window's options are managed by its rules, not by Qt's exclusive
// groups: a screen reader still meets them as option buttons, selected or not.
TEST_F(Accessibility, OptionsAreOptionButtons) {
    QWidget* window = nullptr;
    open("kriging_form", &window);
    ASSERT_NE(window, nullptr);
    const QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
    ASSERT_GE(options.size(), 12);
    for (QRadioButton* option : options) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(option);
        EXPECT_EQ(interface->role(), QAccessible::RadioButton) << option->objectName().toStdString();
        EXPECT_EQ(interface->state().checked, option->isChecked()) << option->objectName().toStdString();
    }
    auto* punctual = window->findChild<QRadioButton*>(QStringLiteral("punctual"));
    ASSERT_NE(punctual, nullptr);
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(punctual);
    ASSERT_NE(interface->actionInterface(), nullptr);
    interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(punctual->isChecked());
    EXPECT_TRUE(interface->state().checked);
    EXPECT_FALSE(window->findChild<QRadioButton*>(QStringLiteral("block"))->isChecked());
}

// Buttons alike in caption are told apart by what they act on.
TEST_F(Accessibility, ButtonsAlikeInCaptionHaveNamesOfTheirOwn) {
    struct Pair {
        const char* form;
        const char* first;
        const char* second;
        QString firstName, secondName;
    };
    const std::vector<Pair> pairs = {
        {"kriging_form", "Command1", "Command2", QStringLiteral("Browse data file"), QStringLiteral("Browse grid file")},
        {"output_convert", "Command1", "Command2", QStringLiteral("Convert to text file"),
         QStringLiteral("Convert to grid files")},
        {"gridder", "Command2", "Command1", QStringLiteral("Browse boundary file"), QStringLiteral("Browse grid file")},
    };
    for (const Pair& p : pairs) {
        QWidget* window = nullptr;
        open(p.form, &window);
        ASSERT_NE(window, nullptr);
        for (const auto& [objectName, name] : {std::pair{p.first, p.firstName}, std::pair{p.second, p.secondName}}) {
            auto* button = window->findChild<QWidget*>(QLatin1String(objectName));
            ASSERT_NE(button, nullptr) << p.form << " " << objectName;
            EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(button)), name) << p.form << " " << objectName;
        }
    }
}

}  // namespace
