/*
 * Collects grid nodes in a temporary file and gives it the target's name in one rename at the end.
 * The calls go constructor, isOpen, writeNode for each node, then commit; a write error is only
 * remembered in m_failed and comes out as commit's result. A non-null m_file means an open stream
 * and a non-empty m_temporary a file still to be removed, and discard relies on both.
 */
#include "lib/grid_file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "numeric/free_format_writer.hpp"

namespace kestro::gridfence {

namespace {
// Attempts at a free temporary name before giving up.
constexpr int kTemporaryNameAttempts = 100;
}  // namespace

GridFileWriter::GridFileWriter(std::filesystem::path target) : m_target(std::move(target)) {
    if (m_target.empty() || !m_target.has_filename()) return;
    std::error_code error;
    // The error_code overload gives false for a target that does not exist yet, instead of
    // throwing.
    if (std::filesystem::is_directory(m_target, error)) return;
    const std::filesystem::path folder = m_target.parent_path();
    // For grid.dat in process 4711 the first candidate is .grid.dat.part4711-0, then -1 and so on.
    // It lies in the target's own folder because a rename cannot cross file systems.
    const std::string stem = "." + m_target.filename().string() + ".part" + std::to_string(::getpid());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::filesystem::path candidate = folder / (stem + "-" + std::to_string(attempt));
        // Mode 0666 less the umask: the grid file gets the usual permissions.
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            // O_EXCL refuses a name already in use, so another run's file is never overwritten;
            // any other error gives up at once.
            if (errno == EEXIST) continue;
            return;
        }
        m_file = ::fdopen(descriptor, "w");
        if (m_file == nullptr) {
            ::close(descriptor);
            std::error_code ignored;
            std::filesystem::remove(candidate, ignored);
            return;
        }
        m_temporary = std::move(candidate);
        return;
    }
}

GridFileWriter::~GridFileWriter() { discard(); }

void GridFileWriter::writeNode(double x, double y) {
    if (m_file == nullptr || m_failed) return;
    std::string line = numeric::FreeFormatLine().real64(x).real64(y).str();
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) m_failed = true;
}

bool GridFileWriter::commit() {
    if (m_file == nullptr) return false;
    const bool closed = std::fclose(m_file) == 0;
    // Cleared even when the close failed, since the stream may not be touched after fclose.
    m_file = nullptr;
    if (m_failed || !closed) {
        discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(m_temporary, m_target, error);
    if (error) {
        discard();
        return false;
    }
    // With the name forgotten, the destructor has nothing left to remove.
    m_temporary.clear();
    return true;
}

void GridFileWriter::discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

}  // namespace kestro::gridfence
