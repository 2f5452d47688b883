#!/usr/bin/env bash
# The installation as a new user gets it: `cmake --install` into a temporary
# prefix, moved elsewhere afterwards, checked file by file, then run with
# the checkout and the build folder hidden (run_installed.sh).
#   install_run.sh <cmake> <build folder> <source folder> [--sanitized]
set -euo pipefail
cmake=$1
build=$(realpath "$2")
source=$(realpath "$3")
sanitized=${4:-}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/staged" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
# Nothing may depend on the prefix it was installed into.
mkdir "$work/elsewhere"
mv "$work/staged" "$work/elsewhere/mfphost"
prefix=$work/elsewhere/mfphost

ds=$prefix/lib/twain/scansrc/scansrc.ds
[ -f "$ds" ] && [ ! -L "$ds" ] || fail "$ds is not a regular file"
for f in bin/mfp-printer bin/mfp-spool bin/mfp-port bin/mfp-print bin/jobdump bin/spoolrender bin/twainharness \
  lib/libmfpplatform.so lib/faxui16.so lib/imgdrv16.so lib/ppinstall.so lib/faxml.so lib/tcpmonx.so \
  lib/ocmprn.so lib/imgengine.so lib/ppr.so lib/rcptdlg32.so lib/rcptthunk16.so share/mfphost/models/VERANTO7140.XPI; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
tests=$(find "$prefix" -name '*_tests' -o -name '*_bench' -o -name 'fake*.so' -o -path '*/doubles/*')
[ -z "$tests" ] || fail "test pieces installed: $tests"

# The RUNPATH of every installed ELF file is relative to the file itself.
elves=()
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] && elves+=("$f")
done < <(find "$prefix" -type f -print0)
[ ${#elves[@]} -gt 10 ] || fail "only ${#elves[@]} ELF files installed"
for f in "${elves[@]}"; do
  dyn=$(readelf -d "$f")
  ! grep -q '(RPATH)' <<<"$dyn" || fail "${f#$prefix/} has an RPATH"
  runpath=$(sed -n 's/.*Library runpath: \[\(.*\)\]/\1/p' <<<"$dyn")
  IFS=: read -r -a entries <<<"$runpath"
  for e in ${entries[@]+"${entries[@]}"}; do
    [[ $e == '$ORIGIN'* ]] || fail "${f#$prefix/} has RUNPATH $runpath"
  done
done

# No installed file names the build folder or the checkout. The sanitizers
# of GCC 12 write the source file's path as given to the compiler into
# their data, which no prefix map changes, so a sanitizer build is not held
# to that.
if [ "$sanitized" = --sanitized ]; then
  echo "note: a sanitizer build's files name their sources; that check is left out"
else
  named=$(grep -rlF -e "$build" -e "$source" "$prefix" || true)
  [ -z "$named" ] || fail "installed files name the build or source folder: $named"
fi

# Run from the prefix alone, in a mount namespace of its own in which the
# build folder and the checkout are empty (any other user than root first
# gets a user namespace in which it is root, so that it may mount there).
cp "$here/run_installed.sh" "$work/"
hide=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || hide=(unshare --map-root-user --mount --propagation private)
env -u MFP_BUILD_DIR -u MFP_PATH -u MFP_ROOT -u MFP_USBSCAN \
  "${hide[@]}" bash "$work/run_installed.sh" "$prefix" "$work" "$build" "$source"
