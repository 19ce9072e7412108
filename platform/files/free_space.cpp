/*
 * Answers how much room an output has and which file system it will use, and words sizes for
 * messages. Both queries resolve the name's links first and then ask about the containing folder,
 * so the file itself need not exist yet.
 */
#include "platform/files/free_space.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <array>
#include <cmath>

#include "platform/files/output_target.hpp"

namespace kestro::files {

namespace {

// The folder the file is written in, as a replacement is made there.
std::filesystem::path folderWrittenIn(const OutputTarget& target) {
    const std::filesystem::path folder = target.path.parent_path();
    // A bare file name has no parent path, and the system calls need a real one.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::optional<std::uintmax_t> freeSpaceFor(const std::filesystem::path& name) {
    const OutputTarget target = inspectOutputTarget(name);
    if (target.kind == TargetKind::CharacterDevice || target.kind == TargetKind::BlockDevice) return std::nullopt;
    const std::filesystem::path folder = folderWrittenIn(target);
    struct statvfs system {};
    if (::statvfs(folder.c_str(), &system) != 0) return std::nullopt;
    // Both factors are widened before multiplying, so the product is not computed in a narrower
    // type.
    return static_cast<std::uintmax_t>(system.f_bavail) * static_cast<std::uintmax_t>(system.f_frsize);
}

std::optional<dev_t> fileSystemFor(const std::filesystem::path& name) {
    struct stat status {};
    if (::stat(folderWrittenIn(inspectOutputTarget(name)).c_str(), &status) != 0) return std::nullopt;
    return status.st_dev;
}

std::string sizeText(double bytes) {
    struct Unit {
        double size;
        const char* name;
    };
    // Largest first, because the loop stops at the first unit that fits.
    constexpr std::array kUnits = {Unit{1e15, "PB"}, Unit{1e12, "TB"}, Unit{1e9, "GB"}, Unit{1e6, "MB"},
                                   Unit{1e3, "kB"}};
    // Whole numbers only, so the text is the same under every locale.
    for (const Unit& unit : kUnits) {
        if (bytes < unit.size) continue;
        const long long tenths = std::llround(bytes / unit.size * 10.0);
        // From ten units up the tenths are rounded away: 345,600,000 bytes gives 3456 tenths and
        // "346 MB", while 1,234,567,890 gives 12 and "1.2 GB".
        if (tenths >= 100) return std::to_string((tenths + 5) / 10) + " " + unit.name;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + unit.name;
    }
    return std::to_string(std::llround(bytes)) + " bytes";
}

}  // namespace kestro::files
