#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Safe to run again: apt-get skips what is already installed.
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
  netpbm socat netcat-openbsd lprng iproute2 procps
  file dpkg-dev util-linux  # the .deb (CPack, dpkg-shlibdeps), the install test (unshare)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
