#pragma once
// Hooks every window of the forms program into its state: each form's
// default instance and the procedures it offers the others.
namespace kestro::frontend {

class ProgramState;

void registerWindows(ProgramState& state);

}  // namespace kestro::frontend
