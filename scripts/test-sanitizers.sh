#!/usr/bin/env bash
# Builds Kestro with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the tests of the engine, pairstat, gridfence, the
# file library and the numeric run time (the readers) there. Any sanitizer report aborts the process that made
# it (a test, or a program a test started), so the test fails.
#
#   scripts/test-sanitizers.sh           AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test-sanitizers.sh thread    ThreadSanitizer instead, into build-tsan/: the
#                                        engine's tests (its kriging passes run on threads)
#
# Only the tested folders' targets (and what they link) are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/configure.sh"
jobs="${KESTRO_JOBS:-$(nproc)}"
# GCC's uninitialised-use analysis gives false alarms on sanitized library
# code (std::regex), so that one warning is off here.
if [ "${1:-}" = thread ]; then
    build="$root/build-tsan"
    flags="-fsanitize=thread -fno-omit-frame-pointer -Wno-maybe-uninitialized"
    folders="engine"
else
    build="$root/build-sanitize"
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized"
    folders="engine auxiliary platform/files platform/numeric"
fi
kestro_configure "$build" -DKESTRO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags"
targets=()
for folder in $folders; do targets+=("$folder/all"); done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="abort_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1"
status=0
for folder in $folders; do
    ctest --test-dir "$build/$folder" --output-on-failure --no-tests=error --parallel "$jobs" --timeout 900 || status=1
done
exit $status
