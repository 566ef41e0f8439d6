#!/usr/bin/env bash
# The compile-alone check on a small project of its own (tests/fixtures/alone): the unity build
# compiles, the check names the source that leans on an earlier one of its unit, with its first
# error, and passes the ones that stand on their own, one of them on the precompiled header; with
# clang and with the build's compiler. Told to check the program's sources only (CI), it leaves
# the test target's source that leans the same way out. Begun beside the build (--result), its outcome is said by the
# test (--reuse) once it ends, and compiled again where a source changed after it began.
# Usage: compile_alone_fixture.sh <cmake> <CompileAlone.py> <fixture folder>
set -euo pipefail
CMAKE=$1
CHECK=$2
FIXTURE=$3
BUILD=$(mktemp -d)
trap 'rm -rf "$BUILD"' EXIT
fail() { echo "compile alone fixture: $*" >&2; exit 1; }
# Every source unless a run says otherwise (CI's environment says the program's only).
unset KELMORA_ALONE_SOURCES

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
  grep -q "^tests/Leans.cpp (kalonetest) does not compile on its own:" <<<"$out" || fail "the test's source not named: $out"
  ! grep -q "First.cpp\|Third.cpp\|Given.cpp" <<<"$out" || fail "a source named that compiles alone: $out"
  grep -q "^2 source(s) that do not compile on their own" <<<"$out" || fail "no count: $out"
  # The program's sources only: the test target's is not compiled.
  if out=$(KELMORA_ALONE_CLANG="$clang" KELMORA_ALONE_SOURCES=program python3 "$CHECK" "$BUILD" "$BUILD/unity-sources.txt" 2 --since all 2>&1); then
    fail "the program's sources only: Second.cpp passed (${clang:-the build compiler}): $out"
  fi
  grep -q "^Second.cpp (kalone) does not compile on its own:" <<<"$out" || fail "program only: Second.cpp not named: $out"
  ! grep -q "Leans.cpp" <<<"$out" || fail "program only: the test's source compiled: $out"
  grep -q "^1 source(s) that do not compile on their own" <<<"$out" || fail "program only: no count: $out"
done
# Begun beside the build: the test waits for it and says its outcome; once the source stands on its
# own (changed after the compiles began), the test compiles again and passes.
if command -v clang++-16 >/dev/null; then
  TREE="$BUILD/tree"
  cp -r "$FIXTURE" "$TREE"
  "$CMAKE" -S "$TREE" -B "$BUILD/b" -G Ninja >/dev/null || fail "configure the copy"
  "$CMAKE" --build "$BUILD/b" >/dev/null || fail "the copy's unity build does not compile"
  RESULT="$BUILD/b/compile-alone.json"
  python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --result "$RESULT" >"$BUILD/early" 2>&1 &
  EARLY=$!
  # The test starts once the early run has begun (as the build stands between them in a run).
  for _ in $(seq 300); do [ -e "$RESULT.running" ] || [ -e "$RESULT" ] || ! kill -0 $EARLY 2>/dev/null && break; sleep 0.1; done
  if out=$(python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --reuse "$RESULT" 2>&1); then
    fail "the test passed what the early run found: $out"
  fi
  wait $EARLY && fail "the early run passed Second.cpp"
  grep -q "^Second.cpp (kalone) does not compile on its own:" <<<"$out" || fail "reused: Second.cpp not named: $out"
  grep -q "^(compiled beside the build" <<<"$out" || fail "not the early run's outcome: $out"
  [ ! -e "$RESULT.running" ] || fail "the early run left its mark"
  printf '#include <string>\nstd::string Other() { return std::to_string(4); }\n' >"$TREE/Second.cpp"
  printf '#include <string>\nstd::string Leans() { return "leans"; }\n' >"$TREE/tests/Leans.cpp"
  out=$(python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --reuse "$RESULT" 2>&1) ||
    fail "an outcome from before the mend was said again: $out"
  grep -q "^Second.cpp changed after the compiles begun beside the build began: compiled again" <<<"$out" ||
    fail "the change not named: $out"
  grep -q "^compile alone: ok" <<<"$out" || fail "no pass: $out"
  # Another build's outcome, or one run with other settings, is not taken for this one's.
  out=$(python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --result "$RESULT" 2>&1) ||
    fail "the mended copy fails: $out"
  out=$(KELMORA_ALONE_CLANG= python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --reuse "$RESULT" 2>&1) ||
    fail "the build compiler's compiles fail: $out"
  grep -q "other settings: compiled again" <<<"$out" || fail "other settings taken: $out"
  out=$(python3 "$CHECK" "$BUILD/b" "$BUILD/b/unity-sources.txt" 2 --since all --sources program --reuse "$RESULT" 2>&1) ||
    fail "the program's sources fail: $out"
  grep -q "other settings: compiled again" <<<"$out" || fail "every source's outcome taken for the program's: $out"
  grep -q "^compile alone: ok (2 sources, every joined one of the program's targets" <<<"$out" || fail "not the program's only: $out"
fi
echo "compile alone fixture: ok"
