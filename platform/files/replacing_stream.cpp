/*
 * Hands text written with << straight to a ReplacingFile. The buffer has no put area, so single
 * characters arrive through overflow() and blocks through xsputn(), and a failed write returns a
 * short count that turns the stream bad. Until open() succeeds the stream is bad and drops its
 * text.
 */
#include "platform/files/replacing_stream.hpp"

#include <string_view>

namespace kestro::files {

ReplacingStream::ReplacingStream() : std::ostream(nullptr) {
    // The base gets nullptr because m_buffer is not constructed yet at that point; rdbuf() clears
    // the error state, so badbit must be set after it.
    rdbuf(&m_buffer);
    setstate(std::ios::badbit);
}

ReplacingStream::~ReplacingStream() = default;

void ReplacingStream::open(const std::filesystem::path& name, ReplacingFile::OnStop onStop) {
    m_file = std::make_unique<ReplacingFile>(name, onStop);
    m_buffer.file = m_file.get();
    if (m_file->isOpen()) clear();
    else setstate(std::ios::badbit);
}

ReplacingFile::Status ReplacingStream::status() const {
    return m_file ? m_file->status() : ReplacingFile::Status::NotCreated;
}

TargetKind ReplacingStream::kind() const { return m_file ? m_file->kind() : TargetKind::Absent; }

bool ReplacingStream::commit() {
    if (!m_file) return true;
    const bool committed = m_file->commit();
    if (!committed) setstate(std::ios::badbit);
    return committed;
}

void ReplacingStream::discard() {
    if (m_file) m_file->discard();
    setstate(std::ios::badbit);
}

ReplacingStream::Buffer::int_type ReplacingStream::Buffer::overflow(int_type character) {
    // With eof there is no character to write, and any value but eof reports success.
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    const char byte = traits_type::to_char_type(character);
    return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
}

std::streamsize ReplacingStream::Buffer::xsputn(const char* text, std::streamsize count) {
    if (file == nullptr || !file->isOpen() || file->failed()) return 0;
    file->write(std::string_view(text, static_cast<std::size_t>(count)));
    return file->failed() ? 0 : count;
}

std::vector<std::filesystem::path> discardAll(std::initializer_list<ReplacingStream*> streams) {
    std::vector<std::filesystem::path> leftovers;
    for (ReplacingStream* stream : streams) {
        // Streams never opened, or already committed or discarded, are passed over.
        if (!stream->isOpen()) continue;
        stream->discard();
        if (!stream->leftover().empty()) leftovers.push_back(stream->leftover());
    }
    return leftovers;
}

}  // namespace kestro::files
