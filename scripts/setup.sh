#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need, and
# unpacks the test peers that would conflict with a user's system into the
# checkout's cache (.cache/peers) instead of installing them.
# Safe to run again: apt-get skips what is already installed, and a peer is
# unpacked again only when Debian has another version of it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsqlite3-dev sqlite3
  libtiff-dev libtiff-tools
  libjbig-dev jbigkit-bin
  libfreetype-dev libfontconfig-dev fontconfig
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  libpng-dev zlib1g-dev liblcms2-dev
  libfribidi-dev  # the reading order of right-to-left watermark texts
  netpbm socat netcat-openbsd iproute2 procps
  libkrb5-3 libk5crypto3 libcom-err2  # the libraries LPRng's lpd links (unpacked below)
  file dpkg-dev util-linux  # the .deb (CPack, dpkg-shlibdeps), the install test (unshare)
  libx11-dev  # the X11 display backend of the dialogs
  xvfb libxtst-dev libxfixes-dev xdotool  # the display tests: a private X server, input sent by XTEST, its cursor read back
  ghostscript  # the baseline of the render benchmark (bench/render)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=""

if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  updated=1
fi

# LPRng's lpd is the LPD server the tests and the main job print to. As a
# package it conflicts with CUPS and lpr (installing it removes them), so it
# is unpacked privately and run from the cache; nothing of the user's
# system is removed or replaced.
cache=$(cd "$(dirname "$0")/.." && pwd)/.cache/peers
unpack_peer() {
  local package=$1 version
  version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
  if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    if [ -z "$updated" ]; then
      $SUDO apt-get update -qq
      updated=1
      version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
    fi
  fi
  [ -n "$version" ] && [ "$version" != "(none)" ] || { echo "setup: Debian has no package $package" >&2; exit 1; }
  [ "$(cat "$cache/$package.version" 2>/dev/null)" = "$version" ] && return 0
  local work
  work=$(mktemp -d "$cache/.$package.XXXXXX")
  (cd "$work" && apt-get download -qq "$package=$version" 2>/dev/null) ||
    { rm -rf "$work"; echo "setup: could not download $package $version" >&2; exit 1; }
  dpkg-deb -x "$work"/*.deb "$work/root"
  rm -rf "${cache:?}/$package"
  mv "$work/root" "$cache/$package"
  rm -rf "$work"
  echo "$version" >"$cache/$package.version"
}
mkdir -p "$cache"
unpack_peer lprng
# lpd reads its configuration from /etc/lprng only; the tests and the main
# job bind a folder of their own over it in a mount namespace of lpd's, so
# the (empty) folder must exist as the place to bind onto.
$SUDO mkdir -p /etc/lprng
