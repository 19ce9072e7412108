#pragma once
// Reads the records of a file pairstat wrote, free format, and words the
// first fault as the message the user sees: the file, the line, what was
// expected there, and what to do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/numeric/free_format_reader.hpp"

namespace kestro::workbench {

class ExchangeReader {
public:
    // Opens `path` only when it is a file: a named pipe there would hold the
    // window until someone writes to it.
    explicit ExchangeReader(const std::filesystem::path& path);

    bool isOpen() const { return m_reader && m_reader->isOpen(); }
    // The first fault met; empty while every read succeeded.
    const std::string& error() const { return m_error; }

    // One record of reals or one whole number; false after a fault (this or
    // an earlier one), whose message error() then holds.
    bool reals(std::span<double> values, const char* expected);
    bool integer(std::int32_t& value, const char* expected);
    // Records a fault of the values read rather than of their form.
    void fail(const std::string& problem);
    // 1-based number of the last line read.
    long line() const { return m_reader ? m_reader->lineNumber() : 0; }

private:
    bool check(numeric::ReadStatus status, const char* expected);

    std::filesystem::path m_path;
    std::optional<numeric::FreeFormatReader> m_reader;
    std::string m_error;
};

// "Error reading file <path>: <problem>; press \"Calculate Variogram\" again".
std::string exchangeError(const std::filesystem::path& path, const std::string& problem);

}  // namespace kestro::workbench
