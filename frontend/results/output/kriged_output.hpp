#pragma once
// Reading the kriged output file: one header line, then records of five
// numbers (point number, x, y, prediction, standard error) taken as items,
// five to a record, whatever the line layout.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "frontend/common/text/item_reader.hpp"
#include "frontend/results/output/read_failure.hpp"

namespace kestro::frontend {

// The prediction of a point without an estimate.
inline constexpr double kMissingPrediction = -9999;

struct KrigedRecord {
    double point = 0;
    double x = 0;
    double y = 0;
    double prediction = 0;
    double standardError = 0;

    bool hasPrediction() const { return prediction != kMissingPrediction; }
    // A negative standard error is no estimate: the engine writes -99 as
    // prediction and standard error of a point it could not krige. (A
    // prediction of -99 with a standard error of 0 or more is a value.)
    bool hasEstimate() const { return hasPrediction() && standardError >= 0; }
};

class KrigedOutputReader {
public:
    // Opens the file and passes over its header line.
    explicit KrigedOutputReader(const std::filesystem::path& file);

    // The next record; nothing at the end of the file or when the file
    // cannot be read on (then failure() says why).
    std::optional<KrigedRecord> next();
    const std::optional<ReadFailure>& failure() const { return m_failure; }

private:
    std::filesystem::path m_path;
    std::ifstream m_file;
    ItemReader m_items;
    std::optional<ReadFailure> m_failure;
};

}  // namespace kestro::frontend
