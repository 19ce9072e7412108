#pragma once
// Drawing a kriged output file's maps into the viewer: the ranges, the
// colour scales and tables, and the painting; and what the drawings keep
// from one to the next for the life of the program.
#include <cstdint>
#include <filesystem>
#include <string>

#include <QString>

#include "frontend/common/drawing/colour_table.hpp"
#include "frontend/results/output/drawing_limits.hpp"

namespace kestro::frontend {

class ProgramState;
class ReadingProgress;
class ResultMapViewer;
class MapRangeDialog;

class ResultMaps {
public:
    explicit ResultMaps(ProgramState& state);

    // With `rescale` false, draws the kriged output file `file` in
    // `directory`; with it true, draws the file drawn last with the limits
    // typed into the colour-range dialog (nothing when they are the limits
    // painted last). Failures are shown in a message box.
    void drawResultMaps(const QString& directory, const QString& file, bool rescale);
    // "View Output": the kriged output file at `path` drawn when the viewer
    // shows maps drawn before a run wrote that file.
    void showRunOutput(const QString& path);

    const DrawingLimits& lastPainted() const { return m_lastPainted; }

private:
    bool drawFromFile(ResultMapViewer& view, MapRangeDialog& dialog, ReadingProgress& reading, const QString& directory,
                      const QString& file);
    bool drawWithTypedLimits(ResultMapViewer& view, MapRangeDialog& dialog, ReadingProgress& reading);
    bool paint(ResultMapViewer& view, ReadingProgress& reading, const DrawingLimits& limits);

    ProgramState& m_state;
    // The file of the last drawing from a file, its folder made absolute.
    std::filesystem::path m_directory;
    std::string m_file;
    bool m_haveFile = false;
    std::int64_t m_pointCount = 0;
    // When the last painting began to read the file: a file written later is
    // newer than the maps.
    std::filesystem::file_time_type m_drawnAt{};
    DrawingLimits m_lastPainted;
    // Rebuilt from the blue-red switch at the start of every drawing.
    ColourTable m_painting = ColourTable::computed();
};

// Hooks the viewer into the program: the windows "View", "minimax" and
// "Reading", and the procedure drawResultMaps.
void registerMapViewer(ProgramState& state);

}  // namespace kestro::frontend
