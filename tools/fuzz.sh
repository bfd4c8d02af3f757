#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build/fuzz and runs one.
#   tools/fuzz.sh                          lists the targets
#   tools/fuzz.sh <target> [seconds] [libFuzzer options…]
# New inputs go to build/fuzz/corpus/<target>/, crash inputs to
# build/fuzz/crashes/<target>/; the kept corpus fuzz/corpus/<target>/ is only
# read. Copy a crash input (once fixed) into the kept corpus as a regression case.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/install-deps.sh
tools/install-deps.sh tools/debian-packages-fuzz.txt

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF -DOSTREL_BENCHMARKS=OFF >/dev/null

if [[ $# -eq 0 ]]; then
  echo "Fuzz targets:"
  for f in fuzz/*.cmake; do basename "$f" .cmake; done
  exit 0
fi

target=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
[[ -f fuzz/$target.cmake ]] || { echo "no fuzz target $target" >&2; exit 2; }
cmake --build "$build" --target "$target"

work="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$work" "$crashes" "fuzz/corpus/$target"
# Without the TLS interceptor, as in test.sh: the runtime's guess at glibc's
# dynamic TLS blocks can crash the leak check.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The decoders run with their real limits: an input that takes more than a
# few seconds or a picture's worth of memory is a finding like a crash.
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 \
  -artifact_prefix="$crashes/" "$@" \
  "$work" "fuzz/corpus/$target"
