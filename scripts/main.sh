#!/usr/bin/env bash
# Sets up the machine, builds the project and runs the main job: a sample
# set of registry values is imported into a fresh root, a printer of a sample
# model is set up there, and its settings and capabilities are shown.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

./scripts/setup.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

# A fresh demonstration root of its own, so that a user's root is never touched.
export MFP_ROOT=$here/build/demo-root
rm -rf "$MFP_ROOT"
echo "root: $MFP_ROOT"
./build/bin/mfp-reg import resources/samples/registry.reg
./build/bin/mfp-reg list 'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print'
./build/bin/mfp-printer add "Office Colour" VERANTOC5200
./build/bin/mfp-printer show "Office Colour"
