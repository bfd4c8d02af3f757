#!/usr/bin/env bash
# Installs what is missing, builds the optimised tree and starts the application
# with the given comic files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/install-deps.sh tools/debian-packages-run.txt

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCHMARKS=ON >/dev/null
cmake --build "$build"

app="$build/Source/ComicReader"
if [[ -x "$app" ]]; then
  exec "$app" "$@"
fi
echo "Built $build (benchmarks in $build/bench)."
