#pragma once
// Whether the system will start threads now: under a limit on processes
// (ulimit -u counts threads too) a window whose own threads cannot start
// waits for ever, so a program checks before it opens one.
namespace kestro::window {

// True when `count` threads could run at once beside the calling one: they
// are started together, held until all have started, and ended.
bool threadsCanStart(int count);

}  // namespace kestro::window
