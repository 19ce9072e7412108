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

ReplacingFile::ReplacingFile(const std::filesystem::path& name) : m_target(inspectOutputTarget(name)) {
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
        openTemporary();
    }
    m_status = m_file != nullptr ? Status::Open : Status::NotCreated;
}

void ReplacingFile::openTemporary() {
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
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::filesystem::path candidate = folder / (stem + std::to_string(attempt));
        // Held for the signal handler before the file exists, so there is no
        // moment at which a signal could leave it behind.
        auto cleanup = std::make_unique<TemporaryName>(candidate);
        // O_EXCL: never write through a file or link that is already there.
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            m_errorNumber = errno;
            return;
        }
        if (replacing) (void)::fchmod(descriptor, existing.st_mode & 07777);
        m_file = streamOver(descriptor);
        if (m_file == nullptr) {
            m_errorNumber = errno;
            std::error_code ignored;
            std::filesystem::remove(candidate, ignored);
            return;
        }
        m_temporary = std::move(candidate);
        m_cleanup = std::move(cleanup);
        return;
    }
    m_errorNumber = EEXIST;  // every name tried was taken
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::fail() {
    if (!m_failed) m_errorNumber = errno != 0 ? errno : EIO;
    m_failed = true;
}

void ReplacingFile::write(std::string_view text) {
    if (m_file == nullptr || m_failed) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) fail();
}

bool ReplacingFile::commit() {
    if (m_file == nullptr) return false;
    errno = 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed) fail();
    if (m_failed) {
        discard();
        return false;
    }
    if (m_temporary.empty()) return true;  // a device, written in place
    // Looked at again: something put at the name while the file was written
    // is not replaced either.
    const TargetKind now = inspectOutputTarget(m_target.path).kind;
    if (now != TargetKind::Absent && now != TargetKind::RegularFile) {
        discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(m_temporary, m_target.path, error);
    if (error) {
        m_errorNumber = error.value();
        m_failed = true;
        discard();
        return false;
    }
    m_temporary.clear();
    m_cleanup.reset();
    return true;
}

void ReplacingFile::discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
        m_temporary.clear();
    }
    m_cleanup.reset();
}

}  // namespace kestro::files
