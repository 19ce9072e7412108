#!/usr/bin/env bash
# From a fresh Debian 12 machine to a finished kriging job: install the
# packages, build everything, krige the example field.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/run-example.sh"
