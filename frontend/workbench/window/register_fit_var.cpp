#include "window/register_fit_var.hpp"

#include <memory>

#include <QPrintDialog>
#include <QPrinter>

#include "app/program_state.hpp"
#include "window/fit_var.hpp"

namespace kestro::workbench {

void registerFitVar(frontend::ProgramState& state) {
    auto data = std::make_shared<WorkbenchData>();
    state.registerWindow(frontend::form_name::FitVar, [data](frontend::ProgramState& s) {
        auto* window = new FitVar(s, *data);
        window->choosePrinter = [window](QPrinter& printer) {
            QPrintDialog dialog(&printer, window);
            return dialog.exec() == QDialog::Accepted;
        };
        return window;
    });
}

}  // namespace kestro::workbench
