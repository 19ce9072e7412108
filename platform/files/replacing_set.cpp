// commitTogether: the files of one run put in place as a set.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
#include <utility>

#include "platform/files/open_failure.hpp"
#include "platform/files/replacing_file.hpp"

namespace kestro::files {

namespace {

namespace fs = std::filesystem;

// Attempts at a free name to keep an earlier file aside under.
constexpr int kAsideNameAttempts = 100;
// Room for an attempt's number at the end of an aside name.
constexpr std::size_t kAttemptDigits = 8;

// How a folder of the set is opened for its lock: read, as flock needs an
// open file, and any user may take it who may list the folder.
int openForLock(const fs::path& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The folders of the set, locked in one order (device, then inode) so that
// two programs locking the same folders never wait for each other in a
// circle. A folder that cannot be locked is named with the reason.
class FolderLocks {
public:
    explicit FolderLocks(const std::vector<fs::path>& folders) {
        struct Opened {
            std::pair<dev_t, ino_t> identity;
            int descriptor;
            std::size_t index;  // into `folders`
            bool operator<(const Opened& other) const { return identity < other.identity; }
        };
        std::vector<Opened> opened;
        opened.reserve(folders.size());
        m_descriptors.reserve(folders.size());
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const int descriptor = openForLock(folders[i]);
            struct stat status {};
            if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
                if (m_error == 0) fail(i, errno);
                if (descriptor >= 0) ::close(descriptor);
                continue;
            }
            opened.push_back({{status.st_dev, status.st_ino}, descriptor, i});
        }
        std::sort(opened.begin(), opened.end());
        for (std::size_t i = 0; i < opened.size(); ++i) {
            if (i > 0 && opened[i].identity == opened[i - 1].identity) {
                ::close(opened[i].descriptor);
                continue;
            }
            int locked = 0;
            while ((locked = ::flock(opened[i].descriptor, LOCK_EX)) != 0 && errno == EINTR) {
            }
            if (locked != 0 && m_error == 0) fail(opened[i].index, errno);
            m_descriptors.push_back(opened[i].descriptor);
        }
    }
    ~FolderLocks() {
        for (const int descriptor : m_descriptors) ::close(descriptor);
    }
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // The system's error number for the first folder that could not be
    // locked, 0 when every one is.
    int error() const { return m_error; }
    std::size_t failedFolder() const { return m_failedFolder; }  // its index

private:
    void fail(std::size_t folder, int error) {
        m_error = error;
        m_failedFolder = folder;
    }

    std::vector<int> m_descriptors;
    int m_error = 0;
    std::size_t m_failedFolder = 0;
};

// How far one file has come on its way into place. An abort's undo reads it
// in the signal handler, so each step is marked before the call that makes
// it, and a step under way is judged by what the folder holds.
enum Phase : int {
    kUntouched,     // nothing done to the earlier file or the new one
    kKeepingAside,  // the earlier file's link or rename to `aside` under way
    kAsideKept,     // the earlier file (if any) kept aside
    kPlacing,       // the new file's rename to the name under way
    kPlaced,        // the new file at the name
};

// One file's way into place: the earlier file kept aside, the new one
// renamed in. Made whole before stops are held back, so that putting the set
// in place allocates nothing.
struct Step {
    ReplacingFile* file = nullptr;
    std::string temporary;
    std::string target;
    std::string aside;  // the stem, then each attempt's number (its room reserved)
    std::size_t stemLength = 0;
    bool earlier = false;      // an earlier file stands at `aside`
    bool asideIsLink = false;  // ...as a second link: it is also still at the name, unless placed over
    std::atomic<int> phase{kUntouched};
};

// The set on its way into place.
struct Placing {
    std::unique_ptr<Step[]> steps;
    std::size_t count = 0;
    std::atomic<bool> complete{false};  // every new file in place: from here on, forwards only
    std::vector<fs::path> folders;
};

void prepare(Placing& placing, std::span<ReplacingFile* const> files, const std::vector<fs::path>& temporaries,
             const std::vector<fs::path>& targets) {
    placing.steps = std::make_unique<Step[]>(files.size());
    const std::string pid = std::to_string(::getpid());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (temporaries[i].empty()) continue;  // a device, written in place
        Step& step = placing.steps[placing.count++];
        step.file = files[i];
        step.temporary = temporaries[i].string();
        step.target = targets[i].string();
        const std::string stem =
            (targets[i].parent_path() / ("." + targets[i].filename().string() + ".aside" + pid + "-")).string();
        step.aside.reserve(stem.size() + kAttemptDigits);
        step.aside = stem;
        step.stemLength = stem.size();
        placing.folders.push_back(targets[i].parent_path());
    }
}

