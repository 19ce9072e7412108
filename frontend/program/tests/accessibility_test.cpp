// Every window as a screen reader meets it through Qt's accessibility
// interfaces: a frame or a dialog named by its title, every control named,
// every combo box by its label rather than by the item it shows (and its
// line edit found at its place on the screen), no two buttons of a window
// under one name, no name heard twice among siblings or from a parent and
// its child, every label heard with the text it shows, and the tab list
// named for itself with its tabs as page tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "frontend/common/services/described_picture.hpp"
#include "frontend/common/services/value_label.hpp"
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

// Names heard twice where a reader tells nodes apart by name: among the
// children of `node` (a label named like a sibling control is that
// control's caption, and labels alike in text are text, not names), and a
// child named like `node` itself (but a combo box's own line edit, and what
// a window shows under its title: the title is heard as the window's).
std::vector<QString> namesHeardTwice(QAccessibleInterface* node, const QString& path) {
    std::vector<QAccessibleInterface*> children;
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        if (child == nullptr || (node->role() == QAccessible::ComboBox && child->role() == QAccessible::List)) continue;
        children.push_back(child);
    }
    std::vector<QString> found;
    std::map<QString, std::vector<QAccessibleInterface*>> byName;
    for (QAccessibleInterface* child : children) {
        const QString name = nameOf(child).trimmed();
        if (name.isEmpty()) continue;
        byName[name].push_back(child);
        const bool ownName = node->role() != QAccessible::ComboBox && node->role() != QAccessible::Window &&
                             node->role() != QAccessible::Dialog;
        if (ownName && name == nameOf(node).trimmed())
            found.push_back(path + QStringLiteral(": a child named like its parent, \"") + name + QLatin1Char('"'));
    }
    for (const auto& [name, named] : byName) {
        // A picture is not captioned that way: a label beside it names the legend.
        const bool captionsAControl = std::any_of(named.begin(), named.end(), [](QAccessibleInterface* n) {
            return kControls.count(n->role()) != 0 && n->role() != QAccessible::Graphic;
        });
        std::vector<QAccessibleInterface*> heard;
        for (QAccessibleInterface* n : named)
            if (!(captionsAControl && n->role() == QAccessible::StaticText)) heard.push_back(n);
        const bool onlyLabels = std::all_of(heard.begin(), heard.end(), [](QAccessibleInterface* n) {
            return n->role() == QAccessible::StaticText;
        });
        if (heard.size() > 1 && !onlyLabels)
            found.push_back(path + QStringLiteral(": %1 siblings named \"%2\"").arg(heard.size()).arg(name));
    }
    return found;
}

