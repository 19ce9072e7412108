#pragma once
// The toolkit scales a picture on its worker threads and waits for them; a
// worker it cannot start (a limit on processes or memory, the program's own
// threads having taken the rest) leaves it waiting for ever. The windows'
// pictures are small, so one worker does, started while the program starts
// and kept for the whole run.
namespace kestro::window {

// Call once the application object exists.
void keepOneToolkitWorker();

}  // namespace kestro::window
