#pragma once
// Hooks the workbench window into the program: its default instance, made
// afresh at each opening, over the workbench data that live as long as the
// program.
namespace kestro::frontend {
class ProgramState;
}

namespace kestro::workbench {

void registerVariogramWorkbench(frontend::ProgramState& state);

}  // namespace kestro::workbench
