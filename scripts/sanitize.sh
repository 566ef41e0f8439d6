#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole test suite there. Any finding (a leak, an access out of bounds, undefined behaviour)
# stops the test program that meets it, so the run fails. Arguments go to ctest (e.g. -R Price).
# KELMORA_SANITIZE_JOBS sets the parallel build and test jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${KELMORA_SANITIZE_JOBS:-$(nproc)}"
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake -S . -B build-asan "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release -DKELMORA_SANITIZE=ON
fi
cmake --build build-asan --parallel "$JOBS"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside system libraries (fontconfig, the X/Qt platform plugins) that the program cannot
# free are named, one by one with the reason, in this file.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize-leaks.supp:print_suppressions=0"
cd build-asan
KELMORA_BUILD_DIR="$ROOT/build-asan" bash ../scripts/print-system.sh bash ../scripts/x-server.sh ctest --output-on-failure --parallel "$JOBS" "$@"
