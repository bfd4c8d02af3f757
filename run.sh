#!/usr/bin/env bash
# Installs what is missing, builds the optimised tree and starts the application
# with the given comic files.
set -euo pipefail
# Files named relative to where the script was started from.
args=()
for arg in "$@"; do
  if [[ -e "$arg" ]]; then args+=("$(realpath -- "$arg")"); else args+=("$arg"); fi
done
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/install-deps.sh tools/debian-packages-run.txt

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCHMARKS=ON >/dev/null
cmake --build "$build"

app="$build/Source/ComicReader"
if [[ -x "$app" ]]; then
  exec "$app" ${args[@]+"${args[@]}"}
fi
echo "Built $build (benchmarks in $build/bench)."
