#pragma once
// The temporary files a program is writing, removed when it is ended by
// SIGINT, SIGTERM, SIGHUP or SIGXFSZ: a stopped run leaves no half-written
// file behind, whichever thread the signal lands on. The program then dies
// of the same signal, so whoever started it still sees how it ended.
// SIGKILL cannot be caught: a killed program leaves its temporary files.
#include <filesystem>

namespace kestro::files {

// Holds one temporary file's name in the list the signal handler empties,
// from construction (before the file is created) to release().
class TemporaryName {
public:
    // Also installs the handler, once, for each of the four signals whose
    // handling the program left at the default (an ignored SIGHUP stays ignored).
    explicit TemporaryName(const std::filesystem::path& path);
    ~TemporaryName() { release(); }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    // The file has been renamed into place or removed: a signal no longer
    // touches the name.
    void release();

    // False when the list was full or the name too long: the file is then
    // written all the same, only not removed on a signal.
    bool held() const { return m_slot >= 0; }

private:
    int m_slot = -1;
};

}  // namespace kestro::files
