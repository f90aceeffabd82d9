#!/usr/bin/env bash
# Installs the Debian packages zor needs to build and test, when any is missing.
# Usage: scripts/setup-deps.sh            build and run
#        scripts/setup-deps.sh --tests    also what the tests need
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev qt6-svg-dev libx11-dev libxcb1-dev libxtst-dev libxi-dev
          libudev-dev libpulse-dev libasound2-dev libglib2.0-dev libpng-dev
          dpkg-dev file)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libgmock-dev xvfb xauth fonts-noto-cjk pulseaudio pulseaudio-utils
             libxdamage-dev gsettings-desktop-schemas libatspi2.0-dev at-spi2-core dbus-daemon
             desktop-file-utils appstream groff-base openbox xfwm4 imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
