/*
 * Builds, as strings, the kriged output's header and records, the parameter file's header and
 * rows, the text of the summary file, and the report's model section; writing them out is left to
 * the caller. One function sorts the model codes into three groups, so the header, the rows and
 * the report all pick their parameters the same way. The blank-padded model name is printed in the
 * report and also serves as the key that finds the model's block in the optional description file,
 * the one file read here.
 */
#include "engine/core/output/output_records.hpp"

#include <array>
#include <istream>
#include <vector>

#include "platform/files/regular_input.hpp"
#include "platform/numeric/bounded_line.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

using numeric::FormatValue;
using numeric::formatRecord;

namespace {

// Names are compared as well as printed at this length, so a key in the description file counts by
// its first 20 characters.
constexpr std::size_t kModelNameLength = 20;
constexpr std::size_t kOutputNameLength = 100;
constexpr std::size_t kDescriptionLineLength = 60;

enum class ModelGroup { ThreeParameters, Shape, TwoStructures };

// Codes 5 to 7 add ALFA to C0, C1 and A1; 8 and 9 add C2 and A2 instead. Every other code, even
// one outside 1-9, falls into the three-parameter group.
ModelGroup groupOf(std::int32_t MODTYP) {
    if (MODTYP >= 5 && MODTYP <= 7) return ModelGroup::Shape;
    if (MODTYP == 8 || MODTYP == 9) return ModelGroup::TwoStructures;
    return ModelGroup::ThreeParameters;
}

// The result has exactly `length` characters: longer text is cut, shorter text is filled with
// blanks. padded("GAUSSIAN", 20) is 8 letters and 12 blanks, so two padded strings can be compared
// directly.
std::string padded(std::string_view text, std::size_t length) {
    std::string result(text.substr(0, length));
    result.resize(length, ' ');
    return result;
}

// The lines of "model.kpx" that belong to `name`'s block, as report lines.
// Each key is the first free-format value from the next line that holds one,
// so lines without a value (empty or blank) are passed over, also inside the
// block; a block line is then copied from the line the key came from.
std::string modelDescription(std::istream& in, const std::string& name) {
    std::vector<std::string> lines;
    // A description is lines of text; what is not (no line end for a
    // megabyte, a failed read) ends it there, as the key reader below does.
    for (std::string line; numeric::readBoundedLine(in, line).result == numeric::LineRead::Line;) {
        // A file with CRLF line ends leaves the '\r' in the line, and it would be copied into the
        // report as one of the 60 characters.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // The same open file read again: the one that was checked.
    in.clear();
    // The first pass can leave the stream in a failed state, in which seekg does not move; hence
    // the clear before it.
    in.seekg(0);
    numeric::FreeFormatReader reader(in);
    std::string text;
    bool open = false;
    std::string key;  // a line that starts with a slash leaves the last key as it was
    while (reader.readText(key) == numeric::ReadStatus::Ok) {
        const std::string padded20 = padded(key, kModelNameLength);
        // `name` must already be padded to 20 characters, as modelName returns it, or no key can
        // match. A second line with the name prints the heading again. An open block is closed by
        // a line whose first value is #; another model's name inside it is copied as text.
        if (padded20 == name) {
            text += numeric::FreeFormatLine().text("        Function : ").str() + "\n";
            open = true;
        } else if (padded20 == padded("#", kModelNameLength)) {
            open = false;
        } else if (open) {
            const auto index = static_cast<std::size_t>(reader.lineNumber() - 1);
            if (index >= lines.size()) break;
            const std::string shown = padded(lines[index], kDescriptionLineLength);
            text += numeric::FreeFormatLine().text("          " + shown).str() + "\n";
        }
    }
    return text;
}

}  // namespace

std::string fieldRangeText(const numeric::FixedField& field) {
    return field.descriptor() + ": from " + field.smallestText() + " to " + field.largestText();
}

// Labels are right-justified and end in columns 7, 19, 41, 63 and 85, each above its field in
// krigedOutputRecord, whose fields end in columns 10, 29, 48, 67 and 86. A change of width in one
// format needs the other checked.
std::string krigedOutputHeader() {
    return formatRecord("(A7,4(A12,10X))", {std::string("No"), std::string("X"), std::string("Y"),
                                            std::string("Predicted"), std::string("SE_Pred")});
}

std::string krigedOutputRecord(std::int64_t point, double x, double y, float prediction,
                               float standardError) {
    // Built on the first call and reused for each point. The descriptors make it
    // (I10,1X,2(F18.3,1X),2(F18.5,1X)), so the record follows the same field constants that
    // fieldRangeText can describe in a message.
    static const numeric::EditFormat format("(I10,1X,2(" + kCoordinateField.descriptor() + ",1X),2(" +
                                            kValueField.descriptor() + ",1X))");
    return format.format({point, x, y, double(prediction), double(standardError)});
}

std::string modelName(std::int32_t MODTYP) {
    static const std::array<const char*, 9> names = {
        "SPHERICAL", "EXPONENTIAL", "GAUSSIAN",           "LINEAR_WITH_SILL", "STABLE",
        "GENERALISED CAUCHY", "MATERN", "DOUBLE_SPHERICAL", "DOUBLE_EXPONENTIAL"};
    // This check keeps the index below within 0-8. The blank name has the full 20 characters as
    // well.
    if (MODTYP < 1 || MODTYP > 9) return std::string(kModelNameLength, ' ');
    return padded(names[static_cast<std::size_t>(MODTYP - 1)], kModelNameLength);
}

std::string parameterFileHeader(std::int32_t MODTYP) {
    std::vector<FormatValue> names = {std::string("X"), std::string("Y"), std::string("C0"),
                                      std::string("C1"), std::string("A1")};
    // The groups give 6, 7 or 8 columns with RMSE, and the format has room for 8. parameterFileRow
    // must add its values in this same order.
    switch (groupOf(MODTYP)) {
    case ModelGroup::Shape: names.push_back(std::string("Alfa")); break;
    case ModelGroup::TwoStructures:
        names.push_back(std::string("C2"));
        names.push_back(std::string("A2"));
        break;
    case ModelGroup::ThreeParameters: break;
    }
    names.push_back(std::string("RMSE"));
    return formatRecord("(8(A7,10X))", names);
}

// The model's own MODTYP picks the columns, so it must be of the same group as the code given to
// parameterFileHeader, or values and labels no longer match.
std::string parameterFileRow(double x, double y, const fit::ModelSettings& model, float rmse) {
    static const numeric::EditFormat format("(2(F18.3,1X),6(G15.6,1X))");
    std::vector<FormatValue> values;
    values.reserve(8);
    for (double value : {x, y, double(model.CO), double(model.C1), double(model.A1)})
        values.emplace_back(value);
    switch (groupOf(model.MODTYP)) {
    case ModelGroup::Shape: values.push_back(double(model.ALFA)); break;
    case ModelGroup::TwoStructures:
        values.push_back(double(model.C2));
        values.push_back(double(model.A2));
        break;
    case ModelGroup::ThreeParameters: break;
    }
    values.push_back(double(rmse));
    return format.format(values);
}

// The lines carry no labels, so a reader can tell the ranges apart only by their order: x, y,
// prediction, standard error, then the point count and the file name.
std::string summaryFileText(const Summary& summary) {
    using numeric::FreeFormatLine;
    std::string text;
    text += FreeFormatLine().real32(summary.xLow).real32(summary.xHigh).str() + "\n";
    text += FreeFormatLine().real32(summary.yLow).real32(summary.yHigh).str() + "\n";
    text += FreeFormatLine().real32(summary.predictionLow).real32(summary.predictionHigh).str() + "\n";
    text += FreeFormatLine().real32(summary.errorLow).real32(summary.errorHigh).str() + "\n";
    text += FreeFormatLine().integer(summary.pointCount).str() + "\n";
    text += FreeFormatLine().text(summary.outputFile, kOutputNameLength).str() + "\n";
    return text;
}

std::string modelSection(float SIGSQR, const fit::ModelSettings& model, bool local,
                         const std::filesystem::path& directory) {
    const std::string name = modelName(model.MODTYP);
    std::string text =
        formatRecord("(//,10X,'Sigma square (uncertainty in data) = ',F12.4)", {double(SIGSQR)});
    text += formatRecord("(//,10X,'Variogram Model : ',A20)", {name});
    // With local variograms the parameters differ from point to point, so no single set is printed
    // here.
    if (!local) {
        text += formatRecord("(//,10X,'PARAMETERS :')", {});
        auto line = [&](std::string label, float value) {
            text += formatRecord("(10X,A22,G12.5)", {label, double(value)});
        };
        // Each label is 22 characters long, the width of A22: 17 blanks + 5, 16 + 6, or 14 + 8 for
        // ALFA. This lines up the values, and the equals signs within a group; a new label must
        // keep the length.
        switch (groupOf(model.MODTYP)) {
        case ModelGroup::ThreeParameters:
            line(std::string(17, ' ') + "C0 = ", model.CO);
            line(std::string(17, ' ') + "C1 = ", model.C1);
            line(std::string(17, ' ') + "A1 = ", model.A1);
            break;
        case ModelGroup::Shape:
            line(std::string(16, ' ') + "C0 =  ", model.CO);
            line(std::string(16, ' ') + "C1 =  ", model.C1);
            line(std::string(16, ' ') + "A1 =  ", model.A1);
            line(std::string(14, ' ') + "ALFA =  ", model.ALFA);
            break;
        case ModelGroup::TwoStructures:
            line(std::string(16, ' ') + "C0 =  ", model.CO);
            line(std::string(16, ' ') + "C1 =  ", model.C1);
            line(std::string(16, ' ') + "A1 =  ", model.A1);
            line(std::string(16, ' ') + "C2 =  ", model.C2);
            line(std::string(16, ' ') + "A2 =  ", model.A2);
            break;
        }
    }
    // Only a file is read: a named pipe or a device there would never end
    // (the run's checks have refused one already).
    files::RegularInput description(directory / kModelDescriptionFileName);
    // The stream is used only in the Opened state. For a status other than the two tested here,
    // nothing is added, not even the empty line.
    if (description.status() == files::RegularInput::Status::Opened) {
        text += numeric::FreeFormatLine().str() + "\n";
        text += modelDescription(description.stream(), name);
    } else if (description.status() == files::RegularInput::Status::NotOpened) {
        // There, but not readable: only the empty line, as before any block.
        text += numeric::FreeFormatLine().str() + "\n";
    }
    return text;
}

}  // namespace kestro::engine
