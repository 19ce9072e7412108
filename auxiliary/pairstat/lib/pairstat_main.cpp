/*
 * Runs pairstat from the request file to the two finished outputs. It reads and checks the
 * request, opens the data, checks that the outputs can be written, then counts and reads the
 * points, bins them into a lag table, fits the models and puts both files in place. Each step
 * relies on the ones before it, and the first failure ends the run with a message that waits for
 * the user. Once the outputs are open, failures go through failRun, so that their temporary files
 * are discarded first.
 */
#include "auxiliary/pairstat/lib/pairstat_main.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/lib/data_intake.hpp"
#include "auxiliary/pairstat/lib/model_fits.hpp"
#include "auxiliary/pairstat/lib/pair_variogram.hpp"
#include "auxiliary/pairstat/lib/pairstat_request.hpp"
#include "auxiliary/pairstat/lib/variogram_file.hpp"
#include "platform/files/file_identity.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/regular_input.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/files/replacing_stream.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_reader.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/input_file.hpp"
#include "platform/numeric/real32_range.hpp"
#include "platform/numeric/word_wrap.hpp"

namespace kestro::pairstat {
namespace {

// These names are relative, so the request and both outputs belong to the folder pairstat is
// started in.
constexpr const char* kRequestFile = "variogen";
constexpr const char* kLagTableFile = "variogram";
constexpr const char* kFittedFile = "variofitted";
constexpr int kWindowRows = 25;
constexpr int kWindowColumns = 80;
// The notes' text per line after the record's leading blank.
constexpr std::size_t kNoteWidth = kWindowColumns - 2;

void writeText(ui::TextWindow& window, const std::string& text) {
    window.writeLine(numeric::FreeFormatLine().text(text).str());
}

// Each line of a formatted record as one window line.
void writeRecord(ui::TextWindow& window, const std::string& record) {
    std::size_t start = 0;
    while (start < record.size()) {
        auto end = record.find('\n', start);
        // A last line without a line end runs to the end of the record. After "ab\ncd\n" the start
        // equals the size, so the closing line end adds no empty window line.
        if (end == std::string::npos) end = record.size();
        window.writeLine(std::string_view(record).substr(start, end - start));
        start = end + 1;
    }
}

// An empty record, then each note wrapped to the window.
void showNotes(ui::TextWindow& window, const std::vector<std::string>& notes) {
    // Without notes not even the empty separating record is written.
    if (notes.empty()) return;
    writeText(window, "");
    for (const std::string& note : notes) writeRecord(window, numeric::wrappedWords(note, " ", kNoteWidth));
}

// The failure path: the reason stays on screen until the user presses Enter.
int fail(ui::Session& session, ui::TextWindow& window) {
    // Expects the reason to be on the window already; the overload below writes it first and then
    // comes here.
    writeText(window, "Press Enter to continue.");
    // The value read is not used; the call only holds the window until the user answers.
    session.readValue();
    return kFailureExitCode;
}

int fail(ui::Session& session, ui::TextWindow& window, const std::string& message) {
    writeText(window, message);
    return fail(session, window);
}

// Why the outputs cannot be written safely: one of them is an input, the
// other output, or not a file at all. Empty when they can.
std::string outputProblem(const std::string& dataFile) {
    // Kept in the same order as writtenNouns, because clash->written indexes both.
    const std::vector<std::filesystem::path> written = {kLagTableFile, kFittedFile};
    const char* const writtenNouns[] = {"the lag table", "the fitted models"};
    // The inputs are passed as request file, then data file, so an input index of 0 below means
    // the request and anything else the data file.
    if (const auto clash = files::findFileClash(written, {kRequestFile, dataFile})) {
        const std::string output = std::string(writtenNouns[clash->written]) + " file " +
                                   written[clash->written].string() + " that pairstat writes";
        // Tested first: when the two outputs clash with each other, the clash is not with an input
        // and the messages below would blame the wrong file.
        if (clash->otherWritten)
            return std::string("Error, ") + kLagTableFile + " and " + kFittedFile +
                   " are one file; remove them from the folder";
        if (clash->other == 0)
            return std::string("Error, the request file ") + kRequestFile + " is also " + output +
                   "; remove " + written[clash->written].string() + " from the folder";
        return "Error, the data file " + dataFile + " is also " + output + "; give the data file another name";
    }
    for (const auto& name : written) {
        const files::OutputTarget target = files::inspectOutputTarget(name);
        // Another user's link in a shared folder is not this user's to remove.
        const std::string advice =
            target.kind == files::TargetKind::ForeignLink ? "start pairstat in a folder of your own" : "remove it";
        if (!files::isWritableTarget(target.kind))
            return "Error, " + name.string() + " in this folder is " +
                   std::string(files::targetKindText(target.kind)) + ", not a file; " + advice;
        // An absent output has nothing to protect, so only an existing one is tested.
        if (target.kind != files::TargetKind::Absent && files::isWriteProtected(target.path))
            return "Error, " + name.string() + " in this folder is write-protected; make it writable or remove it";
    }
    // Both go into place under a lock on the folder, which needs it readable.
    if (const int error = files::folderLockError("."); error == EACCES || error == EPERM)
        return "Error, this folder cannot be locked (" + files::systemErrorText(error) +
               "), so another run could mix its files with this one's; give yourself read permission on it or "
               "start pairstat in another folder";
    // Other lock errors than these two do not stop the run here; a lock that fails at the end is
    // reported by the commit.
    return {};
}

// The second remedy in the message works because countRecords passes over a record at or below the
// missing-value code before it judges any of its numbers, coordinates included.
std::string unfitValueProblem(const PairstatRequest& request, const UnfitValue& unfit) {
    return "Error in data file " + request.dataFile + ", line " + std::to_string(unfit.line) + ": the " + unfit.name +
           " in column " + std::to_string(unfit.column) + " (" + numeric::realText(unfit.value) +
           ") does not fit a 32-bit real (at most " + numeric::realText(numeric::kLargestReal32) +
           " in magnitude); correct the record, or give it a value at or below the missing-value code to drop it";
}

// Takes the reason from the stream itself, so it must be called before the stream is discarded; as
// an argument of failRun it is.
std::string createProblem(const char* file, const files::ReplacingStream& output) {
    return std::string("Error cannot create file ") + file + ": " + files::notOpenedReason(output);
}

std::string writeProblem(const char* file, int errorNumber) {
    return std::string("Error writing file ") + file + ": " + files::systemErrorText(errorNumber) +
           "; check the free disk space and the folder's permissions";
}

// Both outputs are written beside their names from the start and put in
// place together at the end: a run that fails or is stopped leaves the
// earlier pair as it was.
struct Outputs {
    // Both streams stay open until the commit or a discard, and the models' blocks are written
    // only after the lag table.
    files::ReplacingStream lagTable;
    files::ReplacingStream fitted;

