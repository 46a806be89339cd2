#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, and
# only those that are missing. Usage: tools/install-deps.sh [build|test|web|fuzz]
# (web: what the browser build and its tests need besides the test packages).
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev)
case "${1:-build}" in
  test) packages+=(googletest libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool x11-xserver-utils) ;;
  web)
    packages=(cmake make emscripten chromium)
    # Any Node.js with npm will do; Debian's comes only where there is none.
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;; # libFuzzer and the sanitizer runtimes of clang 14
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "error: these Debian packages are missing and I am not root: ${missing[*]}" >&2
  echo "       install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${apt_get[@]}" update -qq || ! "${apt_get[@]}" install -y -qq "${missing[@]}"; then
  echo "error: could not install: ${missing[*]}" >&2
  exit 1
fi