// The step's aside name for `attempt`, written into its reserved room.
void nameAside(Step& step, int attempt) {
    char digits[kAttemptDigits];
    const auto written = std::to_chars(digits, digits + kAttemptDigits, attempt);
    step.aside.resize(step.stemLength);
    step.aside.append(digits, written.ptr);
}

bool exists(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {}, b {};
    return ::lstat(first.c_str(), &a) == 0 && ::lstat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Keeps the earlier file at the step's name aside under a free name beside
// it: as a second link, so the name never stands empty, or, where no hard
// link can be made (a file system without them answers EPERM, EMLINK,
// EOPNOTSUPP, ENOSYS, EACCES, ...), renamed.
int keepAside(Step& step) {
    struct stat status {};
    if (::lstat(step.target.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
    for (int attempt = 0; attempt < kAsideNameAttempts; ++attempt) {
        nameAside(step, attempt);
        step.asideIsLink = true;
        step.phase.store(kKeepingAside);
        if (::link(step.target.c_str(), step.aside.c_str()) == 0) {
            step.earlier = true;
            step.phase.store(kAsideKept);
            return 0;
        }
        const int linkError = errno;
        step.phase.store(kUntouched);
        if (linkError == EEXIST || exists(step.aside)) continue;
        step.asideIsLink = false;
        step.phase.store(kKeepingAside);
        if (::rename(step.target.c_str(), step.aside.c_str()) != 0) {
            const int renameError = errno;
            step.phase.store(kUntouched);
            return renameError;
        }
        step.earlier = true;
        step.phase.store(kAsideKept);
        return 0;
    }
    return EEXIST;
}

// What an undo could not do: the name it left (nothing when `leftovers` is
// null, in a signal handler).
void note(std::vector<fs::path>* leftovers, const std::string& name) {
    if (leftovers != nullptr) leftovers->push_back(name);
}

// Puts the earlier file back at the step's name, and the new one at its
// temporary name again. Safe in a signal handler when `leftovers` is null.
// The system's error number when the new file could not go back to its
// temporary name: it is then gone (the earlier file put back over it, or,
// where there was none, the name emptied again) and can never be put in
// place; 0 when it went back.
int undo(Step& step, std::vector<fs::path>* leftovers) {
    int phase = step.phase.load();
    if (phase == kKeepingAside) {
        // Only an abort finds a step here: whether the call was made tells
        // what the folder holds.
        if (step.asideIsLink) {
            if (sameFile(step.aside, step.target)) ::unlink(step.aside.c_str());
        } else if (!exists(step.target) && exists(step.aside)) {
            ::rename(step.aside.c_str(), step.target.c_str());
        }
        step.phase.store(kUntouched);
        return 0;
    }
    if (phase == kPlacing) phase = exists(step.temporary) ? kAsideKept : kPlaced;
    int notBack = 0;
    if (phase == kPlaced && ::rename(step.target.c_str(), step.temporary.c_str()) != 0) notBack = errno;
    if (step.earlier) {
        // A link still at the name goes; otherwise the earlier file is renamed
        // back, over a new one that could not move.
        const bool stillAtName = step.asideIsLink && phase != kPlaced;
        const bool back = stillAtName ? ::unlink(step.aside.c_str()) == 0
                                      : ::rename(step.aside.c_str(), step.target.c_str()) == 0;
        if (back) step.earlier = false;
        else note(leftovers, step.aside);
    } else if (notBack != 0 && ::unlink(step.target.c_str()) != 0) {
        note(leftovers, step.target);
    }
    step.phase.store(kUntouched);
    return notBack;
}

// An abort on the thread that puts the set in place: the earlier set back,
// or, once the new one is whole, the earlier files kept aside removed.
// Runs in the signal handler.
void undoOnAbort(void* context) {
    Placing& placing = *static_cast<Placing*>(context);
    if (placing.complete.load()) {
        for (std::size_t i = 0; i < placing.count; ++i)
            if (placing.steps[i].earlier) ::unlink(placing.steps[i].aside.c_str());
        return;
    }
    for (std::size_t i = placing.count; i-- > 0;) undo(placing.steps[i], nullptr);
}

}  // namespace

std::string leftoverText(const std::vector<fs::path>& names) {
    if (names.empty()) return {};
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i].string();
    }
    return names.size() == 1 ? "the temporary file " + list + " could not be removed"
                             : "the temporary files " + list + " could not be removed";
}

