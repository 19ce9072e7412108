// Layouts of the engine's output lines, each worked out by hand from its
// edit descriptors.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "platform/files/testing/temp_folder.hpp"
#include "platform/numeric/free_format_reader.hpp"

namespace kestro::engine {
namespace {

// Expected lines are built from counted blanks, so a field's width can be checked by adding the
// count to the length of the text beside it.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(KrigedOutputLayout, HeaderNamesRightAlignedWithoutTrailingBlanks) {
    EXPECT_EQ(krigedOutputHeader(), "     No" + blanks(11) + "X" + blanks(10) + blanks(11) + "Y" +
                                        blanks(10) + "   Predicted" + blanks(10) + "     SE_Pred\n");
}

// A record is the point number in 10 columns, then four fields of 18 with a blank before each. So
// "100.000" has 12 blanks in front (1 + 18 - 7) and "-99.00000" has 10 (1 + 18 - 9). Coordinates
// take three decimals, the prediction and its error five.
TEST(KrigedOutputLayout, Records) {
    struct Case {
        std::int64_t point;
        double x, y;
        float prediction, error;
        std::string expected;
    };
    // The second case also shows rounding, -12.0626 to -12.063, and kFailedValue printed like an
    // ordinary number. In the third, 1E15 with three decimals needs 16 + 1 + 3 = 20 characters,
    // two more than the field has; the fields after it keep their columns.
    const Case cases[] = {
        {1, 100.0, 200.5, 3.25f, 0.5f,
         "         1" + blanks(12) + "100.000" + blanks(12) + "200.500" + blanks(12) + "3.25000" +
             blanks(12) + "0.50000\n"},
        {1234567, -12.0626, 0.0, kFailedValue, kFailedValue,
         "   1234567" + blanks(12) + "-12.063" + blanks(14) + "0.000" + blanks(10) + "-99.00000" +
             blanks(10) + "-99.00000\n"},
        // A coordinate too wide for F18.3 fills its field with asterisks.
        {2, 1E15, 1.0, 1.0f, 0.0f,
         "         2 " + std::string(18, '*') + blanks(14) + "1.000" + blanks(12) + "1.00000" +
             blanks(12) + "0.00000\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(krigedOutputRecord(c.point, c.x, c.y, c.prediction, c.error), c.expected) << c.point;
}

// The width is 20 whatever the code: 9 letters and 11 blanks for SPHERICAL, 18 and 2 for the
// longer names. Codes 0 and 10 lie just outside the range 1 to 9 and give 20 blanks rather than an
// error.
TEST(ModelNames, PaddedToTwentyAndBlankOutsideTheCodes) {
    EXPECT_EQ(modelName(1), "SPHERICAL" + blanks(11));
    EXPECT_EQ(modelName(6), "GENERALISED CAUCHY  ");
    EXPECT_EQ(modelName(9), "DOUBLE_EXPONENTIAL  ");
    EXPECT_EQ(modelName(0), blanks(20));
    EXPECT_EQ(modelName(10), blanks(20));
}

// The names are right-aligned in 7 columns with 10 blanks between them. The five in `start` are
// common to the groups; code 7 adds Alfa and code 9 adds C2 and A2, in both cases before RMSE,
// which stays last.
TEST(ParameterFileLayout, HeaderPerModelGroup) {
    const std::string gap = blanks(10);
    const std::string start = "      X" + gap + "      Y" + gap + "     C0" + gap + "     C1" + gap + "     A1" + gap;
    EXPECT_EQ(parameterFileHeader(1), start + "   RMSE\n");
    EXPECT_EQ(parameterFileHeader(7), start + "   Alfa" + gap + "   RMSE\n");
    EXPECT_EQ(parameterFileHeader(9), start + "     C2" + gap + "     A2" + gap + "   RMSE\n");
}

TEST(ParameterFileLayout, RowsCarryTheModelsParameters) {
    kestro::fit::ModelSettings model;
    model.MODTYP = 8;
    model.CO = 0.5f;
    model.C1 = 2.0f;
    model.A1 = 450.0f;
    model.C2 = 0.25f;
    model.A2 = 1000.0f;
    // F18.3 twice, then G15.6: 0.1 <= |v| < 1E6 in F11.(6-k) and 4 blanks.
    const std::string g05 = "   0.500000    ";
    const std::string g2 = "    2.00000    ";
    // 450 has three digits before the point, so k is 3 and F11.3 gives 450.000; 1000 has four, so
    // F11.2 gives 1000.00. Both show six significant digits, and the 4 blanks bring the field to
    // 15 columns.
    const std::string g450 = "    450.000    ";
    const std::string g025 = "   0.250000    ";
    const std::string g1000 = "    1000.00    ";
    // RMSE ends the row, so the 4 blanks that would follow it are cut. A zero prints with five
    // decimals, where 0.5 in the second row below has six.
    EXPECT_EQ(parameterFileRow(10.0, 20.0, model, 0.0f),
              blanks(12) + "10.000 " + blanks(12) + "20.000 " + g05 + " " + g2 + " " + g450 + " " +
                  g025 + " " + g1000 + " " + "    0.00000\n");
    // C2 and A2 still hold their values from above, yet must not appear: the model code decides
    // which parameters a row carries, not whether they are set.
    model.MODTYP = 2;
    EXPECT_EQ(parameterFileRow(1.0, 2.0, model, 0.5f),
              blanks(13) + "1.000 " + blanks(13) + "2.000 " + g05 + " " + g2 + " " + g450 + " " +
                  "   0.500000\n");
}

TEST(ReportSections, ModelSectionForEachGroup) {
    kestro::fit::ModelSettings settings;
    settings.MODTYP = 1;
    settings.CO = 0.005f;
    settings.C1 = 0.18f;
    settings.A1 = 450.0f;
    const kestro::files::testing::TempFolder folder;  // holds no model descriptions
    const auto& none = folder.path();
    // This part comes out whatever the third argument of modelSection is, so both calls below are
    // compared against it.
    const std::string head = "\n\n" + blanks(10) + "Sigma square (uncertainty in data) = " + blanks(6) +
                             "0.0000\n\n\n" + blanks(10) + "Variogram Model : SPHERICAL\n";
    // Numbers show five significant digits: 0.005 is below 0.1 and takes the exponent form, while
    // 0.18 and 450 are printed plainly, with the blanks after them cut.
    EXPECT_EQ(modelSection(0.0f, settings, false, none),
              head + "\n\n" + blanks(10) + "PARAMETERS :\n" + blanks(27) + "C0 =  0.50000E-02\n" +
                  blanks(27) + "C1 =  0.18000\n" + blanks(27) + "A1 =   450.00\n");
    // With true the parameters are left out although they are set. The folder has no model.kpx, so
    // no description takes their place and no error text appears.
    EXPECT_EQ(modelSection(0.0f, settings, true, none), head);

    // This group's number fields are one column wider and its labels start further left, so the
    // fields still end in the same column: 27 + 4 + 13, 26 + 4 + 14 and 24 + 6 + 14 are all 44.
    // Only these two lines are looked for, not the whole section.
    settings.MODTYP = 5;
    settings.ALFA = 1.5f;
    const std::string shape = modelSection(0.0f, settings, false, none);
    EXPECT_NE(shape.find(blanks(26) + "C0 =   0.50000E-02\n"), std::string::npos) << shape;
    EXPECT_NE(shape.find(blanks(24) + "ALFA =    1.5000\n"), std::string::npos) << shape;
}

// The block wanted starts after the line with the model's name and ends at the next "#". The text
// before it, which belongs to another model, and the text after it must both stay out. Copied
// lines are indented by 11 and padded to 60 columns: 30 + 30 and 21 + 39.
TEST(ReportSections, ModelDescriptionBlockIsCopied) {
    const kestro::files::testing::TempFolder folder;
    folder.write("model.kpx", "'EXPONENTIAL' block\nnot this one\n#\nSPHERICAL\ngamma rises as 1.5 t - 0.5 t^3\n"
                              "and stays at the sill\n#\nafter the block\n");
    kestro::fit::ModelSettings settings;
    settings.MODTYP = 1;
    const std::string text = modelSection(0.0f, settings, true, folder.path());
    const std::string expected = " \n         Function : \n" + blanks(11) +
                                 "gamma rises as 1.5 t - 0.5 t^3" + blanks(30) + "\n" + blanks(11) +
                                 "and stays at the sill" + blanks(39) + "\n";
    // This must come before the subtraction below: the sizes are unsigned, so a shorter text would
    // wrap round to a huge position and substr would throw instead of reporting a failed check.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// Both the empty line and the one holding only blanks are dropped without ending the block. The
// file has CR LF line ends, and the CR must neither hide the model's name or the "#" nor reach the
// output, where it would upset the padding to 60 columns (5 + 55, 6 + 54).
TEST(ReportSections, ModelDescriptionPassesOverLinesWithoutAValue) {
    const kestro::files::testing::TempFolder folder;
    folder.write("model.kpx", "SPHERICAL\r\nfirst\r\n\r\n   \r\nsecond\r\n#\r\n");
    kestro::fit::ModelSettings settings;
    settings.MODTYP = 1;
    const std::string text = modelSection(0.0f, settings, true, folder.path());
    const std::string expected = " \n         Function : \n" + blanks(11) + "first" + blanks(55) + "\n" +
                                 blanks(11) + "second" + blanks(54) + "\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST(ReportSections, SettingsLines) {
    EXPECT_EQ(radiusSection(123.456f), blanks(10) + "SEARCH RADIUS      123.\n");
    // Rows come before columns in the arguments; 51 and 50 differ, so swapping them would show.
    // The counts are right-aligned in 10 columns, as 8 + 2 and 6 + 4.
    EXPECT_EQ(regularGridSection(20.0f, 51, 50, 2550),
              "\n" + blanks(10) + "DISTANCE BETWEEN INTERPOLATIONS       20.0\n" + blanks(10) +
                  "NUMBER OF ROWS           = " + blanks(8) + "51\n" + blanks(10) +
                  "NUMBER OF COLUMNS        = " + blanks(8) + "50\n" + blanks(10) +
                  "NUMBER OF INTERPOLATIONS = " + blanks(6) + "2550\n\n");
    EXPECT_EQ(neighbourLimitsSection(10, 61),
              "\n" + blanks(10) + "MINIMUM NUMBER OF DATA POINTS REQUIRED PER INTERPOLATION" +
                  blanks(8) + "10\n" + blanks(10) +
                  "MAXIMUM NUMBER OF DATA POINTS REQUIRED PER INTERPOLATION" + blanks(8) + "61\n\n");
    EXPECT_EQ(dataCountSection(400), "\n" + blanks(10) + "NUMBER OF DATA POINTS : " + blanks(7) +
                                         "400\n\n\n");
    // The two failure lines print coordinates differently. Here they have four significant digits,
    // so 1234.25 becomes "1234." with 4 blanks after it and 0.5 becomes 0.5000; in the failed
    // search line below they have four decimals.
    EXPECT_EQ(failedKrigingLine(7, 1234.25, 0.5),
              "  ** FAIL INTERPOLATION  AT POINT          7 X  =" + blanks(9) + "1234.    " +
                  "  Y =" + blanks(8) + "0.5000\n");
    EXPECT_EQ(failedSearchLine(8, 1.0, -2.0),
              "  ** FAIL SEARCHING NEIGHBOURHOOD FOR POINT          8 X  =" + blanks(12) +
                  "1.0000  Y =" + blanks(11) + "-2.0000\n");
    EXPECT_EQ(elapsedTimeSection(3), "\n" + blanks(10) + "Elapsed time (seconds) :" + blanks(9) + "3\n\n");
}

// Rectangles hold coordinates relative to the false origin, in the order low x, high x, low y,
// high y. With 10000 added, the grid's x range of 1 to 9 prints as 10001 to 10009, while y has an
// origin of 0 and stays as it is. The grid's four values all differ, so a mixed-up pair would
// show.
TEST(ReportSections, RectanglesAddTheFalseOriginBack) {
    const Rectangle data{0.0f, 10.0f, 0.0f, 5.0f};
    const Rectangle grid{1.0f, 9.0f, 2.0f, 4.0f};
    const std::string text = rectanglesSection(data, grid, FalseOrigin{10000.0, 0.0});
    EXPECT_EQ(text, "\n" + blanks(10) + "DATA RECTANGLE\n" + blanks(20) + "MINIMUM X   10000.000" +
                        blanks(5) + "MAXIMUM X   10010.000\n" + blanks(20) + "MINIMUM Y       0.000" +
                        blanks(5) + "MAXIMUM Y       5.000\n" + blanks(10) + "INTERPOLATION RECTANGLE\n" +
                        blanks(20) + "MINIMUM X   10001.000" + blanks(5) + "MAXIMUM X   10009.000\n" +
                        blanks(20) + "MINIMUM Y       2.000" + blanks(5) + "MAXIMUM Y       4.000\n\n");
}

TEST(SummaryFile, ReadsBackWithSevenDigits) {
    Summary summary;
    summary.xLow = 10000.5f;
    summary.xHigh = 10999.25f;
    summary.yLow = -3.125f;
    summary.yHigh = 7.0f;
    summary.pointCount = 2550;
    summary.outputFile = "kriged.txt";
    const std::string text = summaryFileText(summary);
    std::istringstream in(text);
    numeric::FreeFormatReader reader(in);
    double values[2];
    // The last two pairs are ranges not set above, so they show the defaults of Summary: a low of
    // 9.9E10 and a high of -9.9E10, the wrong way round for a real range.
    const double expected[4][2] = {{10000.5, 10999.25}, {-3.125, 7.0}, {9.9E10f, -9.9E10f}, {9.9E10f, -9.9E10f}};
    for (const auto& pair : expected) {
        // The reader carries on from where it stopped, so the order of these reads is the order of
        // the file: four pairs, the count, then the name. A failed read stops the test, as the
        // values would mean nothing.
        ASSERT_EQ(reader.readReals(values), numeric::ReadStatus::Ok);
        // Both sides are narrowed to float because seven digits need not give back the same
        // double; 9.9E10f, for one, is not exactly 9.9E10.
        EXPECT_EQ(float(values[0]), float(pair[0]));
        EXPECT_EQ(float(values[1]), float(pair[1]));
    }
    double count[1];
    ASSERT_EQ(reader.readReals(count), numeric::ReadStatus::Ok);
    EXPECT_EQ(count[0], 2550.0);
    std::string name;
    ASSERT_EQ(reader.readText(name), numeric::ReadStatus::Ok);
    EXPECT_EQ(name, "kriged.txt");
}

}  // namespace
}  // namespace kestro::engine
