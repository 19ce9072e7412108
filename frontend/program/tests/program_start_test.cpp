// The program as a person starts it, under a virtual X server: the splash
// first, about four seconds later the main window. The screenshot mode saves
// both and ends the program once the main window is saved.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

bool hasXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

TEST(ProgramStart, ShowsTheSplashThenTheMainWindow) {
    if (!hasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_program_start_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string command =
        "cd '" + folder.string() +
        "' && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY KESTRO_SCREENSHOTS='" + folder.string() +
        "' timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' '" KESTRO_BIN_DIR
        "/KestroInterface' < /dev/null > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The splash stays about four seconds before the main window comes.
    EXPECT_GE(seconds, 3.0);

    const QImage splash(QString::fromStdString((folder / "About.png").string()));
    ASSERT_FALSE(splash.isNull());
    EXPECT_GE(splash.width(), 300);
    bool anyMain = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        anyMain = anyMain || entry.path().filename().string().rfind("kriging_form", 0) == 0;
    EXPECT_TRUE(anyMain);
    std::filesystem::remove_all(folder);
}

}  // namespace
