#pragma once
// The delimited text export of a kriged output file: an optional header
// line, then one line per record (the point number optional, missing
// predictions optional), numbers in the forms program's number text.
#include <filesystem>
#include <optional>
#include <string>

#include "frontend/results/output/kriged_output.hpp"

namespace kestro::frontend {

enum class FieldEnd { Comma, Tab, Space };

struct TextExportOptions {
    FieldEnd fieldEnd = FieldEnd::Comma;
    bool header = true;
    bool rowNumber = false;
    bool missingValues = true;
};

// "X,Y,Predicted,SD" and its kin: the words joined by ",", a tab or a blank,
// "No" first with the row number.
std::string exportHeader(const TextExportOptions& options);

// A record's line, or nothing for a missing prediction left out. Comma: bare
// number texts parted by commas ("1,2.5,-.5"); Space: each number with its
// sign place and a blank after it, nothing between (" 1  2.5 -.5 "); Tab:
// the same numbers parted by one tab.
std::optional<std::string> exportLine(const KrigedRecord& record, const TextExportOptions& options);

// Converts `input` into `output` (CR LF line ends), written whole through a
// file beside it and renamed at the end, so a failure leaves an earlier
// converted file as it was. Refuses to write onto the input itself.
// Returns the message naming the file at fault, or nothing when done.
std::optional<std::string> convertKrigedFile(const std::filesystem::path& input, const std::filesystem::path& output,
                                             const TextExportOptions& options);

}  // namespace kestro::frontend
