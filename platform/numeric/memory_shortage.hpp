#pragma once
// Memory that ran out at one of a program's large holdings (its data, an
// index over them, a kriging system per thread, a lag table): what could not
// be held, about how many bytes it takes and what the user may change, so
// that the program stops with a message that says so instead of ending on
// an unexpected error.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace kestro::numeric {

class MemoryShortage : public std::bad_alloc {
public:
    MemoryShortage(std::string_view holding, double bytes, std::string_view advice);
    // "cannot hold <holding>"
    const char* what() const noexcept override { return m_what.c_str(); }
    const std::string& holding() const { return m_holding; }
    double bytes() const { return m_bytes; }
    const std::string& advice() const { return m_advice; }

private:
    std::string m_holding;
    double m_bytes;
    std::string m_advice;
    std::string m_what;
};

// Calls `make` and turns memory running out inside it into a MemoryShortage
// for `holding`; a shortage `make` names itself passes unchanged.
template <typename Make>
decltype(auto) holdOrThrow(std::string_view holding, double bytes, std::string_view advice, Make&& make) {
    try {
        return make();
    } catch (const MemoryShortage&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw MemoryShortage(holding, bytes, advice);
    }
}

// A count with its thousands grouped, for a message: "3,000,000,000".
std::string groupedCount(std::int64_t count);

}  // namespace kestro::numeric
