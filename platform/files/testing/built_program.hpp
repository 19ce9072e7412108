#pragma once
// Whether a test can start one of the built programs. A program that this
// build configuration does not make (KestroEngine and pairstat without the
// windows) skips the test; one that it makes but that is missing fails it,
// so a build change that loses a program cannot pass the tests.
//
// KESTRO_BUILT_PROGRAMS, set for every test program by the build, names the
// programs of the configuration as "/name/name/".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestro::files::testing {

// True when `program` is there. Otherwise the running test is skipped or
// failed as above, and the caller returns (from SetUp, the test body does not run).
[[nodiscard]] inline bool builtProgramPresent(const std::filesystem::path& program) {
    if (std::filesystem::exists(program)) return true;
    const std::string name = program.filename().string();
    const std::string built = KESTRO_BUILT_PROGRAMS;
    if (built.find('/' + name + '/') == std::string::npos) {
        [&] { GTEST_SKIP() << name << " is not built"; }();
    } else {
        [&] { FAIL() << name << " is missing at " << program.string() << ", though this build makes it"; }();
    }
    return false;
}

}  // namespace kestro::files::testing
