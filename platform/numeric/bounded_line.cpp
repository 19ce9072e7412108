/*
 * Takes characters straight from the stream's buffer, so the limit is checked before each one is
 * stored. The stream's own state is not updated that way, so the end and failure bits are set here
 * by hand, and the next call on the same stream answers from them. A result that is a fault can
 * then be put into words together with its line number.
 */
#include "platform/numeric/bounded_line.hpp"

#include <cerrno>
#include <cstring>
#include <new>
#include <streambuf>
#include <system_error>

namespace kestro::numeric {

BoundedLine readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (in.bad()) return {LineRead::Failed, "an earlier read failed"};
    if (buffer == nullptr || in.eof()) return {LineRead::End, {}};
    using Traits = std::streambuf::traits_type;
    try {
        // Cleared so that the last handler below does not report an error left by an earlier call.
        errno = 0;
        int character = buffer->sbumpc();
        if (Traits::eq_int_type(character, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            return {LineRead::End, {}};
        }
        for (;;) {
            if (Traits::eq_int_type(character, Traits::eof())) {
                // Input "a\nb" gives Line "a", Line "b", then End through this bit.
                in.setstate(std::ios::eofbit);
                return {LineRead::Line, {}};
            }
            const char read = Traits::to_char_type(character);
            if (read == '\n') return {LineRead::Line, {}};
            // Tested after the line feed: with limit 3, "abc\n" is a Line, while "abcd" is
            // TooLong, with "abc" stored and the "d" already consumed.
            if (line.size() >= limit) return {LineRead::TooLong, {}};
            line.push_back(read);
            character = buffer->sbumpc();
        }
    } catch (const std::bad_alloc&) {
        in.setstate(std::ios::badbit);
        return {LineRead::Failed, "not enough memory for the line"};
    } catch (const std::system_error& error) {
        // The file buffer reports a failed read (a folder, an I/O error) this way.
        in.setstate(std::ios::badbit);
        return {LineRead::Failed, error.code().value() != 0 ? error.code().message() : std::string(error.what())};
    } catch (const std::exception& error) {
        in.setstate(std::ios::badbit);
        return {LineRead::Failed, errno != 0 ? std::string(std::strerror(errno)) : std::string(error.what())};
    }
}

std::string lineFaultText(long lineNumber, const BoundedLine& read) {
    const std::string line = "line " + std::to_string(lineNumber);
    switch (read.result) {
    case LineRead::TooLong: return line + " is longer than " + std::to_string(kLongestLine) + " characters";
    case LineRead::Failed: return (lineNumber > 1 ? line : std::string("the file")) + " cannot be read: " + read.reason;
    case LineRead::Line:
    case LineRead::End: break;
    }
    return {};
}

}  // namespace kestro::numeric
