#!/usr/bin/env bash
# Builds Kestro without its windows (-DKESTRO_BUILD_GUI=OFF: no Qt, so no
# KestroEngine, pairstat or KestroInterface, only gridfence and the libraries)
# into build-nogui/ and runs the tests that this build has.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-nogui" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRO_BUILD_GUI=OFF -DKESTRO_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-nogui" --parallel
cd "$root/build-nogui"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
