#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs every test.
#   ./test.sh            the sanitizer build, as CI runs it
#   ./test.sh --tsan     the same tests built with ThreadSanitizer
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

mode=asan
for arg in "$@"; do
  case "$arg" in
    --tsan) mode=tsan ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

tools/install-deps.sh

build=build/$mode
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DOSTREL_SANITIZE="$mode" -DOSTREL_WERROR=ON -DOSTREL_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

# Each build reads only its own sanitizer's options; a report fails the test.
if [[ $mode == tsan ]]; then
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp"
else
  unset TSAN_OPTIONS
  # intercept_tls_get_addr=0: the sanitizer runtimes of GCC 12 and Clang 14
  # take a dynamic TLS block that malloc placed 16 bytes past a page boundary
  # for one with a glibc 2.19 header, read its range from the allocator's
  # chunk header and crash the leak check at exit ("Tracer caught signal 11").
  # glibc has allocated such blocks with malloc since 2.25, so the leak check
  # reaches them through the heap without the interceptor.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
fi

runner=()
if command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
jobs=$(nproc)
"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs"
