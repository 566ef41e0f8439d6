#!/usr/bin/env bash
# The writer registry's check run on its fixture tree (tests/fixtures/writers): every shape of a
# writing statement is named as a writer without its line, and every mistake of the registry
# (a line on a function that writes nothing, an exemption without a reason, a covered line whose
# case file is not there) is a finding; an awaiting line whose case file is missing is a note. A
# member of a class template counts as any function.
#
#   stale_save_writers_fixture.sh CHECK FIXTURE
set -u
check=$1
fixture=$2
out=$(python3 "$check" "$fixture/src" "$fixture/writers.txt" "$fixture/cases")
status=$?
missing=0
expect() {
    if ! grep -qF -- "$1" <<<"$out"; then
        echo "writers fixture: not named: $1"
        missing=$((missing + 1))
    fi
}
for shape in UsingRun LowerCase ReplaceInto InsertOrReplace SelectInto Rows FromParts Raw Payments Renumber Exec Copy Rebuild; do
    expect "frmShapes::$shape writes rows"
done
expect "RowsOf<Rec>::Templated writes rows"
expect "frmPlain.h ShowIt writes no rows"
expect "frmRun.h MarkIt is exempt without a reason"
expect "frmNew.h SaveIt: case file NoSuchCases.cpp is not there or registers no case"
expect "note: "
expect "DeleteIt awaits its case file DeleteCases.cpp"
expect "17 finding(s)"
if grep -qE "frmShapes::Read |frmShapes::Nested|clsPayStore|PlainCases" <<<"$out"; then
    echo "writers fixture: named what writes nothing or is in order:"
    grep -E "frmShapes::Read |frmShapes::Nested|clsPayStore|PlainCases" <<<"$out"
    missing=$((missing + 1))
fi
if ((status != 1 || missing > 0)); then
    echo "$out"
    echo "writers fixture: failed (exit $status, $missing missing)"
    exit 1
fi
echo "writers fixture: ok"
