#!/usr/bin/env bash
# The writer registry's check run on its fixture tree (tests/fixtures/writers): every shape of a
# writing statement is named as a writer without its line, and every mistake of the registry
# (a line on a function that writes nothing, an exemption without a reason, a covered line whose
# case file is not there, a caller's line on a function that does not call what it names, a tag
# that names no lambda or several) is a finding, and a caller's line and a lambda's tag in order
# are not; an awaiting line whose case file is missing is a note. A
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
# Callers above a writer, and lambdas by their tags.
expect "frmClose.h Forward does not call QueryUnload"
expect 'frmClose.h BuildControls[cmdClose] writes no rows: take its line out, or, for a caller of a writer, begin its reason with "calls'
expect "frmClose.h BuildControls[cmdPrint] tags 0 lambdas"
expect "frmClose.h BuildControls[this] tags 3 lambdas"
expect "frmClose.h BuildControls[cmd-Save] tags no lambda"
expect "22 finding(s)"
in_order='frmShapes::Read |frmShapes::Nested|clsPayStore|PlainCases|frmClose.h (QueryUnload|closeEvent|BuildControls\[(cmdSave|singleShot)\])'
if grep -qE "$in_order" <<<"$out"; then
    echo "writers fixture: named what writes nothing or is in order:"
    grep -E "$in_order" <<<"$out"
    missing=$((missing + 1))
fi
if ((status != 1 || missing > 0)); then
    echo "$out"
    echo "writers fixture: failed (exit $status, $missing missing)"
    exit 1
fi
echo "writers fixture: ok"
