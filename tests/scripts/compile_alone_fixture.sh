#!/usr/bin/env bash
# The compile-alone check on a small project of its own (tests/fixtures/alone): the unity build
# compiles, the check names the source that leans on an earlier one of its unit, with its first
# error, and passes the ones that stand on their own, one of them on the precompiled header; with
# clang and with the build's compiler.
# Usage: compile_alone_fixture.sh <cmake> <CompileAlone.py> <fixture folder>
set -euo pipefail
CMAKE=$1
CHECK=$2
FIXTURE=$3
BUILD=$(mktemp -d)
trap 'rm -rf "$BUILD"' EXIT
fail() { echo "compile alone fixture: $*" >&2; exit 1; }

"$CMAKE" -S "$FIXTURE" -B "$BUILD" -G Ninja >/dev/null || fail "configure"
"$CMAKE" --build "$BUILD" >/dev/null || fail "the unity build does not compile"
# Clang's compiles (with its own copy of the precompiled header), and the build's compiler's.
for clang in clang++-16 ""; do
  if [ -n "$clang" ] && ! command -v "$clang" >/dev/null; then
    echo "(no $clang here: only the build's compiler is tried)"
    continue
  fi
  if out=$(KELMORA_ALONE_CLANG="$clang" python3 "$CHECK" "$BUILD" "$BUILD/unity-sources.txt" 2 --since all 2>&1); then
    fail "the check passed a source that does not compile alone (${clang:-the build compiler}): $out"
  fi
  grep -q "^Second.cpp (kalone) does not compile on its own:" <<<"$out" || fail "Second.cpp not named: $out"
  grep -q "Second.cpp:2:.*error:.*\(string\|std\)" <<<"$out" || fail "no first error: $out"
  ! grep -q "First.cpp\|Third.cpp" <<<"$out" || fail "a source named that compiles alone: $out"
  grep -q "^1 source(s) that do not compile on their own" <<<"$out" || fail "no count: $out"
done
echo "compile alone fixture: ok"
