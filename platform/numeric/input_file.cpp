/*
 * Judges what a path names from its file status alone, without opening it. Both public functions
 * go through inspect and differ only in whether a character device may be read.
 */
#include "platform/numeric/input_file.hpp"

#include <cerrno>
#include <system_error>

namespace kestro::numeric {

namespace {

enum class Devices { Read, Refused };

InputFile inspect(const std::filesystem::path& name, Devices devices) {
    namespace fs = std::filesystem;
    // With an error code, status reports a failure here instead of throwing.
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (error) {
        // Only a loop of links is refused with a reason; other failures, such as a folder that may
        // not be searched, count as Absent.
        if (error.value() == ELOOP) return {InputKind::Refused, "a loop of symbolic links"};
        return {};
    }
    // Each `what` views a string literal, so it stays valid after the return.
    switch (status.type()) {
    case fs::file_type::regular: return {InputKind::Readable, {}};
    case fs::file_type::character:
        if (devices == Devices::Read) return {InputKind::Readable, {}};
        return {InputKind::Refused, "a character device"};
    case fs::file_type::directory: return {InputKind::Refused, "a folder"};
    case fs::file_type::fifo: return {InputKind::Refused, "a named pipe (FIFO)"};
    case fs::file_type::socket: return {InputKind::Refused, "a socket"};
    case fs::file_type::block: return {InputKind::Refused, "a block device"};
    case fs::file_type::not_found:
    case fs::file_type::none: return {};
    default: return {InputKind::Refused, "an unknown kind of file"};
    }
}

}  // namespace

InputFile inspectInputFile(const std::filesystem::path& name) { return inspect(name, Devices::Read); }

InputFile inspectRegularFile(const std::filesystem::path& name) { return inspect(name, Devices::Refused); }

}  // namespace kestro::numeric
