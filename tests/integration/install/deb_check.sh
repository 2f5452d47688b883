#!/usr/bin/env bash
# The .deb CPack makes of the installation: its dependencies, declared from
# the libraries it links, and its files at the installation prefix.
#   deb_check.sh <cpack> <build folder> <source folder> <installation prefix>
set -euo pipefail
cpack=$1
build=$(realpath "$2")
source=$(realpath "$3")
prefix=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libsqlite3-0 libfreetype6 libfontconfig1 libjbig0 liblcms2-2 libpng16-16 fonts-liberation; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb")
for f in bin/mfp-printer bin/twainharness lib/libmfpplatform.so lib/imgdrv16.so share/mfphost/models/VERANTO7140.XPI; do
  grep -q " \.$prefix/$f\$" <<<"$contents" || fail "the package lacks $prefix/$f"
done
grep -Eq "^-.* \.$prefix/lib/twain/scansrc/scansrc\.ds\$" <<<"$contents" || fail "scansrc.ds is not a regular file in the package"

dpkg-deb -x "$deb" "$work/root"
named=$(grep -rlF -e "$build" -e "$source" "$work/root" || true)
[ -z "$named" ] || fail "packaged files name the build or source folder: $named"
echo "ok: $(basename "$deb"), Depends: $depends"
