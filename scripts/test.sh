#!/usr/bin/env bash
# Installs what is missing (the test packages too), builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
bash scripts/format-check.sh
# The benchmarks are built with the tests, and each runs once as a test in its short mode.
export KELMORA_BENCH=ON
# Each test a process of its own (ctest -R picks one test), or with KELMORA_TESTS_BY_PROGRAM=ON
# (CI) each test program one test that runs all its tests in one process (tests/CMakeLists.txt).
export KELMORA_TESTS_BY_PROGRAM="${KELMORA_TESTS_BY_PROGRAM:-OFF}"
# A build folder that scripts/run.sh configured before GoogleTest was installed builds no tests:
# configured again, it finds GoogleTest now (and builds the benchmarks).
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DKELMORA_BENCH=ON "-DKELMORA_TESTS_BY_PROGRAM=$KELMORA_TESTS_BY_PROGRAM" >/dev/null
fi
bash scripts/build.sh --configure
# The check that every joined source compiles on its own needs the configured tree only: its
# compiles start now, beside the build, at the lowest priority (they take the processor time the
# build and then the tests leave), and the test SourcesCompileAlone says their outcome once they
# end (cmake/CompileAlone.py). They stop with this script.
ALONE=()
if grep -q '^KELMORA_UNITY:BOOL=ON' build/CMakeCache.txt && [ "${KELMORA_ALONE_SOURCES:-}" != none ]; then
  python3 cmake/CompileAlone.py build build/unity-sources.txt --result build/compile-alone.json \
    > build/compile-alone.log 2>&1 &
  ALONE=($!)
  trap 'kill "${ALONE[@]}" 2>/dev/null || true' EXIT
fi
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
# Every test program logs each write with its call stack (tests/support/WriteLog.h), and after the
# run the stale-save check holds every program action that wrote to its cases
# (tests/app/stalesaves/SuiteWrites.h).
export KELMORA_WRITE_LOG="$PWD/write-log"
# The print tests print through a private print system, and the X server tests run on a private
# X server with a window manager; both live as long as the run. One slot more than the cores: the
# check that every source compiles on its own (SourcesCompileAlone) starts first and holds one
# while it waits for its compiles begun beside the build, which take only the processor time the
# tests leave.
bash ../scripts/print-system.sh bash ../scripts/x-server.sh ctest --output-on-failure --parallel "$(($(nproc) + 1))"
