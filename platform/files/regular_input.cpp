#include "platform/files/regular_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestro::files {

RegularInput::RegularInput(const std::filesystem::path& name) : m_target(inspectOutputTarget(name)) {
    if (m_target.kind == TargetKind::Absent) return;
    if (m_target.kind != TargetKind::RegularFile) {
        m_status = Status::Refused;
        return;
    }
    // Without waiting: should a named pipe have taken the file's place since
    // it was looked at, the open returns and the check below refuses it.
    const int descriptor = ::open(m_target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        m_errorNumber = errno;
        m_status = m_errorNumber == ENOENT ? Status::Absent : Status::NotOpened;
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_target.kind = kindOfMode(status.st_mode);
        m_status = Status::Refused;
        ::close(descriptor);
        return;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // The buffer owns the descriptor from here and closes it.
    m_buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor, std::ios::in);
    m_stream.rdbuf(m_buffer.get());
    m_status = Status::Opened;
}

std::string RegularInput::refusedText() const {
    if (m_target.kind == TargetKind::ForeignLink && m_target.linkIsAFolder)
        return "in a folder reached through " + m_target.path.string() + ", " +
               std::string(targetKindText(TargetKind::ForeignLink));
    return std::string(targetKindText(m_target.kind));
}

}  // namespace kestro::files
