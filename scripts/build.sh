#!/usr/bin/env bash
# Configures (once) and builds the project into build/: the targets named as arguments, or
# everything (program, tests, and the benchmarks when KELMORA_BENCH=ON) without arguments.
# --configure only configures.
set -euo pipefail
cd "$(dirname "$0")/.."
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release "-DKELMORA_BENCH=${KELMORA_BENCH:-OFF}" \
    "-DKELMORA_TESTS_BY_PROGRAM=${KELMORA_TESTS_BY_PROGRAM:-OFF}"
fi
[ "${1:-}" = "--configure" ] && exit 0
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${TARGETS[@]}"