    // Removes both temporary files; `leftovers` and any file that could not
    // be removed, named for the end of a message.
    std::string discard(std::vector<std::filesystem::path> leftovers = {}) {
        for (const std::filesystem::path& left : files::discardAll({&lagTable, &fitted})) leftovers.push_back(left);
        // The text starts with "; " so that it can be added straight to a message, and is empty
        // when nothing was left behind.
        return leftovers.empty() ? std::string() : "; " + files::leftoverText(leftovers);
    }
};

}  // namespace

// Returns kSuccessExitCode only when both outputs are in place. boundNotes may be null, and is
// left untouched when the run fails.
int runPairstat(ui::Session& session, std::vector<std::string>* boundNotes) {
    session.setExitMode(ui::ExitMode::CloseAtOnce);
    ui::TextWindow& window = session.textWindow("pairstat", kWindowRows, kWindowColumns);

    // Inspected before it is opened, so that a missing file and something that is not a file each
    // get their own message.
    const numeric::InputFile requestInput = numeric::inspectInputFile(kRequestFile);
    if (requestInput.kind == numeric::InputKind::Absent) {
        return fail(session, window, "Error cannot find file ..variogen");
    }
    if (requestInput.kind == numeric::InputKind::Refused) {
        return fail(session, window, std::string("Error, ") + kRequestFile + " in this folder is " +
                                         std::string(requestInput.what) + ", not a file; remove it");
    }
    std::ifstream requestStream(kRequestFile, std::ios::binary);
    if (!requestStream) {
        return fail(session, window, std::string("Error cannot open file variogen: ") + files::systemErrorText(errno));
    }
    const RequestResult read = readRequest(requestStream);
    requestStream.close();
    if (!read.request) return fail(session, window, read.error);
    // Refers into read, which therefore has to live as long as the request is used.
    const PairstatRequest& request = *read.request;
    if (const std::string problem = requestProblem(request); !problem.empty()) {
        return fail(session, window, problem);
    }

    // Read only as a file: a device such as /dev/urandom would never end.
    files::RegularInput dataInput(request.dataFile);
    if (dataInput.status() == files::RegularInput::Status::Absent) {
        return fail(session, window, "Error cannot find file " + request.dataFile);
    }
    if (dataInput.status() == files::RegularInput::Status::Refused) {
        return fail(session, window, "Error, the data file " + request.dataFile + " is " + dataInput.refusedText() +
                                         ", not a file; choose the data file itself");
    }
    if (dataInput.status() == files::RegularInput::Status::NotOpened) {
        return fail(session, window, "Error cannot open file " + request.dataFile + ": " +
                                         files::systemErrorText(dataInput.errorNumber()));
    }
    // Checked while nothing has been created yet, so the plain fail is enough here.
    if (const std::string problem = outputProblem(request.dataFile); !problem.empty()) {
        return fail(session, window, problem);
    }
    Outputs outputs;
    // From here every failure removes the temporary files before the pause:
    // nothing half-made waits in the folder for the user.
    const auto failRun = [&](const std::string& message, std::vector<std::filesystem::path> leftovers = {}) {
        return fail(session, window, message + outputs.discard(std::move(leftovers)));
    };
    // Opened before the data is read, so an output that cannot be created is reported before the
    // long work of binning and fitting.
    outputs.lagTable.open(kLagTableFile);
    if (!outputs.lagTable.isOpen()) return failRun(createProblem(kLagTableFile, outputs.lagTable));
    outputs.fitted.open(kFittedFile);
    // The lag table's temporary file exists by now, and failRun removes it too.
    if (!outputs.fitted.isOpen()) return failRun(createProblem(kFittedFile, outputs.fitted));
    // The reader works on the stream that dataInput owns, so dataInput must outlive it.
    numeric::FreeFormatReader data(dataInput.stream());
    writeText(window, "Reading data ...");
    const RecordCount count = countRecords(data, request);
    // A count that stopped at an unfit value keeps its default end, EndOfFile, so it passes this
    // test and is reported by the next one.
    if (numeric::isReadFault(count.end)) {
        return failRun("Error reading file " + request.dataFile + ": " + data.faultText() +
                       "; the data file must be a text file of records, one a line");
    }
    if (count.unfit) return failRun(unfitValueProblem(request, *count.unfit));
    // The count has read to the end of the file; without the rewind the second pass would find no
    // records.
    data.rewind();
    const float probability = keepProbability(count.records);
    if (probability < 1.0f) {
        writeRecord(window, numeric::formatRecord("(' Sampling data ... ',F4.1,' %')",
                                                  {static_cast<double>(100.0f * probability)}));
    }
    const PointSet points = readPoints(data, request, probability);
    // Must come before the location test, which is also true for an empty set and would give the
    // wrong reason.
    if (points.size() == 0) {
        return failRun("Error, the data file " + request.dataFile +
                       " has no record with a value above the missing-value code; check the "
                       "data file, its columns and the missing-value code");
    }
    // A single kept point ends here as well, since it has no second point to differ from.
    if (allAtOneLocation(points)) {
        return failRun("Error, all kept records of the data file " + request.dataFile +
                       " lie at one location; a variogram needs at least two distinct points");
    }

    // A maximum distance that is not above 0 makes pairVariogram derive one from the largest
    // distance between the points.
    LagTable table = pairVariogram(request.maximumDistance, request.lagCount,
                                          request.lagTolerance, points, window);
    if (table.size() == 0) {
        return failRun("Error, no lag class holds " + std::to_string(kMinimumPairsPerClass) +
                       " pairs or more among the " + std::to_string(points.size()) +
                       " kept points; use more data, a larger maximum distance or fewer lags");
    }
    // Covers the mean distances, semivariances and variances but not the weights, which are set
    // further down.
    if (!isFinite(table)) {
        return failRun("Error, the distances or semivariances of the data do not fit 32-bit reals; "
                       "rescale the coordinates or the values (for example to other units)");
    }

    writeVariogram(outputs.lagTable, table);
    // Ends the run before the fits when the failure already shows; one that shows later is
    // reported by the commit.
    if (outputs.lagTable.writeFailed())
        return failRun(writeProblem(kLagTableFile, outputs.lagTable.errorNumber()));

    // Taken from the kept points, after thinning, so the bounds and weights describe the same
    // points as the lag table.
    const fit::DataScale scale = fit::dataScale(points.x, points.y, points.value);
    // Must precede the fits: the fitter weights the lags by w, and each model's block prints w for
    // every lag.
    table.w = lagWeights(table, scale.variance);

    const FitAllOutcome fits = fitAllModels(table, scale, outputs.fitted);
    // The stream may hold the blocks of earlier models by now; failRun discards them with the
    // rest.
    if (!fits.fitted) return failRun(fits.problem);
    // Both checked, then both in place or neither: the folder never holds a
    // lag table beside the models of another.
    files::ReplacingFile* const both[] = {outputs.lagTable.file(), outputs.fitted.file()};
    const files::SetCommit commit = files::commitTogether(both);
    if (!commit.committed()) {
        // Lock failures are handled first because they concern the folder, not one of the two
        // files, so commit.failed is not consulted for them.
        if (commit.lockError == EACCES || commit.lockError == EPERM)
            return failRun("Error, " + files::lockFailureText(commit) +
                           "; give yourself read permission on the folder or start pairstat in another one");
        if (commit.lockError != 0) return failRun("Error, " + files::lockFailureText(commit));
        // The failed file is recognised by its address, which is one of the two passed in both.
        const char* name = commit.failed == outputs.lagTable.file() ? kLagTableFile : kFittedFile;
        // The commit's own leftovers are handed on, so that the message names them along with any
        // temporary file that discard could not remove.
        return failRun(writeProblem(name, commit.failed->errorNumber()), commit.leftovers);
    }
    // Shown only after the commit, so the notes always speak of models that are in place in the
    // folder.
    showNotes(window, fits.boundNotes);
    if (boundNotes != nullptr) *boundNotes = fits.boundNotes;
    // Success returns without the pause that fail makes.
    return kSuccessExitCode;
}

}  // namespace kestro::pairstat
