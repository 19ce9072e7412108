/*
 * Writes the lines through a files::ReplacingFile and turns each failure it reports into a
 * message; no message means the commit went through.
 */
#include "frontend/common/text/line_file.hpp"

#include "frontend/common/text/print_line.hpp"
#include "platform/files/replacing_file.hpp"

namespace kestro::frontend {

namespace {

std::string cannotWrite(const std::filesystem::path& path, const std::string& reason) {
    return "Cannot write the file " + path.string() + ": " + reason +
           ". Check that its folder exists and that you may write there.";
}

}  // namespace

std::optional<std::string> writeLineFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    files::ReplacingFile file(path);
    // The two statuses with a known reason are asked before isOpen(), so that the general message
    // is left for other failures.
    if (file.status() == files::ReplacingFile::Status::Refused)
        return "Cannot write the file " + path.string() + ": the name is " +
               std::string(files::targetKindText(file.kind())) + ", not a file; remove it or choose another name.";
    if (file.status() == files::ReplacingFile::Status::WriteProtected)
        return cannotWrite(path, "it is write-protected");
    if (!file.isOpen()) return cannotWrite(path, "it cannot be created");
    for (const std::string& line : lines) {
        file.write(line);
        file.write(kLineEnd);
    }
    // The single writes are not checked above; commit() gives the one answer that decides between
    // success and a message.
    if (!file.commit()) return cannotWrite(path, "writing failed");
    return std::nullopt;
}

}  // namespace kestro::frontend
