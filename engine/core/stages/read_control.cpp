/*
 * Works out which control file to read and loads its settings. readControl takes the name from a
 * single argument, or through the pointer file when that argument is the pointer file's name, and
 * asks in the text window when the name it has does not exist. The pointer file's content and
 * typed lines both go through firstNameValue, so they follow the same reading rules.
 */
#include "engine/core/stages/read_control.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/settings/control_file.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/input_file.hpp"

namespace kestro::engine {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    const auto last = text.find_last_not_of(' ');
    // "a.kcf" followed by two blanks keeps its 5 characters; a text of blanks alone has no last
    // character to keep and becomes empty.
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

bool fileExists(const std::string& name) {
    std::error_code error;
    // The error-code overload makes a failed lookup count as no file instead of throwing.
    return !name.empty() && std::filesystem::exists(name, error);
}

// A folder or named pipe given as the pointer or control file, in words; nothing for a file.
std::optional<std::string> refusedInput(const std::string& name, std::string_view role) {
    const numeric::InputFile input = numeric::inspectInputFile(name);
    if (input.kind != numeric::InputKind::Refused) return std::nullopt;
    return name + " is " + std::string(input.what) + ", not a file; " + std::string(role);
}

}  // namespace

NameValue firstNameValue(std::istream& in) {
    numeric::FreeFormatReader reader(in);
    std::string name;
    const numeric::ReadStatus status = reader.readText(name, numeric::TextEnd::BlankOrComma);
    if (status == numeric::ReadStatus::Ok) return {name, {}};
    // End of input without a value gives neither name nor fault, which lets readControl word the
    // two cases apart.
    return {std::nullopt, numeric::isReadFault(status) ? reader.faultText() : std::string()};
}


Flow readControl(RunContext& run) {
    const std::vector<std::string>& arguments = run.arguments;
    std::string name;
    // With no argument or several, name stays empty and the prompt below takes over.
    if (arguments.size() == 1) {
        const std::string argument = withoutTrailingBlanks(arguments.front());
        if (argument == kPointerFileName) {
            run.session.setExitMode(ui::ExitMode::AskToClose);
            run.pointerFile = kPointerFileName;
            if (auto refused = refusedInput(std::string(kPointerFileName),
                                            "the pointer file holds the name of the control file"))
                return ioErrorStop(run, *refused);
            // Cleared because the next test uses errno to tell a missing file from one that cannot
            // be opened.
            errno = 0;
            std::ifstream pointer{std::string(kPointerFileName)};
            if (!pointer && errno != ENOENT)
                return ioErrorStop(run, std::string(kPointerFileName) + ": cannot open the pointer file: " +
                                            files::systemErrorText(errno));
            if (!pointer)
                return ioErrorStop(run, std::string(kPointerFileName) +
                                            ": no such file; the front end writes it next to "
                                            "the control file");
            const NameValue pointed = firstNameValue(pointer);
            if (!pointed.fault.empty())
                return ioErrorStop(run, std::string(kPointerFileName) + ": " + pointed.fault +
                                            "; it should hold the name of a control file");
            if (!pointed.name)
                return ioErrorStop(run, std::string(kPointerFileName) +
                                            ": end of file; expected the name of a control file");
            name = *pointed.name;
        } else {
            name = argument;
        }
    }
    // This also catches a pointer file that names a missing control file: the user is asked
    // instead of the run stopping.
    if (!fileExists(name)) {
        run.windowLine(numeric::FreeFormatLine().text("Please enter the name of a control file").str());
        run.session.setExitMode(ui::ExitMode::AskToClose);
        // A free-format read goes on past lines that hold no value.
        std::optional<std::string> typedName;
        // A line that yields no name, even through a read fault, brings another read; the end of
        // input leaves typedName unset. Whether the typed name exists is not tested in this loop,
        // so there is no second prompt for a wrong one.
        while (!typedName) {
            const std::optional<std::string> typed = run.session.readValue();
            if (!typed) break;
            std::istringstream in(*typed);
            typedName = firstNameValue(in).name;
        }
        if (!typedName)
            return ioErrorStop(run, "end of input; expected the name of a control file");
        name = *typedName;
    }
    // Set before the checks below, so that a run they stop already has the name.
    run.controlFile = name;
    if (auto refused = refusedInput(name, "give the name of the control file itself"))
        return ioErrorStop(run, *refused);
    if (auto error = readControlFile(name, run.writableSettings())) return ioErrorStop(run, error->describe());
    return Flow::Continue;
}

}  // namespace kestro::engine