// Labels whose shown text a reader does not hear: its name hides it.
std::vector<QString> labelsNotHeard(const std::vector<Node>& nodes) {
    std::vector<QString> found;
    for (const Node& node : nodes) {
        if (node.interface->role() != QAccessible::StaticText) continue;
        QAccessibleTextInterface* text = node.interface->textInterface();
        if (text == nullptr) {
            found.push_back(node.path + QStringLiteral(": a label without its text"));
            continue;
        }
        const QString shown = text->text(0, text->characterCount()).trimmed();
        if (!nameOf(node.interface).contains(shown))
            found.push_back(node.path + QStringLiteral(": shows \"") + shown + QStringLiteral("\""));
    }
    return found;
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

const std::vector<WindowCase> kWindows = {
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

TEST_F(Accessibility, EveryWindowIsAFrameOrADialogWithOnlyNamedControls) {
    for (const WindowCase& w : kWindows) {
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

// Among siblings, and from a parent to its child, every name is heard once;
// a panel that shows a caption is named by it.
TEST_F(Accessibility, NoNameIsHeardTwiceAndCaptionedPanelsAreNamedByTheirCaption) {
    for (const WindowCase& w : kWindows) {
        const char* form = w.form;
        QWidget* window = nullptr;
        const std::vector<Node> nodes = open(form, &window);
        ASSERT_NE(window, nullptr) << form;
        for (const Node& node : nodes)
            for (const QString& twice : namesHeardTwice(node.interface, node.path))
                ADD_FAILURE() << form << ": " << twice.toStdString();
        for (QGroupBox* panel : window->findChildren<QGroupBox*>()) {
            if (panel->title().isEmpty()) continue;
            EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(panel)).toStdString(), panel->title().toStdString())
                << form << " " << panel->objectName().toStdString();
        }
    }
}

// Every label is heard with what it shows, in every window as it opens.
TEST_F(Accessibility, EveryLabelIsHeardWithTheTextItShows) {
    for (const WindowCase& w : kWindows) {
        const std::vector<Node> nodes = open(w.form);
        ASSERT_FALSE(nodes.empty()) << w.form;
        const std::size_t labels = std::count_if(nodes.begin(), nodes.end(), [](const Node& node) {
            return node.interface->role() == QAccessible::StaticText;
        });
        EXPECT_GT(labels, 0u) << w.form;
        for (const QString& unheard : labelsNotHeard(nodes)) ADD_FAILURE() << w.form << ": " << unheard.toStdString();
    }
}

// The check on the faults it is there to find, and a label's text as a reader
// reads it: a value label heard as its caption and value, a label named to
// hide its text, a caption's mnemonic, rich text, and a picture that stays an
// image.
TEST_F(Accessibility, TheCheckFindsLabelsWhoseTextIsNotHeard) {
    QWidget window;
    auto* hidden = new QLabel(QStringLiteral("Solution converged"), &window);
    hidden->setAccessibleName(QStringLiteral("Status"));
    auto* value = new ValueLabel(QStringLiteral("Most pairs"), &window);
    value->setText(QStringLiteral("7892"));
    auto* caption = new QLabel(QStringLiteral("&Data File"), &window);
    caption->setBuddy(new QLineEdit(&window));
    new QLabel(QStringLiteral("<b>Bold</b> words"), &window);
    auto* picture = new QLabel(&window);
    QPixmap pixels(4, 4);
    pixels.fill(Qt::red);
    picture->setPixmap(pixels);
    std::vector<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(&window), QStringLiteral("window"), nodes);
    std::vector<std::string> found;
    for (const QString& unheard : labelsNotHeard(nodes)) found.push_back(unheard.toStdString());
    EXPECT_EQ(found, std::vector<std::string>{"window / Status (): shows \"Solution converged\""});

    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(value);
    EXPECT_EQ(nameOf(heard), QStringLiteral("Most pairs: 7892"));
    value->setText(QStringLiteral("386"));
    EXPECT_EQ(nameOf(heard), QStringLiteral("Most pairs: 386"));
    value->setCaption(QStringLiteral("Fewest pairs"));
    EXPECT_EQ(nameOf(heard), QStringLiteral("Fewest pairs: 386"));
    value->clear();
    EXPECT_EQ(nameOf(heard), QStringLiteral("Fewest pairs"));
    QAccessibleInterface* captionHeard = QAccessible::queryAccessibleInterface(caption);
    EXPECT_EQ(nameOf(captionHeard), QStringLiteral("Data File"));
    EXPECT_EQ(captionHeard->textInterface()->text(0, -1), QStringLiteral("Data File"));
    const auto labelled = captionHeard->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), static_cast<QObject*>(caption->buddy()));
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(picture);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    EXPECT_EQ(image->textInterface(), nullptr);
}

// The check itself, on the faults it is there to find.
TEST_F(Accessibility, TheCheckFindsNamesHeardTwice) {
    QWidget window;
    // An image with a label of its name beside it.
    (new DescribedPicture(&window))->setAccessibleName(QStringLiteral("Predicted"));
    new QLabel(QStringLiteral("Predicted"), &window);
    // Named by Qt like the panel it lies in.
    new QGroupBox(QStringLiteral("End of field"), new QGroupBox(QStringLiteral("Text File"), &window));
    // Not heard twice: two labels alike in text, and a label captioning its box.
    new QLabel(QStringLiteral("0"), &window);
    new QLabel(QStringLiteral("0"), &window);
    new QLabel(QStringLiteral("Data min"), &window);
    (new QLineEdit(&window))->setAccessibleName(QStringLiteral("Data min"));
    std::vector<Node> nodes;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    collect(root, QStringLiteral("window"), nodes);
    nodes.push_back({root, QStringLiteral("window")});
    std::vector<std::string> found;
    for (const Node& node : nodes)
        for (const QString& twice : namesHeardTwice(node.interface, node.path)) found.push_back(twice.toStdString());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"window / Text File (): a child named like its parent, \"Text File\"",
                                               "window: 2 siblings named \"Predicted\""}));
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

