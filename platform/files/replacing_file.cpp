#include "platform/files/replacing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace kestro::files {

namespace {

// Attempts at a free temporary name before giving up.
constexpr int kTemporaryNameAttempts = 100;

// errno tells why when nothing comes back.
std::FILE* streamOver(int descriptor) {
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& name, OnStop onStop)
    : m_target(inspectOutputTarget(name)) {
    if (!isWritableTarget(m_target.kind)) {
        m_status = Status::Refused;
        return;
    }
    if (m_target.kind != TargetKind::Absent && isWriteProtected(m_target.path)) {
        m_status = Status::WriteProtected;
        return;
    }
    if (m_target.kind == TargetKind::CharacterDevice) {
        // A device is never renamed over: it is written as it stands.
        m_file = streamOver(::open(m_target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (m_file == nullptr) m_errorNumber = errno;
    } else {
        openTemporary(onStop);
    }
    m_status = m_file != nullptr ? Status::Open : Status::NotCreated;
}

void ReplacingFile::openTemporary(OnStop onStop) {
    if (!m_target.path.has_filename()) {
        m_errorNumber = ENOENT;  // as the system says of an empty name
        return;
    }
    const std::filesystem::path folder = m_target.path.parent_path();
    const std::string stem =
        "." + m_target.path.filename().string() + ".part" + std::to_string(::getpid()) + "-";
    // The replacement keeps the permissions of the file it replaces; a new
    // file gets the usual ones (0666 less the umask).
    struct stat existing {};
    const bool replacing =
        m_target.kind == TargetKind::RegularFile && ::stat(m_target.path.c_str(), &existing) == 0;
    const bool kept = onStop == OnStop::PutInPlace;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::filesystem::path candidate = folder / (stem + std::to_string(attempt));
        // Held for a stop before the file exists, so there is no moment at
        // which a stop could leave it behind.
        auto cleanup = std::make_unique<TemporaryName>(candidate, kept ? m_target.path : std::filesystem::path());
        // O_EXCL: never write through a file or link that is already there.
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            m_errorNumber = errno;
            return;
        }
        cleanup->created();
        if (replacing) (void)::fchmod(descriptor, existing.st_mode & 07777);
        m_file = streamOver(descriptor);
        if (m_file == nullptr) {
            m_errorNumber = errno;
            std::error_code ignored;
            std::filesystem::remove(candidate, ignored);
            return;
        }
        // Each line reaches the file when it is written: a stop finds them all.
        if (kept) std::setvbuf(m_file, nullptr, _IOLBF, BUFSIZ);
        m_keptOnStop = kept;
        m_temporary = std::move(candidate);
        m_cleanup = std::move(cleanup);
        return;
    }
    m_errorNumber = EEXIST;  // every name tried was taken
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::fail(int errorNumber) {
    if (!m_failed) m_errorNumber = errorNumber != 0 ? errorNumber : EIO;
    m_failed = true;
}

void ReplacingFile::write(std::string_view text) {
    if (m_file == nullptr || m_failed) return;
    // After a stop's line, nothing more: it stays the last.
    if (m_keptOnStop && !m_cleanup->beginWrite()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) fail(errno);
    if (m_keptOnStop) m_cleanup->endWrite();
}

bool ReplacingFile::finishWriting() {
    if (m_file == nullptr) return false;
    // A stop that has begun puts the file in place itself.
    if (m_keptOnStop && !m_cleanup->beginWrite()) waitForTheStop();
    errno = 0;
    if (std::fflush(m_file) != 0) fail(errno);
    if (m_keptOnStop) m_cleanup->endWrite();
    if (m_failed) return false;
    if (m_temporary.empty()) return true;  // a device, written in place
    // Looked at again: something put at the name while the file was written
    // is not replaced either.
    const TargetKind now = inspectOutputTarget(m_target.path).kind;
    if (now != TargetKind::Absent && now != TargetKind::RegularFile) {
        fail(EEXIST);
        return false;
    }
    return true;
}

void ReplacingFile::markInPlace() {
    if (m_cleanup) m_cleanup->takeBack();
    // Every byte was flushed before the rename; closing adds none.
    std::fclose(m_file);
    m_file = nullptr;
    m_temporary.clear();
    m_cleanup.reset();
}

bool ReplacingFile::commit() {
    ReplacingFile* const self[] = {this};
    if (commitTogether(self).committed()) return true;
    discard();
    return false;
}

void ReplacingFile::discard() {
    // From here a stop leaves the file to this thread (or, should it have
    // taken it already, the thread waits for the end).
    if (m_cleanup) m_cleanup->takeBack();
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        std::error_code error;
        std::filesystem::remove(m_temporary, error);
        if (error) m_leftover = m_temporary;
        m_temporary.clear();
    }
    m_cleanup.reset();
}

}  // namespace kestro::files
