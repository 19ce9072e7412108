#!/usr/bin/env bash
# Builds KestroEngine and the engine's tests with a sanitizer and runs the tests:
#
#   scripts/sanitize-engine.sh thread     ThreadSanitizer, in build-tsan/
#   scripts/sanitize-engine.sh address    AddressSanitizer with UndefinedBehaviorSanitizer, in build-asan/
#
# Any report stops the test program that met it, and the script fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  thread)  folder=build-tsan flags="-fsanitize=thread" ;;
  address) folder=build-asan flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined" ;;
  *) echo "usage: $0 thread|address" >&2; exit 2 ;;
esac
build="$root/$folder"
tests=$(cd "$root/engine/tests" && ls ./*_test.cpp | sed 's|^\./||; s|\.cpp$||')
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" > /dev/null
# shellcheck disable=SC2086  # one target per word
cmake --build "$build" -j "${JOBS:-6}" --target KestroEngine $tests
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
failed=0 passed=0
for test in $tests; do
  if (cd "$build" && "./bin/$test" > "$build/$test.log" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "$test failed under $1 sanitizer: see $build/$test.log"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
