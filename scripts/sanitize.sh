#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (CMake option
# KELMORA_SANITIZE=ON, without optimisation: every access stays in the code and is checked, and it
# compiles in about half the time of -O1) and runs the whole test suite there, with the private
# print system and X server. Any finding (a leak, an access out of bounds, a use after free,
# undefined behaviour) stops the test program that meets it, so the run fails. Each test program
# is one test there, running all its tests in one process (tests/CMakeLists.txt: an instrumented
# program's start costs about a third of a second, which a test per process would pay 550 times),
# and the programs are linked at a fixed address (CMakeLists.txt). Arguments go to ctest (e.g.
# -R test_admin_backup), and a program's own --gtest_filter picks one of its tests.
# The build is clang's (clang++-16 linked by lld, which the test packages install; a build-asan/
# another compiler configured is configured afresh): it compiles this unoptimised, instrumented
# build in less than half the time GCC takes (the same 30 programs on two cores beside other work:
# 4 minutes against 8), its programs run as fast as GCC's, and a second compiler names what the
# first lets pass. So the code is written for both: what only one of them offers is asked of both
# (KELMORA_ADDRESS_SANITIZER in src/platform/os/LargeMemory.h: GCC says __SANITIZE_ADDRESS__,
# clang answers __has_feature(address_sanitizer)), and a warning flag only GCC knows is given to
# GCC only.
#   KELMORA_SANITIZE_JOBS      the parallel build and test jobs (default: the number of cores).
#   KELMORA_SANITIZE_PROGRAMS  a regular expression over the test programs' names (test_core_log,
#                              test_billing_payments, ...): only those are built and run. Empty
#                              (the default): everything is built and the whole suite runs.
#   KELMORA_SANITIZE_BUILD_ONLY=1  builds and stops there (CI builds beside the test command, and
#                              runs this script again for the tests once that has ended).
#   KELMORA_SANITIZE_LEAVE_OUT a GoogleTest filter of the tests left out here (default below; empty:
#                              none). The seeded sequences of test_billing_payments (the payment
#                              list and the estimate editor driven through 480 drawn steps each)
#                              run in the test command only: their steps are the ones the probes'
#                              fixed sequences (ClerksCorrections and the rest) run here, and under
#                              the sanitizers they took 60 of the program's 113 s, the tail of CI's
#                              sanitizers' stage.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${KELMORA_SANITIZE_JOBS:-$(nproc)}"
PROGRAMS="${KELMORA_SANITIZE_PROGRAMS:-}"
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
CLANG=clang++-16
# A build folder another compiler configured is configured afresh.
if [ ! -f build-asan/CMakeCache.txt ] || ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$CLANG\$" build-asan/CMakeCache.txt; then
  CC=clang-16 CXX=$CLANG cmake --fresh -S . -B build-asan "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release -DKELMORA_SANITIZE=ON
fi
CTEST_ARGS=()
if [ -z "$PROGRAMS" ]; then
  cmake --build build-asan --parallel "$JOBS"
else
  # Each test program is labelled with its own name (tests/CMakeLists.txt).
  mapfile -t chosen < <(cmake --build build-asan --target help | sed -n 's/^\(test_[A-Za-z0-9_]*\):.*/\1/p' |
                        sort -u | grep -E "$PROGRAMS" || true)
  if [ ${#chosen[@]} -eq 0 ]; then
    echo "No test program matches KELMORA_SANITIZE_PROGRAMS='$PROGRAMS'." >&2
    exit 1
  fi
  echo "Sanitized test programs: ${chosen[*]}"
  # The program itself too: its start and exit are run below.
  TARGETS=(--target Kelmora)
  for t in "${chosen[@]}"; do TARGETS+=(--target "$t"); done
  cmake --build build-asan --parallel "$JOBS" "${TARGETS[@]}"
  CTEST_ARGS=(-L "^($(IFS='|'; echo "${chosen[*]}"))\$")
fi

[ "${KELMORA_SANITIZE_BUILD_ONLY:-}" = 1 ] && exit 0

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test program leaves these out, beside any filter of its own (tests/support/TestMain.cpp).
export KELMORA_TESTS_LEAVE_OUT=${KELMORA_SANITIZE_LEAVE_OUT-ReceivedNeverExceedsProbeTest.SeededSequences:CrossPathProbeTest.SeededSequences}
[ -z "$KELMORA_TESTS_LEAVE_OUT" ] || echo "Left out under the sanitizers: $KELMORA_TESTS_LEAVE_OUT"
# Leaks inside system libraries (fontconfig, the X/Qt platform plugins) that the program cannot
# free are named, one by one with the reason, in this file.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize-leaks.supp:print_suppressions=0"
# The real program, started and ended once (scripts/start-and-quit.sh): a fault of its start or
# its exit (the objects that live until the process ends) fails the run as a test's would.
bash scripts/start-and-quit.sh build-asan
cd build-asan
KELMORA_BUILD_DIR="$ROOT/build-asan" bash ../scripts/print-system.sh bash ../scripts/x-server.sh \
  ctest --output-on-failure --parallel "$JOBS" "${CTEST_ARGS[@]}" "$@"
