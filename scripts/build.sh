#!/usr/bin/env bash
# Configures and builds Kestro into build/ (Ninja, optimised with debug info).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/configure.sh"
kestro_configure "$root/build"
cmake --build "$root/build" --parallel
