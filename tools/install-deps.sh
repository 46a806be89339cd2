#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, and
# only those that are missing: one line per package it installs, and the
# package manager's own output in a log that is shown only when installing
# fails. Usage: tools/install-deps.sh [build|test|web|fuzz|bench]
# (web: what the browser build and its tests need besides the test packages;
# bench: what bench/measure_performance.py needs on top of "test")
set -euo pipefail

packages=(cmake g++ make pkg-config python3 libsdl2-dev libx11-dev libpng-dev libutf8proc-dev unifont)
case "${1:-build}" in
  test) packages+=(googletest libgtest-dev libbenchmark-dev libgif-dev xvfb xauth xdotool xclip x11-xserver-utils desktop-file-utils
    libatk1.0-dev libatk-bridge2.0-dev libglib2.0-dev at-spi2-core python3-pyatspi python3-gi dbus dbus-x11 ccache) ;;
  bench) packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool libxtst-dev python3) ;;
  web)
    packages=(cmake make python3 unifont emscripten chromium)
    # Any Node.js with npm will do; Debian's comes only where there is none.
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
  fuzz) packages+=(clang libclang-rt-14-dev libgif-dev) ;; # libFuzzer and the sanitizer runtimes of clang 14; giflib for the replay
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "error: these Debian packages are missing and I am not root: ${missing[*]}" >&2
  echo "       install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

for package in "${missing[@]}"; do
  echo "Installing $package"
done
log="$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX.log")"
export DEBIAN_FRONTEND=noninteractive
apt_options=(-o DPkg::Lock::Timeout=900)
if "${apt_get[@]}" "${apt_options[@]}" update >"$log" 2>&1 &&
  "${apt_get[@]}" "${apt_options[@]}" install -y "${missing[@]}" >>"$log" 2>&1; then
  rm -f "$log"
else
  cat "$log" >&2
  echo "error: could not install: ${missing[*]} (the log above is kept in $log)" >&2
  exit 1
fi
