/*
 * Compares the bytes the run's outputs will take with the free space where they will be written.
 * expectedOutputSize gives the sizes, outputSpaceProblem turns a shortage into a message, and
 * checkOutputSpace turns that message into a stop. The prediction-point count and the choice of a
 * local variogram must be settled first, as the sizes follow from them.
 */
#include "engine/core/stages/output_space.hpp"

#include "engine/core/output/output_records.hpp"
#include "platform/files/free_space.hpp"

namespace kestro::engine {

namespace {

std::string tooLargeMessage(const std::string& what, std::int64_t points, double bytes, std::uintmax_t free) {
    return what + " for " + std::to_string(points) + " prediction points would take " + files::sizeText(bytes) +
           ", but only " + files::sizeText(static_cast<double>(free)) +
           " are free on its file system; choose a larger DSTINC, a smaller rectangle (JSETINT, XLINT, XHINT, "
           "YLINT, YHINT) or a grid file with fewer points, or make room";
}

}  // namespace

OutputSize expectedOutputSize(std::int64_t points, bool localVariogram, std::int32_t MODTYP) {
    const auto count = static_cast<double>(points);
    OutputSize size;
    // Formatting a sample record and taking its length keeps the estimate in step with the real
    // layout; as records have a fixed width, zeros can stand for the real values. With a header of
    // 100 bytes and records of 50, 1,000 points would give 100 + 1,000 x 50 = 50,100 bytes.
    size.krigedOutput = static_cast<double>(krigedOutputHeader().size()) +
                        count * static_cast<double>(krigedOutputRecord(1, 0.0, 0.0, 0.0f, 0.0f).size());
    if (localVariogram) {
        fit::ModelSettings model;
        model.MODTYP = MODTYP;
        size.parameterFile = static_cast<double>(parameterFileHeader(MODTYP).size()) +
                             count * static_cast<double>(parameterFileRow(0.0, 0.0, model, 0.0f).size());
    }
    return size;
}

std::optional<std::string> outputSpaceProblem(const RunContext& run) {
    const Settings& s = run.settings();
    const std::int64_t points = run.prediction.pointCount;
    const OutputSize size = expectedOutputSize(points, run.values.localVariogram, s.MODTYP);
    const std::string parameterFile = parameterFileName(s);
    const auto outputFree = files::freeSpaceFor(s.OUTFIL);
    // Both files on one file system share its free space.
    const bool shared = size.parameterFile > 0 && files::fileSystemFor(s.OUTFIL) == files::fileSystemFor(parameterFile);
    // Unknown free space skips the check instead of stopping the run.
    if (outputFree) {
        // On a shared file system with 8 GB free, outputs of 6 GB and 3 GB would each fit alone,
        // but their sum of 9 GB does not.
        const double needed = size.krigedOutput + (shared ? size.parameterFile : 0.0);
        if (needed > static_cast<double>(*outputFree))
            return tooLargeMessage(shared ? "the kriged output file " + s.OUTFIL + " (OUTFIL) and the parameter file " +
                                                parameterFile + " (PARFIL)"
                                          : "the kriged output file " + s.OUTFIL + " (OUTFIL)",
                                   points, needed, *outputFree);
    }
    // The size stays 0 without a local variogram, so this runs only for a parameter file on
    // another file system.
    if (size.parameterFile > 0 && !shared) {
        const auto parameterFree = files::freeSpaceFor(parameterFile);
        if (parameterFree && size.parameterFile > static_cast<double>(*parameterFree))
            return tooLargeMessage("the parameter file " + parameterFile + " (PARFIL)", points, size.parameterFile,
                                   *parameterFree);
    }
    return std::nullopt;
}

Flow checkOutputSpace(RunContext& run) {
    if (auto message = outputSpaceProblem(run)) return settingStop(run, *message);
    return Flow::Continue;
}

}  // namespace kestro::engine
