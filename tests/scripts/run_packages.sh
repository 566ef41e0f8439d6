#!/usr/bin/env bash
# scripts/run.sh installs what the program needs to build and run, scripts/test.sh (and CI) that
# and the packages only the tests need; without GoogleTest the program still configures, leaving
# the tests out.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
RUN=$(bash "$ROOT/scripts/install-deps.sh" --list)
ALL=$(bash "$ROOT/scripts/install-deps.sh" --list-test)
for p in libgtest-dev libbenchmark-dev clang-format clang-16 libclang-rt-16-dev lld-16 cups printer-driver-cups-pdf \
         xvfb openbox libxcb-xtest0-dev poppler-utils sqlite3; do
  grep -qxF "$p" <<<"$RUN" && fail "run.sh would install the test package $p"
  grep -qxF "$p" <<<"$ALL" || fail "test.sh would not install $p"
done
for p in $RUN; do grep -qxF "$p" <<<"$ALL" || fail "test.sh would not install $p"; done
for p in qt6-base-dev libsqlite3-dev libcups2-dev fonts-ipafont-gothic qt6-translations-l10n; do
  grep -qxF "$p" <<<"$RUN" || fail "run.sh would not install $p"
done
grep -q 'install-deps.sh$' "$ROOT/scripts/run.sh" || fail "run.sh does not install the program's packages"
grep -q 'install-deps.sh --test$' "$ROOT/scripts/test.sh" || fail "test.sh does not install the test packages"
grep -q 'scripts/test.sh' "$ROOT/.ci/run" || fail "CI does not run test.sh"

# The program configures as run.sh finds a machine: no GoogleTest.
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
cmake -S "$ROOT" -B "$T/build" "${GEN[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$T/log" 2>&1 ||
  { cat "$T/log" >&2; fail "the program does not configure without GoogleTest"; }
grep -q "the tests are not built" "$T/log" || fail "the configure step does not say the tests are left out"
[ ! -d "$T/build/tests" ] || fail "tests configured without GoogleTest"
echo "run packages: ok"
