/*
 * Carries out one grid run in a folder: it reads the request and the boundary, checks where the
 * grid may go, lays a lattice over the boundary's bounding box and writes the nodes that lie
 * inside. The helpers for each stage print their own error line and return a status, and
 * runGridfence stops at the first one that is not Ok. The grid file is opened only after the
 * inputs, the target, the lattice and the free space have passed, and the nodes reach the
 * requested name only through commit.
 */
#include "auxiliary/gridfence/lib/gridfence_run.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/boundary_file.hpp"
#include "auxiliary/gridfence/lib/grid_request.hpp"
#include "auxiliary/gridfence/lib/grid_size.hpp"
#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/progress_record.hpp"
#include "platform/files/file_identity.hpp"
#include "platform/files/free_space.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::gridfence {

namespace {

// A polygon needs this many corners to enclose anything.
constexpr std::size_t kFewestVertices = 3;

// A console record in free format: one blank, then the texts.
std::string record(std::string_view text) { return numeric::FreeFormatLine().text(text).str(); }

// Turns a failed request into one console line and the matching run status. The caller comes here
// only when the status is not Ok.
RunStatus requestFailure(const GridRequest& request, ConsoleSink& console) {
    const std::string& problem = request.problem;
    switch (request.status) {
    case RequestStatus::NotFound:
        console.writeLine(record("Error cannot find file ..gengrid"));
        return RunStatus::RequestNotFound;
    case RequestStatus::NotAFile:
        console.writeLine(record("Error, " + std::string(kRequestFileName) + " in this folder is " + problem +
                                 ", not a file; remove it"));
        return RunStatus::RequestNotAFile;
    case RequestStatus::Unreadable:
        console.writeLine(record("Error reading file " + std::string(kRequestFileName) + ": " + problem));
        return RunStatus::RequestUnreadable;
    case RequestStatus::SpacingUnreadable:
        console.writeLine(record("Error, the grid spacing on the first line of gengrid is not a number"));
        return RunStatus::RequestSpacingUnreadable;
    case RequestStatus::SpacingInvalid:
        console.writeLine(record("Error, the grid spacing in gengrid should be a positive number"));
        return RunStatus::RequestSpacingInvalid;
    case RequestStatus::NameTooLong:
        console.writeLine(record("Error, " + problem + ", more than the " +
                                 std::to_string(kMaximumFileNameLength) +
                                 " a name may have; choose a shorter name or a folder nearer the top"));
        return RunStatus::RequestNameTooLong;
    case RequestStatus::NamesMissing:
    // Ok is listed only so that the switch names each status. A status added to the enum without a
    // case of its own would get the message about missing names below.
    case RequestStatus::Ok:
        break;
    }
    console.writeLine(record("Error, gengrid should name the grid file and the boundary file "
                             "on the two lines after the spacing"));
    return RunStatus::RequestNamesMissing;
}

// Why the boundary file gives no boundary to lay a grid in; Ok when it does.
RunStatus boundaryFailure(const BoundaryFile& file, const std::string& name, ConsoleSink& console) {
    const std::string boundary = "the boundary file " + name;
    switch (file.status) {
    case BoundaryStatus::NotFound:
        console.writeLine(numeric::FreeFormatLine()
                              .text("Error cannot find boundary file ..")
                              .text(name, kMaximumFileNameLength)
                              .str());
        return RunStatus::BoundaryNotFound;
    case BoundaryStatus::NotAFile:
        console.writeLine(record("Error, " + boundary + " is " + file.problem +
                                 ", not a file; name the boundary file on line 3 of gengrid"));
        return RunStatus::BoundaryNotAFile;
    case BoundaryStatus::Unreadable:
        console.writeLine(record("Error reading " + boundary + ": " + file.problem));
        return RunStatus::BoundaryUnreadable;
    case BoundaryStatus::NotFinite:
        console.writeLine(record("Error, " + boundary + ", line " + std::to_string(file.line) +
                                 ": the vertex is not a pair of finite numbers; correct the boundary file"));
        return RunStatus::BoundaryNotFinite;
    case BoundaryStatus::TooManyVertices:
        console.writeLine(record("Error, boundary should be < 3000 points"));
        return RunStatus::TooManyVertices;
    case BoundaryStatus::Ok:
        break;
    }
    // Ok from the reader means only that reading went well, so a file whose records were all
    // skipped arrives here with no vertex. Counting distinct vertices also refuses a file that
    // repeats one or two points many times.
    if (const std::size_t distinct = distinctVertexCount(file.boundary); distinct < kFewestVertices) {
        const std::string held = distinct == 0   ? "no vertex"
                                 : distinct == 1 ? "1 vertex"
                                                 : std::to_string(distinct) + " distinct vertices";
        console.writeLine(record("Error, " + boundary + " holds " + held +
                                 "; a boundary needs at least 3 distinct vertices"));
        return RunStatus::TooFewVertices;
    }
    // Comes after the count because three distinct points can still lie on one line: (0,0), (1,1)
    // and (2,2) pass the test above and are refused here, with a message that fits.
    if (!enclosesArea(file.boundary)) {
        console.writeLine(record("Error, the vertices of " + boundary +
                                 " lie on one line, so the boundary encloses no area; correct the boundary file"));
        return RunStatus::NoArea;
    }
    return RunStatus::Ok;
}

// Begins with a semicolon because it is appended to a finished sentence.
constexpr std::string_view kRenameAdvice = "; name another grid file on line 2 of gengrid";

// The grid file may be neither of the files the run reads, under any name,
// nor anything but a file: checked before it is opened.
RunStatus checkGridFile(const std::filesystem::path& folder, const GridRequest& request,
                        ConsoleSink& console) {
    // Has to come first: joining an empty name to the folder gives the folder itself, and the
    // later checks would then complain about a folder the user never named.
    if (request.gridFileName.empty()) {
        console.writeLine(record("Error, gengrid names no grid file: line 2 of gengrid is empty"));
        return RunStatus::GridFileUnnamed;
    }
    const std::filesystem::path gridPath = folder / request.gridFileName;
    // The order is relied on below, where index 0 in clash->other stands for the request file and
    // the other index for the boundary file. A further input added here needs its own text there.
    const std::vector<std::filesystem::path> read = {folder / kRequestFileName,
                                                     folder / request.boundaryFileName};
    // The boundary is already in memory at this point, but committing the grid over it or over
    // gengrid would destroy the user's input.
    if (const auto clash = files::findFileClash({gridPath}, read)) {
        const std::string input = clash->other == 0 ? "the request file " + std::string(kRequestFileName)
                                                    : "the boundary file " + request.boundaryFileName;
        console.writeLine(record("Error, the grid file " + request.gridFileName + " is " + input +
                                 std::string(kRenameAdvice)));
        return RunStatus::GridFileIsInput;
    }
    const files::OutputTarget target = files::inspectOutputTarget(gridPath);
    // Handled ahead of the general test because its message is built from the link itself. A
    // foreign link that does not lead to a folder goes on to the test below.
    if (target.kind == files::TargetKind::ForeignLink && target.linkIsAFolder) {
        console.writeLine(record("Error, the grid file " + request.gridFileName + " is not written: " +
                                 files::foreignFolderLinkText(target) + std::string(kRenameAdvice)));
        return RunStatus::GridFileRefused;
    }
    if (!files::isWritableTarget(target.kind)) {
        console.writeLine(record("Error, the grid file " + request.gridFileName + " is " +
                                 std::string(files::targetKindText(target.kind)) + ", not a file" +
                                 std::string(kRenameAdvice)));
        return RunStatus::GridFileRefused;
    }
    // The same rule as the engine's and pairstat's: a file the user may not
    // write is not replaced, though the folder would let a rename do it.
    if (target.kind != files::TargetKind::Absent && files::isWriteProtected(target.path)) {
        console.writeLine(record("Error, the grid file " + request.gridFileName +
                                 " is write-protected; make it writable or name another grid file on line 2 of "
                                 "gengrid"));
        return RunStatus::GridFileProtected;
    }
    return RunStatus::Ok;
}

// The grid file must fit on its file system; known from the boundary's area
// before a single node is tested.
RunStatus checkGridSpace(const std::filesystem::path& gridPath, const GridRequest& request,
                         const Boundary& boundary, const Lattice& lattice, ConsoleSink& console) {
    const auto free = files::freeSpaceFor(gridPath);
    // Without a figure for the free space the check is skipped rather than the run refused; a disk
    // that fills up then shows when the file is written and committed.
    if (!free) return RunStatus::Ok;
    const double nodes = estimatedInsideNodes(boundary, lattice);
    // Worked out in floating point, so a huge lattice cannot overflow the product. With records of
    // 50 bytes, 2,000,000 nodes would need 100,000,000 bytes. The node count is an upper estimate,
    // so a grid that would only just fit can be refused, but one that passes is not larger than
    // reckoned.
    const double bytes = nodes * static_cast<double>(gridRecordLength(lattice));
    if (bytes <= static_cast<double>(*free)) return RunStatus::Ok;
    console.writeLine(record("Error, the grid file " + request.gridFileName + " would hold about " +
                             std::to_string(std::llround(nodes)) + " points, " + files::sizeText(bytes) +
                             ", but only " + files::sizeText(static_cast<double>(*free)) +
                             " are free on its file system; choose a larger grid spacing or make room"));
    return RunStatus::GridTooLargeForDisk;
}

// The temporary file a failed run could not remove, named at the end of its message.
std::string leftoverNote(const files::ReplacingFile& writer) {
    // Empty when nothing was left behind, so callers can append the result without a test. It is
    // meaningful only after discard() or a failed commit(), when the removal has been tried.
    if (writer.leftover().empty()) return {};
    return "; " + files::leftoverText({writer.leftover()});
}
}  // namespace

