#!/usr/bin/env bash
# Inside a mount namespace of its own: hides the given folders, then sets a
# printer up, prints a page to a file port, prints a document through the
# printer driver and the render program, adds a TCP/IP port and runs a
# scanner session, all from the installed prefix.
#   run_installed.sh <prefix> <work folder> <folder to hide>...
set -euo pipefail
prefix=$1
work=$2
shift 2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for dir in "$@"; do
  [ -d "$dir" ] && mount -t tmpfs -o ro,mode=0500 hidden "$dir"
  [ -z "$(ls -A "$dir")" ] || fail "$dir is still visible"
done

# Every dependency of every installed ELF file is found.
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  ! ldd "$f" 2>&1 | grep 'not found' || fail "${f#$prefix/} misses a library"
done < <(find "$prefix" -type f -print0)

export MFP_ROOT=$work/root
bin=$prefix/bin

"$bin/mfp-printer" add "Office Fax" VERANTO7140 --port 'C:\OUT\PAGE.PRN' || fail "mfp-printer add"
"$bin/mfp-printer" show "Office Fax" >"$work/show.txt" || fail "mfp-printer show"
grep -q "VERANTO 7140" "$work/show.txt" || fail "the printer's model is not shown: $(cat "$work/show.txt")"

mkdir -p "$MFP_ROOT/c/OUT"
printf 'A page from the installed system.\r\n\f' >"$work/page.txt"
"$bin/mfp-spool" print "Office Fax" "$work/page.txt" || fail "mfp-spool print"
cmp "$work/page.txt" "$MFP_ROOT/c/OUT/PAGE.PRN" || fail "the file port holds other bytes"

# A document printed through the printer driver: rendered by the render
# program, the image engine and the printer's output module into the page
# language, which the job-stream dump tool reads.
laser='Office Laser'
"$bin/mfp-printer" add "$laser" VERANTOP4100 --port 'C:\OUT\LASER.PRN' >/dev/null || fail "mfp-printer add $laser"
"$bin/mfp-reg" set "HKLM\\System\\CurrentControlSet\\Control\\Print\\Printers\\$laser\\PrinterDriverData" Ocm sz ocmprn.DLL ||
  fail "mfp-reg set Ocm"
"$bin/mfp-print" "$laser" "$work/page.txt" || fail "mfp-print"
"$bin/jobdump" "$MFP_ROOT/c/OUT/LASER.PRN" >"$work/dump.txt" || fail "jobdump: $(cat "$work/dump.txt")"
grep -q '^printer job: [1-9][0-9]* bands' "$work/dump.txt" || fail "no printer job: $(head -3 "$work/dump.txt")"

# The TCP/IP port monitor loads from the prefix.
"$bin/mfp-port" add IP_127.0.0.1 127.0.0.1 >/dev/null || fail "mfp-port add"
"$bin/mfp-port" list | grep -q "^IP_127.0.0.1.*TCP/IP Port" || fail "mfp-port list"

# A whole session on the TWAIN source where the source manager finds it; and
# the harness finds that source by itself too.
ds=$prefix/lib/twain/scansrc/scansrc.ds
"$bin/twainharness" --source "$ds" --device 0=simulator >"$work/scan.txt" || { cat "$work/scan.txt"; fail "twainharness"; }
grep -q '^identity: "VERANTO 7140"' "$work/scan.txt" && grep -q '^close: TWRC_SUCCESS' "$work/scan.txt" ||
  fail "the scanner session did not run: $(cat "$work/scan.txt")"
"$bin/twainharness" --device 0=simulator identity >"$work/scan.txt" || { cat "$work/scan.txt"; fail "twainharness"; }
# The scan command finds the installed source too.
MFP_USBSCAN=0=simulator "$bin/mfp-scanimage" --resolution 150 -x 25.4 -y 12.7 --format pnm -o "$work/scan.pnm" ||
  fail "mfp-scanimage"
[ "$(head -c 2 "$work/scan.pnm")" = P6 ] || fail "mfp-scanimage wrote no colour PNM"
echo "ok: printer set up, page printed to $MFP_ROOT/c/OUT/PAGE.PRN and through the driver to LASER.PRN, scanner session run, image scanned, all from $prefix"
