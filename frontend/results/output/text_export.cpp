/*
 * Turns the records of a kriged output file into delimited text, one line each. convertKrigedFile
 * reads the records one by one, lets exportLine format or drop each, and collects the lines in
 * memory. Only after the whole input has been read without failure are they handed to
 * writeLineFile, so a bad record never leads to a partial conversion.
 */
#include "frontend/results/output/text_export.hpp"

#include <vector>

#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/number_text.hpp"
#include "platform/files/file_identity.hpp"

namespace kestro::frontend {

namespace {

// Serves the header only; exportLine places its own separators, since they depend on how the
// numbers are written.
const char* separatorOf(FieldEnd end) {
    switch (end) {
    case FieldEnd::Comma:
        return ",";
    case FieldEnd::Tab:
        return "\t";
    case FieldEnd::Space:
        break;
    }
    return " ";
}

}  // namespace

std::string exportHeader(const TextExportOptions& options) {
    const std::string separator = separatorOf(options.fieldEnd);
    std::string line = options.rowNumber ? "No" + separator : std::string();
    return line + "X" + separator + "Y" + separator + "Predicted" + separator + "SD";
}

std::optional<std::string> exportLine(const KrigedRecord& record, const TextExportOptions& options) {
    // An empty result tells the caller to skip the record, which differs from writing an empty
    // line.
    if (!record.hasPrediction() && !options.missingValues) return std::nullopt;
    std::vector<double> fields;
    // The point number joins the others as a double, which holds a whole number such as 1234567890
    // exactly.
    if (options.rowNumber) fields.push_back(record.point);
    for (double value : {record.x, record.y, record.prediction, record.standardError}) fields.push_back(value);
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        switch (options.fieldEnd) {
        case FieldEnd::Comma:
            if (i > 0) line += ',';
            line += bareNumberText(fields[i]);
            break;
        case FieldEnd::Tab:
            if (i > 0) line += '\t';
            line += numberText(fields[i]);
            break;
        // No separator is added, because numberText already brings a sign place and a trailing
        // blank that keep neighbours apart.
        case FieldEnd::Space:
            line += numberText(fields[i]);
            break;
        }
    }
    return line;
}

std::optional<std::string> convertKrigedFile(const std::filesystem::path& input, const std::filesystem::path& output,
                                             const TextExportOptions& options) {
    // Checked before anything is read, since the final write would otherwise replace the input
    // with its own conversion.
    if (files::sameFile(input, output))
        return "The converted file " + output.string() +
               " is the kriged output file itself; give the converted file another name.";
    KrigedOutputReader reader(input);
    std::vector<std::string> lines;
    if (options.header) lines.push_back(exportHeader(options));
    while (const std::optional<KrigedRecord> record = reader.next())
        if (std::optional<std::string> line = exportLine(*record, options)) lines.push_back(std::move(*line));
    // The loop stops at a failure just as it does at the end of the file, so this check has to
    // come before the write; without it the records read so far would pass for a complete
    // conversion.
    if (reader.failure())
        return reader.failure()->describe() + " Nothing was converted; check the output directory and the kriged "
                                              "output file.";
    return writeLineFile(output, lines);
}

}  // namespace kestro::frontend
