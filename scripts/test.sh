#!/usr/bin/env bash
# Builds Kestro and runs the whole test suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600
