#pragma once
// The data-file column scan without a window: the first four lines of a data
// file, the number of columns guessed from lines 2 to 4, the columns
// proposed to the user and the checks of the user's choice.
#include <array>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::frontend {

// The most columns the scan accepts without a warning, and the most the engine reads.
inline constexpr int kMaximumScannedColumns = 50;
inline constexpr int kMaximumEngineColumns = 300;

namespace scan_text {
inline constexpr std::string_view tooManyColumns = "Error, Max No. Column = 50";
inline constexpr std::string_view columnBeyondCount = "Error, Column x, y, z > No. Column";
inline constexpr std::string_view tooManyForEngine = "Error, No. columns > 300";
}  // namespace scan_text

enum class ScanStatus {
    Ok,
    NotFound,     // no file of that name
    NotAFile,     // a named pipe, folder, device, ... (problem says which); never opened
    Unreadable,   // a file, but it cannot be opened or read, or a line is too long (problem says why)
    TooFewLines,  // it ends before its fourth line
};

// Error numbers of the scan's failures, as the forms program has always
// reported them after "Bad File, Error occured # ".
inline constexpr int kReadPastEndError = 62;
inline constexpr int kFileAccessError = 75;
inline constexpr int kDeviceError = 57;

struct ColumnScan {
    ScanStatus status = ScanStatus::NotFound;
    // Line 1 (shown only), then lines 2, 3 and 4, without their line ends.
    std::array<std::string, 4> lines;
    // Items on lines 2 to 4, and the integer part of a third of them.
    std::size_t itemCount = 0;
    int columns = 0;
    int errorNumber = 0;
    // NotAFile: what stands at the name; Unreadable: the fault, naming the line.
    std::string problem;
};

// Reads the first four lines of the file and counts the items of lines 2 to
// 4 in memory; nothing is written anywhere. Only a file is opened, and no
// line is read past numeric::kLongestLine characters.
ColumnScan scanDataFile(const std::filesystem::path& path);
// The same on an open stream (a file that exists).
ColumnScan scanDataLines(std::istream& in);

// The items of a text as the forms program's item reader takes them: a
// number ends at a blank, a comma or a line end; a word is one item.
std::size_t countItems(std::string_view text);

// The message for a scan that failed, naming the file as it was given; a
// file that is not one, or a line too long, is told on a line of its own
// after the error number.
std::string scanFailureMessage(const ColumnScan& scan, std::string_view name);

struct ProposedColumns {
    double x = 1;
    double y = 2;
    double z = 3;
};

// The columns the chooser proposes from the main window's current ones: x 1
// when it is 0 or less, y 2 when it is 0 or less, and the counted column
// count as value column when it is 0 or less or beyond the count. x and y
// are not compared with the count.
ProposedColumns proposeColumns(int columns, double x, double y, double z);

// The chooser's OK: the message that keeps it open when a column lies beyond
// the column count, nothing when the choice can be copied.
std::optional<std::string_view> chosenColumnsError(double count, double x, double y, double z);

}  // namespace kestro::frontend
