#pragma once
// Why a file could not be opened, in the words of the system rather than a
// guess: "Too many open files", "Permission denied", "Read-only file system".
#include <string>

#include "platform/files/replacing_file.hpp"
#include "platform/files/replacing_stream.hpp"

namespace kestro::files {

// The system's text for an error number; "unknown error" for 0.
std::string systemErrorText(int errorNumber);

// Why a replacement did not open: what stands at the name ("it is a folder,
// not a file", "it is write-protected") or the system's reason.
std::string notOpenedReason(const ReplacingFile& file);
std::string notOpenedReason(const ReplacingStream& stream);

}  // namespace kestro::files
