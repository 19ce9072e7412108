#pragma once
// The example field of examples/ for runs of the built engine: its records,
// written again with the coordinates or values in other units or a record
// added, and its control file with keys replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/test_files.hpp"

namespace kestro::engine::testing {

inline const std::string kExampleFolder = KESTRO_SOURCE_DIR "/examples/";

struct ExampleRecord {
    double x = 0, y = 0, value = 0;
};

// The 400 records of examples/soil_carbon.txt.
inline std::vector<ExampleRecord> exampleRecords() {
    std::istringstream in(readFile(kExampleFolder + "soil_carbon.txt"));
    std::string heading;
    std::getline(in, heading);
    std::vector<ExampleRecord> records;
    for (ExampleRecord r; in >> r.x >> r.y >> r.value;) records.push_back(r);
    return records;
}

// The shortest text that reads back as the same 64-bit value.
inline std::string shortestText(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A data file of the records under the example's heading.
inline std::string exampleDataText(const std::vector<ExampleRecord>& records) {
    std::string text = "easting northing carbon\n";
    for (const ExampleRecord& r : records)
        text += shortestText(r.x) + " " + shortestText(r.y) + " " + shortestText(r.value) + "\n";
    return text;
}

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// examples/control.txt with the value of each key named (in any case)
// replaced, as the front end writes a line: "key= value".
inline std::string exampleControl(const KeyValues& changes) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    std::istringstream in(readFile(kExampleFolder + "control.txt"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        for (const auto& [key, value] : changes)
            if (equals != std::string::npos && lower(line.substr(0, equals)) == lower(key))
                line = line.substr(0, equals) + "= " + value;
        text += line + "\r\n";
    }
    for (const auto& [key, value] : changes)
        EXPECT_NE(lower(text).find("\r\n" + lower(key) + "="), std::string::npos) << "no key " << key;
    return text;
}

}  // namespace kestro::engine::testing
