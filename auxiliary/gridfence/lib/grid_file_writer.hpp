#pragma once
// Writes the grid file beside its final name and renames it into place only
// when every record is written, so a failed run never leaves a partial file
// under the requested name.
#include <cstdio>
#include <filesystem>
#include <string>

namespace kestro::gridfence {

class GridFileWriter {
public:
    // Creates the temporary file in the target's folder; isOpen() tells
    // whether that worked.
    explicit GridFileWriter(std::filesystem::path target);
    ~GridFileWriter();  // removes the temporary file unless committed
    GridFileWriter(const GridFileWriter&) = delete;
    GridFileWriter& operator=(const GridFileWriter&) = delete;

    bool isOpen() const { return m_file != nullptr; }

    // One free-format record of two 64-bit reals.
    void writeNode(double x, double y);

    // Closes the file and renames it to the target (replacing a file of that
    // name); false when a write, the close or the rename failed.
    bool commit();

private:
    void discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

}  // namespace kestro::gridfence
