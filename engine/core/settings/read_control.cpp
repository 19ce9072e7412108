/*
 * Finds the name of the control file and reads that file into the run's settings. The name comes
 * from a single argument, from the pointer file when the argument is that file's name, or from the
 * user when neither leads to an existing file. firstNameValue extracts the name from the pointer
 * file and from typed text alike. A missing or empty pointer file, an ended input or a failed read
 * goes to ioErrorStop.
 */
#include "core/settings/read_control.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/settings/control_file.hpp"
#include "numeric/free_format_reader.hpp"
#include "numeric/free_format_writer.hpp"

namespace kestro::engine {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The error_code form makes a failed lookup count as a missing file instead of throwing.
bool fileExists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::exists(name, error);
}

}  // namespace

// Reading stops at a blank or comma, so the text run1.txt, old gives run1.txt.
std::optional<std::string> firstNameValue(std::istream& in) {
    numeric::FreeFormatReader reader(in);
    std::string name;
    if (reader.readText(name, numeric::TextEnd::BlankOrComma) != numeric::ReadStatus::Ok)
        return std::nullopt;
    return name;
}

Flow readControl(RunContext& run) {
    const std::vector<std::string>& arguments = run.arguments;
    std::string name;
    // With no argument, or with two or more, the name stays empty and the user is asked for it
    // below.
    if (arguments.size() == 1) {
        const std::string argument = withoutTrailingBlanks(arguments.front());
        if (argument == kPointerFileName) {
            run.session.setExitMode(ui::ExitMode::AskToClose);
            run.pointerFile = kPointerFileName;
            std::ifstream pointer{std::string(kPointerFileName)};
            if (!pointer)
                return ioErrorStop(run, std::string(kPointerFileName) +
                                            ": no such file; the front end writes it next to "
                                            "the control file");
            auto pointed = firstNameValue(pointer);
            if (!pointed)
                return ioErrorStop(run, std::string(kPointerFileName) +
                                            ": end of file; expected the name of a control file");
            name = *pointed;
        } else {
            name = argument;
        }
    }
    if (!fileExists(name)) {
        run.windowLine(numeric::FreeFormatLine().text("Please enter the name of a control file").str());
        run.session.setExitMode(ui::ExitMode::AskToClose);
        // A free-format read goes on past lines that hold no value.
        std::optional<std::string> typedName;
        while (!typedName) {
            const std::optional<std::string> typed = run.session.readValue();
            if (!typed) break;
            std::istringstream in(*typed);
            typedName = firstNameValue(in);
        }
        if (!typedName)
            return ioErrorStop(run, "end of input; expected the name of a control file");
        // A typed name skips the existence test above and goes straight to readControlFile.
        name = *typedName;
    }
    run.controlFile = name;
    if (auto error = readControlFile(name, run.writableSettings())) return ioErrorStop(run, error->describe());
    return Flow::Continue;
}

}  // namespace kestro::engine
