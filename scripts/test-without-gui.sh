#!/usr/bin/env bash
# Builds Kestro without its windows (-DKESTRO_BUILD_GUI=OFF: no Qt, so no
# KestroEngine, pairstat or KestroInterface, only gridfence and the libraries)
# into build-nogui/ and runs the tests that this build has.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/configure.sh"
kestro_configure "$root/build-nogui" -DKESTRO_BUILD_GUI=OFF -DKESTRO_BUILD_BENCH=OFF
cmake --build "$root/build-nogui" --parallel
cd "$root/build-nogui"
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600
