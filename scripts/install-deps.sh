#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Kestro needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  ccache                         # CI's second build takes the first one's objects
  qt6-base-dev libgl-dev         # windows of the programs and the front end
  fonts-dejavu-core              # the windows' monospace text, also when drawn headless
  libgtest-dev                   # unit tests
  xvfb xauth                     # window tests under a virtual display
  locales                        # a German locale: numbers must not follow it
)
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${packages[@]}"
# The front end's tests check that number texts ignore a decimal-comma locale.
$sudo_cmd localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
