/*
 * Formats the opening lines of the report and its data sections, mostly through Fortran-style edit
 * formats. In these a leading slash gives an empty line before the text and a trailing one an
 * empty line after it. Nothing is written here; each function returns its text.
 */
#include "engine/core/output/report_head.hpp"

#include "engine/core/settings/control_file.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

using numeric::FormatValue;
using numeric::formatRecord;

// I2 fills with a blank, not a zero: 5 March 2026 at 9:05:07 shows as " 5/ 3/2026" and " 9: 5: 7".
// The values must stay in the order day, month, year, hour, minute, second.
std::string dateLine(const StartClock& clock) {
    return formatRecord("(5X,'Date: ',2(I2,'/'),I4,20X,'Time: ',2(I2,':'),I2,/)",
                        {std::int64_t{clock.day}, std::int64_t{clock.month},
                         std::int64_t{clock.year}, std::int64_t{clock.hour},
                         std::int64_t{clock.minute}, std::int64_t{clock.second}});
}

std::string bannerText() {
    return "\n"
           "          ********************  K E S T R O  ********************\n"
           "          Version 1.0.0, December 2026\n"
           "\n"
           "          Kriging engine: ordinary and simple, punctual and block kriging\n"
           "          Kestro developers\n"
           "          https://kestro.example.org\n"
           "\n";
}

std::string titleSection(std::string_view TITLE) {
    return formatRecord("(/,10X,A)", {std::string(TITLE)});
}

std::string krigingTypeSection(bool ordinary) {
    return ordinary ? formatRecord("(/,10X,'ORDINARY KRIGING')", {})
                    : formatRecord("(/,10X,'SIMPLE KRIGING')", {});
}

std::string dataFileSection(std::string_view DATFIL) {
    return numeric::FreeFormatLine().str() + "\n" +
           numeric::FreeFormatLine().text(" Data File :").text(DATFIL, kLongNameLength).str() +
           "\n";
}

// Three values meet four F16.4 fields: x and y fill the first line, the average starts the second,
// and output ends where the values run out.
std::string duplicateSection(float x, float y, float averaged) {
    return formatRecord("(10X,'Duplicate point at X, Y ',2(F16.4,1X),/,10X,'Averaged : ',2(F16.4,1X))",
                        {double(x), double(y), double(averaged)});
}

std::string statisticsSection(float MEAN, float VAR, float minimum, float maximum) {
    return formatRecord(
        "(/,10X,'GENERAL MEAN . . .',F16.4,/,10X,'VARIANCE   . . . .',F16.4,/,"
        "10X,'Min        . . . .',F16.4,/,10X,'Max        . . . .',F16.4,/)",
        {double(MEAN), double(VAR), double(minimum), double(maximum)});
}

}  // namespace kestro::engine
