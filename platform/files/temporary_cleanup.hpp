#pragma once
// What a stop from outside does to the files a program is writing: on a stop
// signal (stop_signals.hpp), whichever thread it lands on, or when the user
// closes the window during the run, every temporary file is removed, and a
// file kept on a stop (the engine's report) ends with one line saying how the
// run stopped and is put in place. The program then dies of the same signal,
// so whoever started it still sees how it ended, or exits with the code of a
// closed window. Each file is held by its folder's descriptor and its name
// in that folder, so the clean-up also works in a folder whose path is
// longer than PATH_MAX.
// SIGKILL cannot be caught: a killed program leaves its temporary files.
#include <filesystem>

namespace kestro::files {

// Holds one temporary file in the list a stop empties, from construction
// (before the file is created) to release().
class TemporaryName {
public:
    // `keptAs` empty: the file is removed on a stop. Otherwise the file is
    // put in place under that name (in the same folder) after its stop line.
    // Also installs the handler, once, for each stop signal whose handling
    // the program left at the default (an ignored SIGHUP stays ignored).
    explicit TemporaryName(const std::filesystem::path& path, const std::filesystem::path& keptAs = {});
    ~TemporaryName() { release(); }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    // The file now exists. Should a stop have begun meanwhile on another
    // thread, the file is removed here and the thread waits for the end.
    void created();

    // The file has been put in place or removed: a stop no longer touches it.
    void release();

    // False when the list was full or the folder could not be opened: the
    // file is then written all the same, only not cleaned up on a stop.
    bool held() const { return m_slot >= 0; }

private:
    int m_slot = -1;
};

// True once a stop has begun: writes to a kept file are dropped from then on,
// so that the line of the stop stays its last.
bool stopHasBegun();

// The user has agreed to stop the run by closing its window: the same
// clean-up as a signal's, the line kClosedWindowStop, then exit(exitCode).
[[noreturn]] void stopForClosedWindow(int exitCode);

// While one lives, a stop waits: files are being put in place (or back) as a
// set, and the program must not end half-way. A stop that came meanwhile is
// made when the last one goes (from its destructor, which then never returns).
class StopsHeldBack {
public:
    StopsHeldBack();
    ~StopsHeldBack();
    StopsHeldBack(const StopsHeldBack&) = delete;
    StopsHeldBack& operator=(const StopsHeldBack&) = delete;
};

}  // namespace kestro::files
