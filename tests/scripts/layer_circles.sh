#!/usr/bin/env bash
# The layer check on a small tree of its own: it names every include circle among the modules of
# one layer (a use through a source counts as much as one through a header, a subfolder belongs to
# its layer's folder) and the circle of folders such a circle makes, and names neither a module
# that only leads into a circle nor a module's source including its own header nor an include down
# into a lower layer. A circle of folders without one of modules: tests/fixtures/foldercircle.
# Usage: layer_circles.sh <cmake> <CheckLayers.cmake>
set -euo pipefail
CMAKE=$1
CHECK=$2
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
fail() { echo "layer circles: $*" >&2; exit 1; }

put() { mkdir -p "$(dirname "$TREE/src/$1")"; printf '%s\n' "${@:2}" >"$TREE/src/$1"; }
put core/Base.h '#pragma once'
put core/Base.cpp '#include "core/Base.h"'
put ui/A.h '#pragma once' '#include "core/Base.h"'
put ui/A.cpp '#include "ui/A.h"' '#include "ui/B.h"'
put ui/B.h '#pragma once' '#include "C.h"'
put ui/C.h '#pragma once'
put ui/C.cpp '#include "ui/C.h"' '#include "ui/A.h"' '#include "ui/Gone.h"'
put ui/D.h '#pragma once' '#include "ui/A.h"'
put reports/estimates/E.h '#pragma once'
put reports/estimates/E.cpp '#include "reports/estimates/E.h"' '#include "reports/rows/R.h"'
put reports/rows/R.h '#pragma once' '#include "reports/estimates/E.h"' '#include "ui/D.h"'

if out=$("$CMAKE" -DSRC="$TREE/src" -P "$CHECK" 2>&1); then
  fail "the check passed a tree with circles: $out"
fi
expected="src/reports: estimates/E → rows/R → estimates/E
src/ui: A → B → C → A
src/reports (folders): reports/estimates → reports/rows → reports/estimates"
got=$(head -3 <<<"$out")
[ "$got" = "$expected" ] || fail "expected
$expected
got
$out"
grep -q "3 include circle(s) inside a layer's folder" <<<"$out" || fail "no count of circles: $out"

# With the closing use gone the same tree passes.
put ui/C.cpp '#include "ui/C.h"'
put reports/rows/R.h '#pragma once' '#include "ui/D.h"'
out=$("$CMAKE" -DSRC="$TREE/src" -P "$CHECK" 2>&1) || fail "the check refused a tree without circles: $out"
echo "layer circles: ok"
