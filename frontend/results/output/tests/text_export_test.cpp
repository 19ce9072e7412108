// The delimited text export and "congrd.kpx", byte for byte.
#include <gtest/gtest.h>

#include "frontend/results/output/congrd_file.hpp"
#include "frontend/results/output/text_export.hpp"
#include "platform/files/testing/temp_folder.hpp"

using namespace kestro::frontend;

namespace {

// As the engine writes them: a kriged point, a missing prediction with a
// point number above 32767, a failed point, a ten-digit point number.
const std::string kKriged =
    "     No           X                     Y                     Predicted             SE_Pred\n"
    "         1            10.000            20.500             1.50000             0.25000\n"
    "     40000        123456.789            -0.500         -9999.00000             0.00000\n"
    "         3             0.000          1000.000           -99.00000           -99.00000\n"
    "1234567890             0.125             0.000             0.00001             1.00000\n";

// One conversion of kKriged: name labels a failed expectation, and text is the whole output file,
// line ends included.
struct ExportCase {
    const char* name;
    TextExportOptions options;
    std::string text;
};

// Every case converts the same kKriged, so the rows differ only through the options. Leaving out
// missing values drops point 40000, whose prediction is -9999, but keeps point 3, because the -99
// of a failed point still counts as a prediction. The header words are parted by a single
// separator, while the Space and Tab rows also carry each number's sign place and trailing blank:
// 10 and 20.5 give " 10  20.5 " under a header "X Y".
const std::vector<ExportCase> kExports = {
    {"comma, defaults", {FieldEnd::Comma, true, false, true},
     "X,Y,Predicted,SD\r\n"
     "10,20.5,1.5,.25\r\n"
     "123456.789,-.5,-9999,0\r\n"
     "0,1000,-99,-99\r\n"
     ".125,0,1E-05,1\r\n"},
    {"comma, row numbers, no missing", {FieldEnd::Comma, true, true, false},
     "No,X,Y,Predicted,SD\r\n"
     "1,10,20.5,1.5,.25\r\n"
     "3,0,1000,-99,-99\r\n"
     "1234567890,.125,0,1E-05,1\r\n"},
    {"space, row numbers", {FieldEnd::Space, true, true, true},
     "No X Y Predicted SD\r\n"
     " 1  10  20.5  1.5  .25 \r\n"
     " 40000  123456.789 -.5 -9999  0 \r\n"
     " 3  0  1000 -99 -99 \r\n"
     " 1234567890  .125  0  1E-05  1 \r\n"},
    {"space, no header, no missing", {FieldEnd::Space, false, false, false},
     " 10  20.5  1.5  .25 \r\n"
     " 0  1000 -99 -99 \r\n"
     " .125  0  1E-05  1 \r\n"},
    {"tab", {FieldEnd::Tab, true, false, true},
     "X\tY\tPredicted\tSD\r\n"
     " 10 \t 20.5 \t 1.5 \t .25 \r\n"
     " 123456.789 \t-.5 \t-9999 \t 0 \r\n"
     " 0 \t 1000 \t-99 \t-99 \r\n"
     " .125 \t 0 \t 1E-05 \t 1 \r\n"},
    {"tab, no header, row numbers", {FieldEnd::Tab, false, true, true},
     " 1 \t 10 \t 20.5 \t 1.5 \t .25 \r\n"
     " 40000 \t 123456.789 \t-.5 \t-9999 \t 0 \r\n"
     " 3 \t 0 \t 1000 \t-99 \t-99 \r\n"
     " 1234567890 \t .125 \t 0 \t 1E-05 \t 1 \r\n"},
};

// The protected base still leaves write, read and path open to the test bodies, because TEST_F
// makes each body a member of a class derived from this one.
class TextExport : public ::testing::Test, protected kestro::files::testing::TempFolder {};

// All cases write to the same output name, so from the second case on an existing converted file
// has to be replaced as well.
TEST_F(TextExport, EachSeparatorAndOptionByteForByte) {
    const auto input = write("kriged.txt", kKriged);
    for (const ExportCase& c : kExports) {
        EXPECT_EQ(convertKrigedFile(input, path() / "kriged_output.txt", c.options), std::nullopt) << c.name;
        EXPECT_EQ(read("kriged_output.txt"), c.text) << c.name;
    }
    // The input and the converted file, no partial file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path()), {}), 2);
}

TEST_F(TextExport, AHeaderOnlyFileGivesTheHeaderOnly) {
    // Cuts just after the first line end, which keeps the title line and none of the records.
    const auto input = write("kriged.txt", kKriged.substr(0, kKriged.find('\n') + 1));
    EXPECT_EQ(convertKrigedFile(input, path() / "out.txt", TextExportOptions{}), std::nullopt);
    EXPECT_EQ(read("out.txt"), "X,Y,Predicted,SD\r\n");
}

// The converted file is never the kriged output file itself, and a failed
// conversion leaves an earlier converted file as it was.
TEST_F(TextExport, FailuresNameTheFileAndKeepEarlierFiles) {
    const auto input = write("kriged.txt", kKriged);
    // The extra "." makes this path differ from the input's as text though both lead to one file,
    // so comparing the two spellings would not be enough to refuse it.
    auto message = convertKrigedFile(input, path() / "." / "kriged.txt", TextExportOptions{});
    // An assertion rather than an expectation, because the next line dereferences the message.
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("is the kriged output file itself"), std::string::npos) << *message;
    EXPECT_EQ(read("kriged.txt"), kKriged);

