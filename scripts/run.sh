#!/usr/bin/env bash
# Sets up the machine, builds a Release tree and starts limner with the given arguments.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=OFF >/dev/null
cmake --build "$build" --target limner
exec "$build/bin/limner" "$@"
