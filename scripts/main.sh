#!/usr/bin/env bash
# Sets up the machine, builds the project and runs the main job: a sample
# set of registry values is imported into a fresh root, a printer of a sample
# model is set up there, and its settings and capabilities are shown. The
# test page and a text file are printed with mfp-lp to file ports, with a
# picture of every page, and the text file is sent as a fax with
# mfp-sendfax to a fax printer's file port. Then a document is printed over the network, to a
# RAW device (socat) and to an LPD queue (LPRng's lpd), both served on
# 127.0.0.1 at free ports for this run only, and what each of them received
# is shown.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

./scripts/setup.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin=$here/build/bin

# A fresh demonstration root of its own, so that a user's root is never touched.
export MFP_ROOT=$here/build/demo-root
rm -rf "$MFP_ROOT"
echo "root: $MFP_ROOT"
"$bin/mfp-reg" import resources/samples/registry.reg
"$bin/mfp-reg" list 'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print'
"$bin/mfp-printer" add "Office Colour" VERANTOC5200
"$bin/mfp-printer" show "Office Colour"

# ---- The print command: the test page and this README through the GDI
# layer, the printer's driver, the spooler, the render program and the
# output module into job streams on file ports, each page also as a PNG.
mkdir -p "$MFP_ROOT/c/OUT"
echo
echo "== mfp-lp: the test page and README.md to file ports"
"$bin/mfp-lp" -d "Office Colour" --output 'C:\OUT\TESTPAGE.PRN' --preview "$MFP_ROOT/preview/testpage" --test-page
"$bin/mfp-lp" -d "Office Colour" --output 'C:\OUT\README.PRN' --preview "$MFP_ROOT/preview/readme" -P 1-2 \
  -t "README" README.md
"$bin/jobdump" "$MFP_ROOT/c/OUT/TESTPAGE.PRN" | head -3
echo "job streams: $MFP_ROOT/c/OUT/TESTPAGE.PRN and README.PRN; pictures: $MFP_ROOT/preview/*/page-*.png"

# ---- The fax command: two pages of this README as a fax to two numbers.
# A fax printer of the sample fax model is set up on first use (on the file
# port C:\OUT\MFP-FAX.PRN); the destinations sheet is answered with the
# numbers given.
echo
echo "== mfp-sendfax: README.md as a fax to two numbers, on a fax printer's file port"
"$bin/mfp-sendfax" -d "Ann Example@0301 555 01" -d 0302 -r "README" -f "mfphost demo" \
  --preview "$MFP_ROOT/preview/fax" -P 1-2 README.md
"$bin/jobdump" "$MFP_ROOT/c/OUT/MFP-FAX.PRN" | head -4
echo "fax job stream: $MFP_ROOT/c/OUT/MFP-FAX.PRN; pictures: $MFP_ROOT/preview/fax/page-*.png"

# ---- Printing to the network: the peers live in a folder of their own and
# end with the script, however it ends.
peers=$(mktemp -d)
groups=()
cleanup() {
  for group in ${groups[@]+"${groups[@]}"}; do kill -TERM -- "-$group" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$peers"
}
trap cleanup EXIT

# Starts a program in a process group of its own (so that the clean-up also
# reaches what it forks); its output goes to the file given.
start_peer() {
  local log=$1
  shift
  setsid "$@" >"$log" 2>&1 &
  groups+=("$!")
}

listening() { ss -Htln "sport = :$1" | grep -q .; }

# A TCP port on this machine that nothing listens on now (nor is in `used`).
used=" "
free_port() {
  local port tries
  for tries in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    if [[ $used != *" $port "* ]] && ! listening "$port"; then
      used+="$port "
      echo "$port"
      return
    fi
  done
  echo "no free TCP port found" >&2
  return 1
}

