/*
 * Constructing the fixture makes the temporary folder the current directory and writes the data
 * file there. A test then replaces values with set, writes them out with writeControl and calls
 * run, in that order: set changes only the pairs in memory, and run reads nothing from them. The
 * session handed to the engine is a member, so a test can look at it after the run.
 */
#pragma once
// A small run in a temporary folder: a data file, a control file written the
// way the front end writes it (any key replaceable), and the engine run in
// process with a fake session and a fixed start clock.
#include <map>
#include <string>
#include <vector>

#include "engine/core/run/run_engine.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/ui/testing/fake_session.hpp"

namespace kestro::engine::testing {

// A constant start time keeps whatever the run takes from this clock the same on each test run.
inline engine::StartClock fixedClock() {
    engine::StartClock clock;
    clock.year = 2026;
    clock.month = 12;
    clock.day = 7;
    clock.hour = 4;
    clock.minute = 5;
    clock.second = 9;
    clock.hundredths = 33;
    return clock;
}

// Six points, one location twice (values 3 and 5).
inline const char* kSmallData =
    "x y value\n"
    "0 0 1\n"
    "10 0 2\n"
    "0 10 3\n"
    "10 10 4\n"
    "0 10 5\n"
    "5 5 9\n";

class RunFixture : public ::testing::Test {
protected:
    RunFixture() {
        // Relative names such as data.txt and control.txt are looked up in the current directory,
        // so it has to be the test's own folder.
        std::filesystem::current_path(folder.path());
        writeFile(folder.file("data.txt"), kSmallData);
    }

    // The control file's lines in the front end's order and spelling.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"title", "'Six points'"}, {"datfil", "'data.txt'"}, {"outdir", "''"},
        {"repfil", "'report.txt'"}, {"outfil", "'kriged.txt'"}, {"parfil", "'parameter.txt'"},
        {"numcol", "3"},  {"icol_x", "1"}, {"icol_y", "2"},   {"icol_z", "3"},     {"jordkrg", "1"},
        {"jpntkrg", "1"}, {"jlockrg", "0"}, {"nest", "10"},   {"dstinc", "2"},     {"valmis", "-9999"},
        {"jsetint", "0"}, {"xlint", "0"},  {"xhint", "0"},    {"ylint", "0"},      {"yhint", "0"},
        {"jsetrad", "0"}, {"radius", "100"}, {"minpts", "2"}, {"maxpts", "100"},   {"sigsqr", "0"},
        {"isomod", "1"},  {"modtyp", "1"}, {"isearch", "0"},  {"igeos", "0"},      {"icircs", "0"},
        {"phi", "0"},     {"psin", "0"},   {"pcos", "0"},     {"jcomvar", "0"},    {"nlag", "20"},
        {"hmax", "0"},    {"tolag", "50"}, {"iwei", "1"},     {"jigraph", "0"},    {"jimap", "0"},
        {"CO", "0"},      {"C1", "1"},     {"A1", "10"},      {"C2", "1"},         {"A2", "1"},
        {"Alfa", "1"},    {"xside", "10"}, {"yside", "10"},   {"lognorm", "0"},    {"itrend", "0"},
        {"iconvex", "0"}, {"igrids", "0"}, {"gridfile", "''"},
    };

    // An unknown key fails the test instead of adding a line. A text value must bring its own
    // single quotes, as controlText tells texts from numbers by the first character.
    void set(const std::string& key, const std::string& value) {
        for (auto& [name, text] : keys)
            if (name == key) {
                text = value;
                return;
            }
        FAIL() << "no key " << key;
    }

    std::string controlText() const {
        std::string text = "$kcf\r\n";
        // A quoted value gives "datfil= 'data.txt'"; a number gets a blank after it, as in
        // "numcol= 3 ". The value must not be an empty string, because front() needs a character;
        // an empty text is written as two quotes.
        for (const auto& [name, value] : keys)
            text += name + (value.front() == '\'' ? "= " + value : "= " + value + " ") + "\r\n";
        return text + "$end\r\n";
    }

    void writeControl(const std::string& name = "control.txt") { writeFile(folder.file(name), controlText()); }

    int run(std::vector<std::string> arguments = {"control.txt"}) {
        return engine::runEngine(session, arguments, fixedClock());
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder.file(name)); }

    // Members are built before the constructor's body runs, so this saves the directory in force
    // before the fixture changes it.
    CurrentDirectoryGuard directory;
    kestro::files::testing::TempFolder folder;
    kestro::ui::testing::FakeSession session;
};

}  // namespace kestro::engine::testing