RunStatus runGridfence(const std::filesystem::path& folder, ConsoleSink& console) {
    const GridRequest request = readGridRequest(folder);
    if (request.status != RequestStatus::Ok) return requestFailure(request, console);

    // A relative name is taken from the folder, while an absolute one replaces it, as the path
    // operator / does. The same holds for the grid file name below.
    const BoundaryFile boundaryFile = readBoundaryFile(folder / request.boundaryFileName);
    if (const RunStatus status = boundaryFailure(boundaryFile, request.boundaryFileName, console);
        status != RunStatus::Ok)
        return status;
    // Needs the request alone, yet runs after the boundary checks, so when both files are at fault
    // the user hears about the boundary first.
    if (const RunStatus status = checkGridFile(folder, request, console); status != RunStatus::Ok)
        return status;

    console.writeLine(record("Generating grid"));
    console.writeLine(numeric::FreeFormatLine().str());

    const Boundary& boundary = boundaryFile.boundary;
    // Relies on the checks above: the spacing is finite and positive, and the boundary has at
    // least three distinct finite vertices that enclose an area.
    const Lattice lattice = layLattice(boundingBox(boundary), request.spacing);
    // Each lattice status other than Ok ends in this one message, so a new kind of failure there
    // would also be told as a spacing that is too small.
    if (lattice.status != LatticeStatus::Ok) {
        console.writeLine(record("Error, the grid spacing is too small for this boundary: "
                                 "the grid would have too many points"));
        return RunStatus::LatticeTooLarge;
    }

    // Built in the same way as in checkGridFile, so that the path opened is the one that was
    // checked.
    const std::filesystem::path gridPath = folder / request.gridFileName;
    if (const RunStatus status = checkGridSpace(gridPath, request, boundary, lattice, console);
        status != RunStatus::Ok)
        return status;
    // Written whole beside its final name and renamed into place, so a failed
    // or stopped run never leaves a partial grid file under the requested name.
    files::ReplacingFile writer(gridPath);
    if (!writer.isOpen()) {
        console.writeLine(record("Error, cannot create the grid file " + request.gridFileName + ": " +
                                 files::notOpenedReason(writer) + std::string(kRenameAdvice)));
        return RunStatus::GridFileNotCreated;
    }
    // Counted in 64 bits, as a fine spacing can give more nodes than a 32-bit number holds. The
    // count decides below whether there is a grid to commit at all.
    std::int64_t nodes = 0;
    visitInsideNodes(
        boundary, lattice,
        [&](std::int64_t row) { console.writeProgress(progressRecord(progressPercent(row, lattice.rows))); },
        [&](double x, double y) {
            ++nodes;
            // Two 64-bit reals and a line end, the same layout gridRecordLength measures for the
            // free space check; a change to one needs the same change to the other. The walk does
            // not look at whether a write worked, and the run learns of a failure from commit()
            // below.
            writer.write(numeric::FreeFormatLine().real64(x).real64(y).str() + '\n');
        });
    // An empty grid gives the engine nothing to predict at: the earlier grid
    // file stays as it was (the uncommitted temporary file is removed).
    if (nodes == 0) {
        // Called here rather than left to the destructor, so that the message can still name a
        // temporary file that could not be removed.
        writer.discard();
        console.writeLine(record("Error, no grid point lies inside the boundary at a spacing of " +
                                 numeric::realText(request.spacing) +
                                 "; give a smaller grid spacing on line 1 of gengrid" + leftoverNote(writer)));
        return RunStatus::NoNodeInside;
    }
    // Comes after the test for an empty grid, because a successful commit replaces the earlier
    // grid file. On failure the error number is turned into text for the message, together with
    // the note on any temporary file left behind.
    if (!writer.commit()) {
        console.writeLine(record("Error, cannot write the grid file " + request.gridFileName + ": " +
                                 files::systemErrorText(writer.errorNumber()) +
                                 "; check the free space of its folder" + leftoverNote(writer)));
        return RunStatus::GridFileNotWritten;
    }
    return RunStatus::Ok;
}

}  // namespace kestro::gridfence
