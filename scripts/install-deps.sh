#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
# Safe to run again: with everything present it installs nothing and touches no package list.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config zip xdg-utils
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libopenjp2-7-dev
  libogg-dev libtheora-dev libvorbis-dev libtinyxml-dev libboost-dev libutfcpp-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libgl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev # baseline of the software renderer benchmark only
  libcairo2-dev # the demo-art generator (tools/mkart) only; the game never links it
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
