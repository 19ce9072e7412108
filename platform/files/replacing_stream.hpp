#pragma once
// A ReplacingFile as an output stream, for code that writes with <<: opened
// on a name, written as it goes (nothing is held in memory), and put in
// place by commit() only. A stream never committed leaves the earlier file
// as it was and no temporary file.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

#include "platform/files/replacing_file.hpp"

namespace kestro::files {

class ReplacingStream : public std::ostream {
public:
    ReplacingStream();
    ~ReplacingStream() override;
    ReplacingStream(const ReplacingStream&) = delete;
    ReplacingStream& operator=(const ReplacingStream&) = delete;

    // Starts the replacement of `name`; status() tells whether it is open.
    // A stream that is not open takes writes and drops them (badbit).
    void open(const std::filesystem::path& name,
              ReplacingFile::OnStop onStop = ReplacingFile::OnStop::Removed);
    bool isOpen() const { return m_file && m_file->isOpen(); }
    ReplacingFile::Status status() const;
    TargetKind kind() const;

    // A write has failed: the commit will fail too.
    bool writeFailed() const { return m_file && m_file->failed(); }
    int errorNumber() const { return m_file ? m_file->errorNumber() : 0; }

    // Puts the file in place; false when anything failed (the earlier file
    // then stays as it was). Not open, nothing is committed: true.
    bool commit();
    // Drops what was written; the earlier file stays.
    void discard();
    // A temporary file that discard() could not remove, or nothing.
    std::filesystem::path leftover() const { return m_file ? m_file->leftover() : std::filesystem::path(); }

    // The file being written, to put in place with others (commitTogether);
    // nullptr when the stream was never opened.
    ReplacingFile* file() { return m_file.get(); }

private:
    class Buffer : public std::streambuf {
    public:
        ReplacingFile* file = nullptr;

    protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
    };

    Buffer m_buffer;
    std::unique_ptr<ReplacingFile> m_file;
};

// Drops what each stream still open wrote (the earlier files stay); the
// temporary files that could not be removed, for a message.
std::vector<std::filesystem::path> discardAll(std::initializer_list<ReplacingStream*> streams);

}  // namespace kestro::files