wait_until() {  # <seconds> <command...>: true once the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

show_bytes() {  # <label> <file>: its size and first bytes
  printf '%s: %s bytes, beginning\n' "$1" "$(stat -c %s "$2")"
  head -c 64 "$2" | od -An -c | sed 's/^/    /'
}

same_as_document() {  # <file>: fails the job unless it holds the document's bytes
  if cmp -s "$document" "$1"; then
    echo "    the same bytes as the document"
  else
    echo "    NOT the bytes of the document" >&2
    exit 1
  fi
}

raw_port=$(free_port)
lpd_port=$(free_port)
echo
echo "== printing to a RAW device on 127.0.0.1:$raw_port and an LPD queue on 127.0.0.1:$lpd_port"

# The RAW device: socat takes one connection and records what arrives.
start_peer "$peers/socat.log" socat -u "TCP-LISTEN:$raw_port,bind=127.0.0.1,reuseaddr" "CREATE:$peers/raw-device.bin"
raw_device=${groups[-1]}

# The LPD server: LPRng's lpd with a configuration, queue "demo" and spool
# folder of its own. It reads its configuration from /etc/lprng only, so
# bind_exec shows it this folder there (in a mount namespace of its own),
# and the machine's LPRng set-up is neither read nor changed.
lpd_dir=$peers/lpd
mkdir -p "$lpd_dir/etc" "$lpd_dir/run" "$lpd_dir/spool/demo"
{
  echo "printcap_path=/etc/lprng/printcap"
  echo "lpd_printcap_path=/etc/lprng/printcap"
  echo "perms_path=/etc/lprng/lpd.perms"
  echo "lockfile=$lpd_dir/run/lpd"
  echo "server_tmp_dir=$lpd_dir/run"
  # As root lpd would change to a daemon user that cannot reach this folder.
  if [ "$(id -u)" -eq 0 ]; then printf 'user=root\ngroup=root\n'; fi
} >"$lpd_dir/etc/lpd.conf"
echo "DEFAULT ACCEPT" >"$lpd_dir/etc/lpd.perms"
echo "demo:lp=/dev/null:sd=$lpd_dir/spool/%P:sh:mx=0:save_when_done:save_on_error" >"$lpd_dir/etc/printcap"
: >"$lpd_dir/lpd.log"
lpd=$here/.cache/peers/lprng/usr/sbin/lpd  # unpacked by scripts/setup.sh
[ -x "$lpd" ] || { echo "LPRng's lpd is missing from $lpd: run scripts/setup.sh" >&2; exit 1; }
start_peer "$lpd_dir/lpd.err" "$bin/bind_exec" "$lpd_dir/etc" /etc/lprng \
  "$lpd" -F -p "127.0.0.1%$lpd_port" -P off -L "$lpd_dir/lpd.log"

if ! wait_until 10 listening "$raw_port" || ! wait_until 10 listening "$lpd_port"; then
  echo "the RAW device or the LPD server did not start:" >&2
  cat "$peers/socat.log" "$lpd_dir/lpd.err" "$lpd_dir/lpd.log" >&2
  exit 1
fi

# Two TCP/IP ports and a printer of the sample model on each.
"$bin/mfp-port" add DEMO_RAW 127.0.0.1 --raw "$raw_port"
"$bin/mfp-port" add DEMO_LPD 127.0.0.1 --lpr demo
"$bin/mfp-port" settings "LprPort=$lpd_port" >/dev/null
"$bin/mfp-port" list
"$bin/mfp-spool" add-printer "Office Colour RAW" --driver VERANTOC5200 --port DEMO_RAW
"$bin/mfp-spool" add-printer "Office Colour LPD" --driver VERANTOC5200 --port DEMO_LPD

# The document: a short text page.
document=$peers/demo-page.txt
{
  printf 'mfphost demonstration page\r\n\r\n'
  printf 'Printed %s through the spooler and the TCP/IP port monitor.\r\n' "$(date -u '+%Y-%m-%d %H:%M UTC')"
  for line in $(seq 1 40); do printf 'Line %02d: the quick brown fox jumps over the lazy dog.\r\n' "$line"; done
  printf '\f'
} >"$document"
show_bytes "document" "$document"

"$bin/mfp-spool" print "Office Colour RAW" "$document" --title "Demo page"
"$bin/mfp-spool" print "Office Colour LPD" "$document" --title "Demo page"
echo "the queue now (a delivered job leaves it):"
"$bin/mfp-spool" jobs

# What the RAW device received (its connection has ended).
wait_until 10 bash -c '! kill -0 "$1" 2>/dev/null' _ "$raw_device" || true
show_bytes "RAW device received" "$peers/raw-device.bin"
same_as_document "$peers/raw-device.bin"

# What the LPD server keeps of the job: its control data (hold file) and
# the data file.
hold_done() {
  local f
  for f in "$lpd_dir"/spool/demo/hfA*; do [ -f "$f" ] && grep -q '^done_time=' "$f" && return 0; done
  return 1
}
if ! wait_until 15 hold_done; then
  echo "the LPD server kept no finished job:" >&2
  cat "$lpd_dir/lpd.log" >&2
  exit 1
fi
hold=$(ls "$lpd_dir"/spool/demo/hfA*)
echo "LPD queue demo took job $(sed -n 's/^number=//p' "$hold"); its control file said:"
grep -E '^(H|P|J|Q)=' "$hold" | sed 's/^/    /'
data_file=$lpd_dir/spool/demo/$(sed -n 's/^datafiles=//p' "$hold" | tr -d ' ')
show_bytes "LPD data file $(basename "$data_file")" "$data_file"
same_as_document "$data_file"
