#pragma once
// The records of a kriged output file, read back for tests: the heading line
// is skipped, every other line must hold the five numbers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestro::engine::testing {

struct OutputRecord {
    long point = 0;
    double x = 0, y = 0, prediction = 0, error = 0;
};

inline std::vector<OutputRecord> parseRecords(const std::string& text) {
    std::vector<OutputRecord> records;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        OutputRecord r;
        fields >> r.point >> r.x >> r.y >> r.prediction >> r.error;
        EXPECT_FALSE(fields.fail()) << "unreadable record: " << line;
        records.push_back(r);
    }
    return records;
}

}  // namespace kestro::engine::testing
