#!/usr/bin/env bash
# Installs gstat (R's geostatistics package, Debian's r-cran-gstat with
# r-cran-sp) when Rscript cannot load it yet: the engine benchmark's reference.
# Not part of building or testing Kestro. Asks for sudo when not run as root.
set -euo pipefail
if command -v Rscript >/dev/null 2>&1 &&
   Rscript -e 'suppressPackageStartupMessages({library(sp); library(gstat)})' >/dev/null 2>&1; then
  exit 0
fi
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends \
  r-base-core r-cran-gstat r-cran-sp