std::string lockFailureText(const SetCommit& commit) {
    if (commit.lockError == 0) return {};
    std::error_code error;
    fs::path folder = fs::absolute(commit.unlockedFolder.empty() ? "." : commit.unlockedFolder, error);
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
    return "the folder " + folder.string() + " cannot be locked (" + systemErrorText(commit.lockError) +
           "), so another run could put its files there at the same time; the earlier files stay";
}

int folderLockError(const fs::path& folder) {
    const int descriptor = openForLock(folder);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

SetCommit commitTogether(std::span<ReplacingFile* const> files) {
    SetCommit outcome;
    for (ReplacingFile* file : files) {
        if (!file->finishWriting()) {
            outcome.failed = file;
            return outcome;
        }
    }
    std::vector<fs::path> temporaries, targets;
    for (const ReplacingFile* file : files) {
        temporaries.push_back(file->m_temporary);
        targets.push_back(file->m_target.path);
    }
    Placing placing;
    prepare(placing, files, temporaries, targets);
    outcome.leftovers.reserve(2 * placing.count);
    const FolderLocks locks(placing.folders);
    // A lone file cannot be mixed with another run's: it goes in unlocked.
    if (locks.error() != 0 && placing.count > 1) {
        outcome.failed = placing.steps[0].file;
        outcome.lockError = locks.error();
        outcome.unlockedFolder = placing.folders[locks.failedFolder()];
        return outcome;
    }

    const StopsHeldBack holding(undoOnAbort, &placing);
    const auto undoAll = [&] {
        for (std::size_t i = placing.count; i-- > 0;) {
            Step& step = placing.steps[i];
            if (const int lost = undo(step, &outcome.leftovers); lost != 0) step.file->fail(lost);
        }
    };
    try {
        for (std::size_t i = 0; i < placing.count; ++i) {
            Step& step = placing.steps[i];
            int error = keepAside(step);
            if (error == 0) {
                step.phase.store(kPlacing);
                if (::rename(step.temporary.c_str(), step.target.c_str()) != 0) error = errno;
                step.phase.store(error == 0 ? kPlaced : kAsideKept);
            }
            if (error != 0) {
                step.file->fail(error);
                outcome.failed = step.file;
                undoAll();
                return outcome;
            }
        }
    } catch (...) {
        undoAll();
        throw;
    }
    placing.complete.store(true);
    // Still held back: a stop now must find neither a kept-aside file nor a
    // temporary name it would take for one still being written.
    for (std::size_t i = 0; i < placing.count; ++i) {
        Step& step = placing.steps[i];
        if (!step.earlier) continue;
        if (::unlink(step.aside.c_str()) == 0) step.earlier = false;
        else outcome.leftovers.push_back(step.aside);
    }
    for (ReplacingFile* file : files) file->markInPlace();
    return outcome;
}

}  // namespace kestro::files
