/*
 * Takes the wall clock apart into calendar fields and opens the run's text window. The run's
 * startClock must be filled before startRun, which prints it as the date line and does not read
 * the clock itself.
 */
#include "engine/core/stages/run_start.hpp"

#include <ctime>

#include "engine/core/output/report_head.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::engine {

namespace {

constexpr int kWindowRows = 40;
constexpr int kWindowColumns = 110;

}  // namespace

StartClock readStartClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch();
    // Whole milliseconds within the second, cut to hundredths and not rounded: 987 ms gives 98, so
    // the result stays within 0 to 99.
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10;
    StartClock clock;
    clock.year = local.tm_year + 1900;
    clock.month = local.tm_mon + 1;
    clock.day = local.tm_mday;
    clock.hour = local.tm_hour;
    clock.minute = local.tm_min;
    clock.second = local.tm_sec;
    clock.hundredths = static_cast<std::int32_t>(hundredths);
    return clock;
}

Flow startRun(RunContext& run) {
    const StartClock& clock = run.startClock;
    run.session.setAboutText(kAboutText);
    // Taken from the steady clock, so a time difference measured from it is not disturbed when the
    // system clock is set.
    run.startInstant = std::chrono::steady_clock::now();
    run.text = &run.session.textWindow("KESTRO", kWindowRows, kWindowColumns);
    run.windowText(dateLine(clock));
    run.windowText(bannerText());
    run.session.setExitMode(ui::ExitMode::CloseAtOnce);
    return Flow::Continue;
}

}  // namespace kestro::engine
