#!/usr/bin/env bash
# Sets up the machine, builds the project twice (plain and with
# AddressSanitizer/UndefinedBehaviorSanitizer) and runs every test in both.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

./scripts/setup.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DMFP_SANITIZE=ON

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for dir in build build-asan; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 || status=1
done
exit $status