    write("earlier.txt", "earlier\r\n");
    // The output exists beforehand here, so the test can tell an untouched file from one emptied
    // or replaced by the failure.
    message = convertKrigedFile(path() / "missing.txt", path() / "earlier.txt", TextExportOptions{});
    ASSERT_TRUE(message);
    EXPECT_NE(message->find((path() / "missing.txt").string() + " does not exist"), std::string::npos) << *message;
    EXPECT_EQ(read("earlier.txt"), "earlier\r\n");

    const auto broken = write("broken.txt", kKriged + "5 1 2 abc 4\n");
    message = convertKrigedFile(broken, path() / "earlier.txt", TextExportOptions{});
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("not a number at line 6"), std::string::npos) << *message;
    EXPECT_EQ(read("earlier.txt"), "earlier\r\n");

    // The input is good this time and the output's folder does not exist, so the failure comes
    // from the writing and the message has to name the output.
    message = convertKrigedFile(input, path() / "no folder" / "out.txt", TextExportOptions{});
    ASSERT_TRUE(message);
    EXPECT_NE(message->find((path() / "no folder" / "out.txt").string()), std::string::npos) << *message;
}

// The file is five CR LF lines: the folder, the three file names, then the format code with a
// blank on either side, 2 for ArcAscii and 1 for Surfer.
TEST_F(TextExport, CongrdHoldsTheNamesAsTypedAndTheFormatCode) {
    GridConversion conversion{"/data/runs 2", "kriged.txt", "kriged.asc", "sd_kriged.asc", GridFormat::ArcAscii};
    EXPECT_EQ(writeCongrdFile(path(), conversion), std::nullopt);
    EXPECT_EQ(read("congrd.kpx"), "/data/runs 2\r\nkriged.txt\r\nkriged.asc\r\nsd_kriged.asc\r\n 2 \r\n");
    // The second write replaces the first file completely. An empty folder still takes up its
    // line, so the names stay at their positions, and the comma and quotes in a name are written
    // without quoting or escaping.
    conversion = {"", "k, \"quoted\".txt", "a.grd", "b.grd", GridFormat::Surfer};
    EXPECT_EQ(writeCongrdFile(path(), conversion), std::nullopt);
    EXPECT_EQ(read("congrd.kpx"), "\r\nk, \"quoted\".txt\r\na.grd\r\nb.grd\r\n 1 \r\n");
    EXPECT_TRUE(writeCongrdFile(path() / "missing", conversion));
}

}  // namespace
