#pragma once
// A folder whose path is longer than PATH_MAX, made inside a temporary
// folder, for tests of programs run there: a name of that length cannot be
// opened, so its files are written, read and listed through a descriptor of
// the folder itself.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/testing/temp_folder.hpp"

namespace kestro::files::testing {

class DeepFolder {
public:
    DeepFolder() {
        const std::string step(200, 'd');  // each name well within NAME_MAX
        std::string path = m_base.path().string();
        int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (folder >= 0 && path.size() <= PATH_MAX) {
            ::mkdirat(folder, step.c_str(), 0777);
            const int deeper = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = deeper;
            path += "/" + step;
        }
        m_folder = folder;
        m_path = path;
    }
    ~DeepFolder() {
        if (m_folder >= 0) ::close(m_folder);
        const int base = ::open(m_base.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (base < 0) return;
        removeBelow(base);
        ::close(base);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool made() const { return m_folder >= 0; }
    const std::filesystem::path& path() const { return m_path; }

    void write(const std::string& name, const std::string& text) const {
        const int file = ::openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0) return;
        (void)!::write(file, text.data(), text.size());
        ::close(file);
    }
    std::string read(const std::string& name) const {
        std::string text;
        const int file = ::openat(m_folder, name.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return text;
        char buffer[65536];
        for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        ::close(file);
        return text;
    }
    // Every regular file in the folder, with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const std::string& name : names()) {
            struct stat status {};
            if (::fstatat(m_folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
                found[name] = read(name);
        }
        return found;
    }
    // A temporary file of `name` ("." + name + ".part...") holds at least `bytes`.
    bool holdsTemporary(const std::string& name, std::uintmax_t bytes) const {
        const std::string prefix = "." + name + ".part";
        for (const std::string& found : names()) {
            struct stat status {};
            if (found.rfind(prefix, 0) == 0 && ::fstatat(m_folder, found.c_str(), &status, 0) == 0 &&
                static_cast<std::uintmax_t>(status.st_size) >= bytes)
                return true;
        }
        return false;
    }
    // The names that start with ".": a program's temporary files.
    std::vector<std::string> hiddenFiles() const {
        std::vector<std::string> hidden;
        for (const std::string& name : names())
            if (name[0] == '.') hidden.push_back(name);
        return hidden;
    }

private:
    // Empties `folder` through descriptors: no name is ever too long.
    static void removeBelow(int folder) {
        for (const std::string& name : namesIn(folder)) {
            if (::unlinkat(folder, name.c_str(), 0) == 0) continue;
            const int below = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0) continue;
            removeBelow(below);
            ::close(below);
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        }
    }

    static std::vector<std::string> namesIn(int folder) {
        std::vector<std::string> list;
        DIR* listing = ::fdopendir(::dup(folder));
        if (listing == nullptr) return list;
        ::rewinddir(listing);  // the duplicate shares the position of the listing before
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") list.push_back(name);
        }
        ::closedir(listing);
        return list;
    }
    std::vector<std::string> names() const { return namesIn(m_folder); }

    TempFolder m_base;
    int m_folder = -1;
    std::filesystem::path m_path;
};

}  // namespace kestro::files::testing
