/*
 * Writes a list of lines under a temporary name beside the target and renames it into place once
 * complete, so a failed write leaves an earlier file as it was. The result is empty on success and
 * otherwise holds the message for the user.
 */
#include "text/line_file.hpp"

#include <fstream>
#include <system_error>

#include "text/print_line.hpp"

namespace kestro::frontend {

namespace {

// "variogen" becomes "variogen.writing" in the same folder, which keeps the rename within one file
// system.
std::filesystem::path siblingForWriting(const std::filesystem::path& path) {
    std::filesystem::path sibling = path;
    sibling += ".writing";
    return sibling;
}

std::string cannotWrite(const std::filesystem::path& path, const std::string& reason) {
    return "Cannot write the file " + path.string() + ": " + reason +
           ". Check that its folder exists and that you may write there.";
}

}  // namespace

std::optional<std::string> writeLineFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const std::filesystem::path partial = siblingForWriting(path);
    {
        // Binary mode keeps the line ends as given; text mode on Windows would expand each newline
        // again.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return cannotWrite(path, "it cannot be created");
        for (const std::string& line : lines) out << line << kLineEnd;
        // Buffered output may fail only when it reaches the disk, so it is flushed before the
        // stream is tested.
        out.flush();
        if (!out) {
            // Windows does not remove a file that is still open.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return cannotWrite(path, "writing failed");
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return cannotWrite(path, error.message());
    }
    return std::nullopt;
}

}  // namespace kestro::frontend