// A reader's pointer review asks for the child at a point on the screen:
// the line edit where it lies there, nothing elsewhere, also with the window
// away from the screen's corner, where its own coordinates point elsewhere.
TEST_F(Accessibility, AComboBoxFindsItsLineEditAtItsPlaceOnTheScreen) {
    QWidget* window = nullptr;
    open("kriging_form", &window);
    ASSERT_NE(window, nullptr);
    window->move(240, 160);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("KrigTab"));
    auto* box = window->findChild<QComboBox*>(QStringLiteral("varmodel"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(box, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->widget(tab)->isAncestorOf(box)) tabs->setCurrentIndex(tab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isEditable());
    QLineEdit* edit = box->lineEdit();
    const QPoint inEdit = edit->rect().center();
    const QPoint onScreen = edit->mapToGlobal(inEdit);
    ASSERT_GT((onScreen - inEdit).manhattanLength(), 200);
    const QRect editOnScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    const QPoint arrow = box->mapToGlobal(QPoint(box->width() - 2, box->height() / 2));
    ASSERT_FALSE(editOnScreen.contains(arrow));

    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(box);
    QAccessibleInterface* editInterface = interface->child(1);
    ASSERT_NE(editInterface, nullptr);
    EXPECT_EQ(interface->childAt(onScreen.x(), onScreen.y()), editInterface);
    EXPECT_EQ(interface->childAt(editOnScreen.left(), editOnScreen.bottom()), editInterface);
    EXPECT_EQ(interface->childAt(inEdit.x(), inEdit.y()), nullptr);
    EXPECT_EQ(interface->childAt(arrow.x(), arrow.y()), nullptr);
    EXPECT_EQ(interface->childAt(editOnScreen.right() + 1 + box->width(), onScreen.y()), nullptr);

    // A box without a line edit has no child to find.
    auto* drive = window->findChild<QComboBox*>(QStringLiteral("Drive1"));
    ASSERT_NE(drive, nullptr);
    ASSERT_FALSE(drive->isEditable());
    const QPoint middle = drive->mapToGlobal(drive->rect().center());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drive)->childAt(middle.x(), middle.y()), nullptr);
}

// The main window's tab list is named for itself, not like the tab shown;
// its tabs are page tabs named by their captions, pressed to show their
// pages, and found at their places on the screen.
TEST_F(Accessibility, TheTabListIsNamedForItselfWithItsTabsAsPageTabs) {
    QWidget* window = nullptr;
    open("kriging_form", &window);
    ASSERT_NE(window, nullptr);
    window->move(240, 160);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("KrigTab"));
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(nameOf(list), QStringLiteral("Settings tabs"));
    ASSERT_GE(list->childCount(), 3);
    const QStringList captions = {QStringLiteral("Files"), QStringLiteral("Kriging"), QStringLiteral("Variogram")};
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* tab = list->child(index);
        ASSERT_NE(tab, nullptr) << index;
        EXPECT_EQ(tab->role(), QAccessible::PageTab) << index;
        EXPECT_EQ(nameOf(tab), captions[index]);
        EXPECT_EQ(tab->state().selected, index == 0) << index;
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(list->indexOfChild(tab), index);
        EXPECT_EQ(list->child(index), tab);  // one interface per tab
        const QRect onScreen(bar->mapToGlobal(bar->tabRect(index).topLeft()), bar->tabRect(index).size());
        EXPECT_EQ(tab->rect(), onScreen) << index;
        EXPECT_EQ(list->childAt(onScreen.center().x(), onScreen.center().y()), tab) << index;
    }
    QAccessibleInterface* variogram = list->child(2);
    ASSERT_NE(variogram->actionInterface(), nullptr);
    variogram->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(variogram->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_EQ(nameOf(list), QStringLiteral("Settings tabs"));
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
