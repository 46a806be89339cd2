#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, and
# only those that are missing. Usage: tools/install-deps.sh [build|test|bench]
# "bench" adds what bench/measure_performance.py needs on top of "test".
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev)
if [[ "${1:-build}" == test || "${1:-build}" == bench ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool)
fi
if [[ "${1:-build}" == bench ]]; then
  packages+=(libxtst-dev python3)
fi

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
