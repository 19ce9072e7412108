#pragma once
// Room left for a file the program is about to write.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestro::files {

// Bytes the user may still write on the file system that will hold `name`
// (links followed; the folder of the file, as a replacement is made there):
// statvfs's blocks available to unprivileged users times the fragment size.
// Nothing when the name is a device or the file system cannot be asked.
std::optional<std::uintmax_t> freeSpaceFor(const std::filesystem::path& name);

// The file system that will hold `name`: the device of its folder (links
// followed), so two files on one device share its free space. Nothing when
// the folder cannot be asked.
std::optional<dev_t> fileSystemFor(const std::filesystem::path& name);

// A size for a message: "1.2 GB", "350 MB", "12 kB", "800 bytes" (powers of 1000).
std::string sizeText(double bytes);

}  // namespace kestro::files
