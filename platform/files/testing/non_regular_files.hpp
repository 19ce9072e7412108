#pragma once
// Files other than regular ones, for tests, made in the test's own temporary
// folder (never under /dev): a named pipe, a character device node, and a
// symbolic link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestro::files::testing {

// A named pipe at `path` that has a reader for as long as the guard lives, so
// a program that wrongly opens it for writing fails a test instead of
// waiting for a reader forever.
class FifoWithReader {
public:
    explicit FifoWithReader(const std::filesystem::path& path) {
        if (::mkfifo(path.c_str(), 0644) == 0) m_reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~FifoWithReader() {
        if (m_reader >= 0) ::close(m_reader);
    }
    FifoWithReader(const FifoWithReader&) = delete;
    FifoWithReader& operator=(const FifoWithReader&) = delete;
    bool made() const { return m_reader >= 0; }

private:
    int m_reader = -1;
};

// The system's null (1, 3) and full (1, 7) devices, as nodes of our own.
enum class DeviceNode { Null, Full };

// False when the system does not let this process make device nodes.
inline bool makeDeviceNode(const std::filesystem::path& path, DeviceNode device) {
    const unsigned minor = device == DeviceNode::Null ? 3 : 7;
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

inline bool isFifo(const std::filesystem::path& path) {
    return std::filesystem::is_fifo(std::filesystem::symlink_status(path));
}
inline bool isCharacterDevice(const std::filesystem::path& path) {
    return std::filesystem::is_character_file(std::filesystem::symlink_status(path));
}
inline bool isSymlink(const std::filesystem::path& path) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

// A file's bytes, or empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace kestro::files::testing
