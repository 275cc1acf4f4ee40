#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  # native build
  build-essential cmake ninja-build pkg-config
  libboost-dev nlohmann-json3-dev libbrotli-dev libsodium-dev
  libcurl4-openssl-dev libzip-dev zlib1g-dev libssl-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libglib2.0-dev
  libsdl2-dev libmpg123-dev libp11-kit-dev
  libgtest-dev libgmock-dev
  # tests: token module, signatures, display, browser, D-Bus mocks
  softhsm2 opensc openssl minisign
  bindfs  # the updater tests: a FUSE mount, where renameat2 has no exchange
  xvfb xauth dbus dbus-x11 python3-dbusmock xdotool openbox
  x11-utils x11-apps  # xwininfo and xwd: the window tests find the program's popups and grab the screen
  chromium
  poppler-utils  # pdftotext reads back the PDFs the page draws
  webkit2gtk-driver  # WebKitWebDriver: the window tests drive the program through it
  stress-ng  # scripts/e2e-repeat.sh --load: the repeat runs on a busy machine
  jq  # scripts/e2e-groups.sh: the file list and each group's results
  sox lame  # scripts/make-alarm-sound.sh, which made the committed alarm sound
  binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix
  # benchmarks
  nginx-light wrk
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
