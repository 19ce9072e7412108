/*
 * Turns a grid conversion into five unlabelled lines and writes them to the given folder; as only
 * its position tells what a line means, their order must not change.
 */
#include "frontend/results/output/congrd_file.hpp"

#include "frontend/common/text/line_file.hpp"
#include "frontend/common/text/number_text.hpp"

namespace kestro::frontend {

std::vector<std::string> congrdLines(const GridConversion& conversion) {
    return {conversion.outputDirectory, conversion.krigedFile, conversion.krigedGridFile,
            conversion.deviationGridFile, numberText(static_cast<int>(conversion.format))};
}

std::optional<std::string> writeCongrdFile(const std::filesystem::path& folder, const GridConversion& conversion) {
    return writeLineFile(folder / kCongrdFileName, congrdLines(conversion));
}

}  // namespace kestro::frontend
