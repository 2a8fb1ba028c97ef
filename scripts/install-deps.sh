#!/usr/bin/env bash
# Installs the Debian packages orvale needs to build, run and test. Does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libimgui-dev libbz2-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
