/*
 * Keeps a reference to the program state, which must outlive the window because closing it calls
 * endProgram() on it.
 */
#include "main_window/kriging_form.hpp"

#include <QCloseEvent>

#include "app/program_state.hpp"

namespace kestro::frontend {

kriging_form::kriging_form(ProgramState& state) : m_state(state) {
    setObjectName(form_name::kriging_form);
    setWindowTitle(QStringLiteral("Kestro"));
}

void kriging_form::closeEvent(QCloseEvent* event) {
    event->accept();
    m_state.endProgram();
}

}  // namespace kestro::frontend
