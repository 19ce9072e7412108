#pragma once
// Files other than regular ones, for tests, made in the test's own temporary
// folder (never under /dev): a named pipe, a character device node, and a
// symbolic link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// A named pipe at `path` that cannot hold a test for ever: should a reader
// still have it open after `patience`, the guard opens it for writing and
// closes it again, so a reader waiting in open or read goes on and meets the
// end of the input; released() then tells the test that one waited. A reader
// that opens it later is let go the same way.
class FifoReleasedAfter {
public:
    explicit FifoReleasedAfter(const std::filesystem::path& path,
                               std::chrono::milliseconds patience = std::chrono::seconds(10))
        : m_path(path), m_made(::mkfifo(path.c_str(), 0644) == 0) {
        if (!m_made) return;
        m_watch = std::thread([this, deadline = std::chrono::steady_clock::now() + patience] {
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline) continue;
                // Without a reader this fails at once (ENXIO) rather than wait.
                const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer < 0) continue;
                ::close(writer);
                m_released = true;
            }
        });
    }
    ~FifoReleasedAfter() {
        m_stop = true;
        if (m_watch.joinable()) m_watch.join();
    }
    FifoReleasedAfter(const FifoReleasedAfter&) = delete;
    FifoReleasedAfter& operator=(const FifoReleasedAfter&) = delete;
    bool made() const { return m_made; }
    bool released() const { return m_released; }

private:
    std::filesystem::path m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_watch;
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
