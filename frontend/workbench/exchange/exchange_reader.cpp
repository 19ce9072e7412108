/*
 * Wraps the free-format reader so that the first fault sticks. The constructor refuses what is not
 * a file before opening it, each read then goes through check(), which turns a bad status into a
 * message, and later reads return false without touching the input. Callers can therefore read in
 * sequence and look at error() once.
 */
#include "frontend/workbench/exchange/exchange_reader.hpp"

#include <array>

#include "frontend/common/text/input_files.hpp"

namespace kestro::workbench {

std::string exchangeError(const std::filesystem::path& path, const std::string& problem) {
    return "Error reading file " + path.string() + ": " + problem + "; press \"Calculate Variogram\" again";
}

ExchangeReader::ExchangeReader(const std::filesystem::path& path) : m_path(path) {
    if (const std::optional<std::string_view> what = frontend::notAFile(path)) {
        // Returns with no reader made; the stored error is what keeps reals() and integer() from
        // using the empty optional.
        m_error = exchangeError(m_path, "it is " + std::string(*what) + ", not a file");
        return;
    }
    m_reader.emplace(path.string());
    if (!m_reader->isOpen()) m_error = exchangeError(m_path, "it cannot be opened");
}

bool ExchangeReader::check(numeric::ReadStatus status, const char* expected) {
    if (status == numeric::ReadStatus::Ok) return true;
    if (numeric::isReadFault(status)) {
        fail(m_reader->faultText());
        return false;
    }
    const long line = m_reader->lineNumber() + (status == numeric::ReadStatus::EndOfFile ? 1 : 0);
    const std::string where = "line " + std::to_string(line);
    fail(where + (status == numeric::ReadStatus::EndOfFile ? ": the file ends before " : ": expected ") + expected);
    return false;
}

bool ExchangeReader::reals(std::span<double> values, const char* expected) {
    if (!m_error.empty()) return false;
    return check(m_reader->readReals(values), expected);
}

bool ExchangeReader::integer(std::int32_t& value, const char* expected) {
    if (!m_error.empty()) return false;
    // Read into a local first, so the caller's value stays unchanged after a fault.
    std::array<std::int32_t, 1> read{};
    if (!check(m_reader->readIntegers(read), expected)) return false;
    value = read[0];
    return true;
}

void ExchangeReader::fail(const std::string& problem) {
    // Later faults are dropped, as they may only follow from the first.
    if (m_error.empty()) m_error = exchangeError(m_path, problem);
}

}  // namespace kestro::workbench
