#!/usr/bin/env bash
# Sets up the machine, builds the project and runs the main job: a sample
# set of registry values is imported into a fresh root and listed back.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

./scripts/setup.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

export MFP_ROOT=${MFP_ROOT:-$here/build/demo-root}
echo "root: $MFP_ROOT"
./build/bin/mfp-reg import resources/samples/registry.reg
./build/bin/mfp-reg list 'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print'
