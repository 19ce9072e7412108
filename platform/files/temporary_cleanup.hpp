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
// A stop waits for what other threads are doing to the files at that moment
// (creating or removing one, a write to a kept file), so no file is created
// after the stop has passed it and the stop line is the kept file's last.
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
    // Should a stop be under way, the thread waits here for the end.
    explicit TemporaryName(const std::filesystem::path& path, const std::filesystem::path& keptAs = {});
    ~TemporaryName() { release(); }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    // The file now exists (or its creation failed): from here a stop takes
    // it. Should a stop have begun meanwhile, it has waited for this call and
    // cleans the file up; the thread waits here for the end.
    void created();

    // Around every write to a kept file: false once a stop has begun, and
    // then nothing may be written (the stop line stays the last); a stop
    // waits for a write between the two calls to end.
    bool beginWrite();
    void endWrite();

    // The thread is about to remove the file (or has put it in place): a
    // stop from now on waits for release() instead of cleaning it up. Should
    // a stop have taken the file already, the thread waits here for the end.
    void takeBack();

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

// A stop has begun on another thread (stopHasBegun()): this thread must
// not go on, and waits for the end.
[[noreturn]] void waitForTheStop();

// The user has agreed to stop the run by closing its window: the same
// clean-up as a signal's, the line kClosedWindowStop, then exit(exitCode).
[[noreturn]] void stopForClosedWindow(int exitCode);

// While one lives, a stop waits: files are being put in place (or back) as a
// set, and the program must not end half-way. A stop that came meanwhile is
// made when the last one goes (from its destructor, which then never returns):
// the set is then either wholly in place or wholly back.
// An abort of the program itself (abort(), std::terminate) cannot wait: on
// another thread it waits for the set as a stop does; on the thread that
// holds stops back, `undoOnAbort` (when given) is called first, in the signal
// handler, to put the earlier files back, and then the stop is made.
class StopsHeldBack {
public:
    explicit StopsHeldBack(void (*undoOnAbort)(void* context) = nullptr, void* context = nullptr);
    ~StopsHeldBack();
    StopsHeldBack(const StopsHeldBack&) = delete;
    StopsHeldBack& operator=(const StopsHeldBack&) = delete;

private:
    void (*m_outerUndo)(void*);
    void* m_outerContext;
};

}  // namespace kestro::files
