// commitTogether: the files of one run put in place as a set.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/files/replacing_file.hpp"

namespace kestro::files {

namespace {

namespace fs = std::filesystem;

// Attempts at a free name to keep an earlier file aside under.
constexpr int kAsideNameAttempts = 100;

// The folders of the set, locked in one order (device, then inode) so that
// two programs locking the same folders never wait for each other in a
// circle. A folder that cannot be locked is used unlocked: the lock only
// keeps two sets apart, and nothing else depends on it.
class FolderLocks {
public:
    explicit FolderLocks(const std::vector<fs::path>& folders) {
        std::vector<std::pair<std::pair<dev_t, ino_t>, int>> opened;
        for (const fs::path& folder : folders) {
            const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat status {};
            if (descriptor < 0) continue;
            if (::fstat(descriptor, &status) != 0) {
                ::close(descriptor);
                continue;
            }
            opened.push_back({{status.st_dev, status.st_ino}, descriptor});
        }
        std::sort(opened.begin(), opened.end());
        for (std::size_t i = 0; i < opened.size(); ++i) {
            if (i > 0 && opened[i].first == opened[i - 1].first) {
                ::close(opened[i].second);
                continue;
            }
            while (::flock(opened[i].second, LOCK_EX) != 0 && errno == EINTR) {
            }
            m_descriptors.push_back(opened[i].second);
        }
    }
    ~FolderLocks() {
        for (const int descriptor : m_descriptors) ::close(descriptor);
    }
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

private:
    std::vector<int> m_descriptors;
};

// One file's way into place: the earlier file kept aside, the new one renamed in.
struct Step {
    fs::path temporary;
    fs::path target;
    fs::path aside;  // empty while no earlier file is kept aside
    bool asideIsLink = false;  // the earlier file also still at the name
    bool placed = false;
};

// Keeps the earlier file at `target` aside under a free name beside it: as a
// second link, so the name never stands empty, or, on a file system without
// links, renamed.
int keepAside(Step& step) {
    struct stat status {};
    if (::lstat(step.target.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
    const std::string stem =
        "." + step.target.filename().string() + ".aside" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kAsideNameAttempts; ++attempt) {
        const fs::path candidate = step.target.parent_path() / (stem + std::to_string(attempt));
        if (::link(step.target.c_str(), candidate.c_str()) == 0) {
            step.aside = candidate;
            step.asideIsLink = true;
            return 0;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
        if (::lstat(candidate.c_str(), &status) == 0) continue;
        if (::rename(step.target.c_str(), candidate.c_str()) != 0) return errno;
        step.aside = candidate;
        return 0;
    }
    return EEXIST;
}

// Puts the earlier file back and the new one at its temporary name again;
// what cannot be put back is a leftover.
void undo(const Step& step, std::vector<fs::path>& leftovers) {
    if (step.placed) (void)::rename(step.target.c_str(), step.temporary.c_str());
    if (step.aside.empty()) return;
    const bool back = step.asideIsLink && !step.placed ? ::unlink(step.aside.c_str()) == 0
                                                       : ::rename(step.aside.c_str(), step.target.c_str()) == 0;
    if (!back) leftovers.push_back(step.aside);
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

SetCommit commitTogether(std::span<ReplacingFile* const> files) {
    SetCommit outcome;
    for (ReplacingFile* file : files) {
        if (!file->finishWriting()) {
            outcome.failed = file;
            return outcome;
        }
    }
    std::vector<fs::path> folders;
    for (const ReplacingFile* file : files)
        if (!file->m_temporary.empty()) folders.push_back(file->m_target.path.parent_path());
    const FolderLocks locks(folders);
    const StopsHeldBack holding;
    std::vector<Step> steps;
    for (ReplacingFile* file : files) {
        if (file->m_temporary.empty()) continue;  // a device, written in place
        Step& step = steps.emplace_back();
        step.temporary = file->m_temporary;
        step.target = file->m_target.path;
        int error = keepAside(step);
        if (error == 0 && ::rename(step.temporary.c_str(), step.target.c_str()) != 0) error = errno;
        if (error != 0) {
            file->fail(error);
            outcome.failed = file;
            for (auto done = steps.rbegin(); done != steps.rend(); ++done) undo(*done, outcome.leftovers);
            return outcome;
        }
        step.placed = true;
    }
    // Still held back: a stop now must find neither a kept-aside file nor a
    // temporary name it would take for one still being written.
    for (const Step& step : steps)
        if (!step.aside.empty() && ::unlink(step.aside.c_str()) != 0) outcome.leftovers.push_back(step.aside);
    for (ReplacingFile* file : files) file->markInPlace();
    return outcome;
}

}  // namespace kestro::files
