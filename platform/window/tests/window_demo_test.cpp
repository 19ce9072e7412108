// The demonstration program in real windows under a virtual X server: it
// opens its text and graphics windows, closes by itself and ends with 0.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool hasXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

TEST(WindowDemo, RunsInRealWindowsAndClosesByItself) {
    if (!hasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_window_demo_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path picture = folder / "frame.png";
    const std::filesystem::path output = folder / "output.txt";
    // The test environment asks for no windows; this child gets a display.
    const std::string command =
        "env -u KESTRO_HEADLESS -u QT_QPA_PLATFORM -u KESTRO_PLOT_PNG -u WAYLAND_DISPLAY "
        "timeout 120 xvfb-run -a -s '-screen 0 1920x1200x24' '" KESTRO_BIN_DIR "/window_demo' '" +
        picture.string() + "' < /dev/null > '" + output.string() + "' 2> /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Text went to the windows, not to standard output.
    std::ifstream printed(output);
    std::stringstream text;
    text << printed.rdbuf();
    EXPECT_EQ(text.str().find("Kriging point"), std::string::npos);

    // The picture of the frame shows the graphics window's plot colours.
    const QImage frame(QString::fromStdString(picture.string()));
    ASSERT_FALSE(frame.isNull());
    EXPECT_GE(frame.width(), 767);
    EXPECT_GE(frame.height(), 557);
    bool yellowFrame = false;
    bool lightMagentaMarker = false;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            yellowFrame = yellowFrame || pixel == qRgb(255, 255, 85);
            lightMagentaMarker = lightMagentaMarker || pixel == qRgb(255, 85, 255);
        }
    }
    EXPECT_TRUE(yellowFrame);
    EXPECT_TRUE(lightMagentaMarker);
    std::filesystem::remove_all(folder);
}

}  // namespace
