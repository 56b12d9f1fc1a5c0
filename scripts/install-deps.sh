#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
# Safe to run again: with everything present it installs nothing and touches no package list.
# Installing needs root: run as root, or as a user who may use sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config zip xdg-utils
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libopenjp2-7-dev
  libogg-dev libtheora-dev libvorbis-dev libtinyxml-dev libboost-dev libutfcpp-dev
  libmpg123-dev libopenmpt-dev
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

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: installing the missing packages needs root and there is no sudo: run scripts/install-deps.sh (or the first 'make') as root once, or install sudo and give this user the right to use it. Missing: ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
