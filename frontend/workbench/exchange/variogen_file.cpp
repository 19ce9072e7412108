/*
 * Formats a request as text without checking any of its values; the order of this initialiser list
 * is the order of the lines, so a moved entry changes what the reader of the request takes it for.
 */
#include "frontend/workbench/exchange/variogen_file.hpp"

#include "frontend/common/text/print_line.hpp"

namespace kestro::workbench {

std::vector<std::string> variogenLines(const VariogramRequest& request) {
    using frontend::PrintLine;
    return {
        request.dataFile,
        PrintLine()
            .number(request.columnCount)
            .nextZone()
            .number(request.xColumn)
            .nextZone()
            .number(request.yColumn)
            .nextZone()
            .number(request.valueColumn)
            .str(),
        PrintLine().number(request.missingValue).str(),
        PrintLine().number(request.maxLagDistance).nextZone().number(request.lagCount).str(),
        PrintLine().number(request.lagTolerance).str(),
    };
}

}  // namespace kestro::workbench
