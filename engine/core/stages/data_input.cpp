/*
 * Reads the data file into the run's data set, then sorts the points and merges duplicates. The
 * file is gone through twice: the first pass counts the records and finds values that do not fit,
 * the second stores the points. Between the two, the count settles whether the variogram is local
 * and adjusts the neighbour limits. Each check that fails returns the stop with its message at
 * once, so the later steps can rely on what the earlier ones established.
 */
#include "engine/core/stages/data_input.hpp"

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "engine/core/data/data_file.hpp"
#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_head.hpp"
#include "engine/core/settings/control_file.hpp"
#include "engine/core/settings/variogram_settings.hpp"
#include "platform/files/open_failure.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/input_file.hpp"
#include "platform/numeric/memory_shortage.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {

using numeric::FreeFormatLine;

// With 50 records, a MINPTS of 80 becomes 50, a MAXPTS of 50 or more becomes 51, and a MAXPTS of
// 49 stays. The count is narrowed to 32 bits only after it has proved no larger than the limit it
// replaces.
void adjustNeighbourLimits(RunValues& values, std::int64_t recordCount) {
    if (values.MINPTS > recordCount) values.MINPTS = static_cast<std::int32_t>(recordCount);
    if (values.MAXPTS >= recordCount) values.MAXPTS = static_cast<std::int32_t>(recordCount + 1);
}

namespace {


// After the two lines every run shows, where the engine looked for a relative
// name: in the output directory, which is easily overlooked.
Flow missingDataFile(RunContext& run) {
    const std::string& DATFIL = run.settings().DATFIL;
    run.stopLine(FreeFormatLine().text("data file : ").text(DATFIL, kLongNameLength).str());
    run.stopLine(FreeFormatLine().text("ERROR - data file does not exist,").str());
    // This form of absolute reports failure in the error code instead of throwing. The extra line
    // is left out then, and also when DATFIL is already absolute, as the first line has shown the
    // full name.
    std::error_code error;
    if (DATFIL.empty())
        run.stopLine(FreeFormatLine().text("DATFIL is blank: name the data file in the control file").str());
    else if (const auto where = std::filesystem::absolute(DATFIL, error); !error && where != DATFIL)
        run.stopLine(FreeFormatLine()
                         .text("looked for " + where.string() +
                               " (a relative DATFIL is taken in the output directory OUTDIR)")
                         .str());
    return Flow::Stop;
}

// Two limits can be broken: the width of the kriged output's field, where rescaling the values
// helps, and the range of a 32-bit real, where the record itself has to be corrected.
Flow unfitValueStop(RunContext& run, const UnfitValue& unfit) {
    const std::string where = run.settings().DATFIL + ", line " + std::to_string(unfit.line) + ": the " +
                              unfit.name + " in column " + std::to_string(unfit.column) + " (" +
                              numeric::realText(unfit.value) + ")";
    const std::string drop = "give it a value at or below VALMIS to drop it";
    if (unfit.beyondField)
        return settingStop(run, where + " is more than the kriged output can write (" + fieldRangeText(kValueField) +
                                    "); rescale the values (for example to other units), or " + drop);
    return settingStop(run, where + " does not fit a 32-bit real (at most " +
                                numeric::realText(numeric::kLargestReal32) + " in magnitude); correct the record, or " +
                                drop);
}

Flow changedDataFile(RunContext& run) {
    return settingStop(run, run.settings().DATFIL +
                                ": the data file changed while it was read; run again once nothing writes to it");
}

// Both bounds are exclusive: 5000 records stay global without a question and 100 stay local. Above
// the upper one the user decides, and any answer but Yes keeps the global variogram; below the
// lower one the change is made without a choice. The result goes into the run's values, not the
// settings.
void chooseVariogramScope(RunContext& run, std::int64_t records) {
    bool& local = run.values.localVariogram;
    if (!local && records > kManyRecordsForGlobal) {
        if (run.session.messageBox(kGlobalToLocalQuestion, "KESTRO", ui::Icon::Question, ui::Buttons::YesNo) ==
            ui::Answer::Yes)
            local = true;
    } else if (local && records < kFewRecordsForLocal) {
        run.session.messageBox(kLocalToGlobalText, "KESTRO", ui::Icon::Stop, ui::Buttons::Ok);
        local = false;
    }
}

}  // namespace

