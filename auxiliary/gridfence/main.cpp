// gridfence: writes the lattice nodes that lie inside a boundary polygon to a
// grid file, as "gengrid" in the current folder asks. Arguments are ignored.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "auxiliary/gridfence/lib/gridfence_run.hpp"
#include "platform/files/standard_streams.hpp"
#include "platform/numeric/bounded_line.hpp"

namespace {

// The console: records on standard output, each progress record drawn over
// the previous one.
class StandardConsole final : public kestro::gridfence::ConsoleSink {
public:
    void writeLine(std::string_view line) override {
        endProgress();
        std::cout << line << '\n' << std::flush;
    }
    void writeProgress(std::string_view record) override {
        std::cout << '\r' << record << std::flush;
        m_progressShown = true;
    }
    void endProgress() {
        if (m_progressShown) std::cout << '\n' << std::flush;
        m_progressShown = false;
    }

private:
    bool m_progressShown = false;
};

// Waits for Enter; the end of the input counts as Enter, so a closed
// standard input never blocks, and so does a line past the readers' limit,
// so that input without line ends (/dev/zero) is not held in memory.
void pause() {
    std::cout << "Press Enter to continue." << std::endl;
    std::string ignored;
    kestro::numeric::readBoundedLine(std::cin, ignored);
}

}  // namespace

int main() {
    kestro::files::openClosedStandardStreams();
    StandardConsole console;
    const kestro::gridfence::RunStatus status = kestro::gridfence::runGridfence(".", console);
    console.endProgress();
    if (status != kestro::gridfence::RunStatus::Ok) {
        pause();
        return 1;
    }
    return 0;
}
