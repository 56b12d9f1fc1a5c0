#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
# Safe to run again: with everything present it installs nothing and touches no package list.
# Installing needs root: run as root, or as a user who may use sudo.
#
# Usage: scripts/install-deps.sh [build folder]
# The script machine (Squirrel 3) comes from the system's libsquirrel-dev where the release has
# it; otherwise Debian's own squirrel3 source package of the newer release is fetched through the
# mirror of this machine's apt sources, checked against the release's signed index, patched with
# its Debian patches and left in <build folder>/_deps/squirrel3, where CMake builds it. A folder
# already prepared is kept: a second run downloads nothing.
set -euo pipefail

build_dir="${1:-build}"
squirrel_release=trixie

packages=(
  build-essential cmake ninja-build ccache pkg-config zip xdg-utils
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libopenjp2-7-dev
  libogg-dev libtheora-dev libvorbis-dev libtinyxml-dev libboost-dev libutfcpp-dev
  libmpg123-dev libopenmpt-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev
  libx11-dev # the window system watches SDL's X11 connection; the play tests read the screen through it
  libxfixes-dev # the play tests read the pointer's picture
  libxi-dev # the window system reads the times of the X input extension's events (its header only)
  fonts-dejavu-core fonts-dejavu-extra # every face the content tools draw in: DejaVu Sans and Serif, bold, italic
  libgl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev # baseline of the software renderer benchmark only
  libcairo2-dev # the demo-art generator (tools/mkart) only; the game never links it
  xvfb xfonts-base x11-utils x11-xkb-utils xdotool # whole-program tests on a virtual X server: message boxes, real input
  python3 # the play tests read the players' files with another program's XML reader
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The system's script library when this release packages it.
if installed libsquirrel-dev || apt-cache policy libsquirrel-dev 2>/dev/null | grep -q 'Candidate: [0-9]'; then
  packages+=(libsquirrel-dev)
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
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
fi

installed libsquirrel-dev && exit 0

squirrel_dir="$build_dir/_deps/squirrel3"
[ -f "$squirrel_dir/.prepared" ] && exit 0

# The first Debian mirror of the machine's apt sources (deb822 or one-line form). A machine has
# either form or both: a missing file is no error.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
  awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }' || true)
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\/.*\/debian\/?$/) { print $i; exit } }' || true)
fi
if [ -z "$mirror" ]; then
  echo "install-deps: no Debian mirror in the apt sources to fetch the squirrel3 source package from" >&2
  exit 1
fi
mirror="${mirror%/}"

echo "install-deps: fetching the squirrel3 source package of $squirrel_release into $squirrel_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/files"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $squirrel_release main" >"$work/sources.list"
# A private package index: the machine's own lists stay as they are. apt checks the index's signature.
apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -qq update
record=$(apt-cache "${apt_opts[@]}" showsrc squirrel3 | awk '/^$/ { exit } { print }')
directory=$(awk '/^Directory:/ { print $2 }' <<<"$record")
# "sha256 size name" of every file of the source package, from the signed index.
files=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $1, $3 }' <<<"$record" |
  grep -E '\.(orig\.tar\.[a-z0-9]+|debian\.tar\.[a-z0-9]+)$')
if [ -z "$directory" ] || [ "$(wc -l <<<"$files")" -ne 2 ]; then
  echo "install-deps: the $squirrel_release index has no usable squirrel3 source package" >&2
  exit 1
fi
while read -r sha name; do
  # apt's own downloader checks the file against the index's hash.
  /usr/lib/apt/apt-helper "${apt_opts[@]}" download-file "$mirror/$directory/$name" "$work/files/$name" "SHA256:$sha" >/dev/null
done <<<"$files"

mkdir -p "$work/src"
tar -xf "$work/files/"*.orig.tar.* -C "$work/src"
top=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
tar -xf "$work/files/"*.debian.tar.* -C "$top"
if [ -f "$top/debian/patches/series" ]; then
  grep -v -E '^\s*(#|$)' "$top/debian/patches/series" | while read -r patch_name _; do
    patch -d "$top" -p1 --quiet --forward <"$top/debian/patches/$patch_name"
  done
fi
rm -rf "$squirrel_dir"
mkdir -p "$(dirname "$squirrel_dir")"
mv "$top" "$squirrel_dir"
awk '/^Version:/ { print $2 }' <<<"$record" >"$squirrel_dir/.prepared"
