// Kestro Interface: the forms program. It opens with the splash, which hands
// over to the main window; closing the main window ends the program.
#include <QApplication>

#include "frontend/common/services/accessible_combo_box.hpp"
#include "frontend/common/services/accessible_label.hpp"
#include "frontend/common/services/accessible_tab_bar.hpp"
#include "frontend/common/services/dialogs.hpp"
#include "frontend/common/services/program_directory.hpp"
#include "frontend/program/register_windows.hpp"
#include "frontend/program/screenshot_mode.hpp"
#include "frontend/state/forms/program_state.hpp"
#include "platform/files/standard_streams.hpp"

int main(int argc, char** argv) {
    kestro::files::openClosedStandardStreams();
    using namespace kestro::frontend;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestro"));
    QApplication::setApplicationName(QStringLiteral("KestroInterface"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestro Interface"));
    // The splash closes before the main window opens; only the main window ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    installAccessibleComboBoxes();
    installAccessibleTabBars();
    installAccessibleLabels();

    QtDialogs dialogs;
    ProgramState state(dialogs, ProgramDirectory::forThisProgram());
    registerWindows(state);
    startScreenshotMode(state);
    state.showWindow(form_name::splash);
    return QApplication::exec();
}