Flow inputData(RunContext& run) {
    const Settings& s = run.settings();
    const numeric::InputFile input =
        s.DATFIL.empty() ? numeric::InputFile{} : numeric::inspectInputFile(s.DATFIL);
    if (input.kind == numeric::InputKind::Absent) return missingDataFile(run);
    run.report << dataFileSection(s.DATFIL);
    if (input.kind == numeric::InputKind::Refused)
        return ioErrorStop(run, s.DATFIL + " is " + std::string(input.what) +
                                    ", not a file; set DATFIL to the data file itself");
    // Cleared so that the text of a failed open does not come from an error left by an earlier
    // call.
    errno = 0;
    numeric::FreeFormatReader reader(s.DATFIL);
    if (!reader.isOpen())
        return ioErrorStop(run, s.DATFIL + ": cannot open the data file (DATFIL): " + files::systemErrorText(errno));
    run.windowLine(FreeFormatLine().str());
    run.windowLine("         Reading & Sorting Data ...");

    DataSet& data = run.data;
    const DataColumns columns{s.NUMCOL, s.ICOL_X, s.ICOL_Y, s.ICOL_Z};
    // The end of the pass is tested before its results are used, because a read fault leaves the
    // count incomplete.
    const CountPass count = countRecords(reader, columns, s.VALMIS, kValueField);
    if (numeric::isReadFault(count.end))
        return ioErrorStop(run, s.DATFIL + ": " + reader.faultText() +
                                    "; the data file (DATFIL) must be a text file of records, one a line");
    if (count.unfit) return unfitValueStop(run, *count.unfit);
    data.recordCount = count.read.records;
    // The second pass uses the same reader, so it has to start again from the top of the file.
    reader.rewind();
    if (data.recordCount < kFewestRecords) return stopBox(run, kDataFileErrorText);
    chooseVariogramScope(run, data.recordCount);
    adjustNeighbourLimits(run.values, data.recordCount);
    // Only now is it known whether the engine fits a variogram itself.
    if (run.switches.computeVariogram || run.values.localVariogram)
        if (const std::string message = variogramFitSettingsMessage(s); !message.empty())
            return settingStop(run, message);

    // The memory needed is worked out from the first pass's count, so a shortage can be reported
    // with the number of records and advice to use fewer.
    const ReadPassResult read = numeric::holdOrThrow(
        numeric::groupedCount(data.recordCount) + " data records", dataArrayBytes(data.recordCount), kFewerRecordsAdvice,
        [&] { return readRecords(reader, columns, s.VALMIS, run.switches.lognormal, data); });
    if (read.nonPositiveLine)
        return settingStop(run, s.DATFIL + ", line " + std::to_string(*read.nonPositiveLine) +
                                    ": a value not above 0 has no logarithm; set LOGNORM to 0 or "
                                    "VALMIS to drop such values");
    // Both passes must find the same records. The scope, the neighbour limits and the memory
    // estimate all rest on the first count, so a difference stops the run.
    if (numeric::isReadFault(read.end) || read.read != count.read) return changedDataFile(run);
    // recordCount has passed its minimum by now, yet the data set can still be empty: the two
    // counts are not the same.
    if (data.size() == 0)
        return settingStop(run, s.DATFIL + ": no record has a value above VALMIS; check VALMIS and "
                                           "ICOL_Z in the control file");
    // Each limit can be finite while their difference is not: 3e38 less -3e38 is 6e38, beyond the
    // largest 32-bit real, about 3.4e38.
    const Rectangle& box = data.rectangle;
    if (!std::isfinite(box.xHigh - box.xLow) || !std::isfinite(box.yHigh - box.yLow))
        return settingStop(run, s.DATFIL + ": the coordinates spread wider than a 32-bit real holds; "
                                           "shift or rescale them (for example to other units)");
    numeric::holdOrThrow("the sorting of " + numeric::groupedCount(data.size()) + " data points",
                         sortBytes(data.size()), kFewerRecordsAdvice, [&] { sortData(data); });
    // Merging works on the sorted points. The coordinates are held relative to the false origin,
    // which is added back for the report.
    for (const MergedDuplicate& group : mergeDuplicates(data))
        run.report << duplicateSection(withOrigin(group.x, data.origin.x), withOrigin(group.y, data.origin.y),
                                       group.averaged);
    // Tested again because merging lowers the size: ten records at one location leave a single
    // point.
    if (data.size() < kFewestRecords)
        return settingStop(run, s.DATFIL + ": all kept records lie at one location; kriging needs at "
                                           "least two distinct points");
    return Flow::Continue;
}

}  // namespace kestro::engine
