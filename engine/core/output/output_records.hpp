#pragma once
// Lines of the kriged output file, the parameter file and "out.kov", and the
// model section of the report.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/fit/variogram_parameters.hpp"
#include "platform/numeric/fixed_field.hpp"

namespace kestro::engine {

// Value written for a point that could not be kriged.
inline constexpr float kFailedValue = -99.0f;

// The kriged output's fields of x and y, and of the prediction and its
// standard error: what they cannot hold is written as asterisks, which no
// reader takes for a number.
inline constexpr numeric::FixedField kCoordinateField{18, 3};
inline constexpr numeric::FixedField kValueField{18, 5};
// What a field writes, for a message: "F18.5: from -99999999999.99999 to 999999999999.99999".
std::string fieldRangeText(const numeric::FixedField& field);

std::string krigedOutputHeader();
std::string krigedOutputRecord(std::int64_t point, double x, double y, float prediction,
                               float standardError);

// The model's 20-character name ("SPHERICAL" ... "DOUBLE_EXPONENTIAL"),
// blank-padded; blank for a code outside 1-9.
std::string modelName(std::int32_t MODTYP);

// Parameter file: the header for the model group and one row per point.
std::string parameterFileHeader(std::int32_t MODTYP);
std::string parameterFileRow(double x, double y, const fit::ModelSettings& model, float rmse);

struct Summary {
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;  // false origin added back
    float predictionLow = 9.9E10f, predictionHigh = -9.9E10f;
    float errorLow = 9.9E10f, errorHigh = -9.9E10f;
    std::int64_t pointCount = 0;
    std::string outputFile;  // OUTFIL
};
inline constexpr std::string_view kSummaryFileName = "out.kov";
// The six free-format records of "out.kov".
std::string summaryFileText(const Summary& summary);

// The optional model description file, read from the output directory.
inline constexpr std::string_view kModelDescriptionFileName = "model.kpx";

// The report's model section: sigma square as given, model name, parameters
// (global variogram only) and the block of "model.kpx" in `directory` when
// present.
std::string modelSection(float SIGSQR, const fit::ModelSettings& model, bool local,
                         const std::filesystem::path& directory);

}  // namespace kestro::engine
