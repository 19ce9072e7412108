#pragma once
// How a program the front end started ended, in the words of a message.
#include <string>

namespace kestro::frontend {

// "ended with exit code 3" when it exited; when a signal ended it, "was
// stopped by the signal SIGTERM" for a signal that stops a run from outside
// (a user, a shell or a limit sent it), else "crashed". `exitCodeOrSignal` is
// the signal's number when `signalled`.
std::string programEndText(bool signalled, int exitCodeOrSignal);

// Whether a signal that stops a run from outside ended it. Not an abort: the
// program cleans up after one as after a stop, but it is the program (its
// toolkit, or the C++ run time) giving up, a crash to the user.
bool stoppedFromOutside(bool signalled, int exitCodeOrSignal);

}  // namespace kestro::frontend
