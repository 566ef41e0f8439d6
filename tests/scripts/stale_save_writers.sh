#!/usr/bin/env bash
# Every source file that writes rows is named in one list, so that a new save path cannot leave
# out the check of what its screen read (clsReadStamp) unnoticed.
#
#   stale_save_writers.sh SRC LIST CASES
#
# SRC is the source tree (src/), LIST the list file (tests/app/stalesaves/writers.txt), CASES the
# folder of the table-driven stale-save test (tests/app/stalesaves/).
#
# A file under SRC writes rows when its text holds (comments included, the scan is textual):
#   - a writing statement in a string literal: "INSERT INTO, "UPDATE or "DELETE (blanks may
#     follow the quote), or the SQL builder's writers GetSqlForInsert/Update/Delete;
#   - a statement run on the connection: ->Execute( .Execute( ExecuteScript( DataAccess::Run(
#     Run(conn Run(m_conn;
#   - a call of a store's writing member: SaveData…, SaveInit, DeleteData, DeleteAllData,
#     AutoSave, CopyData, Up…/Upd… (UpUrikake, UpdPayDate), Store. A store's member of another
#     name is not seen at its callers, but the store itself holds statements and is listed, so a
#     new one is met there.
#
# Each such file has one line in LIST, either
#   covered <path> <case file>[,<case file>...]   the stale-save case files (tests in CASES,
#                                                 without ".cpp") that drive its save
#   exempt  <path> <reason>                        why it needs no check (a store the screens
#                                                 call, the numbering table, the schema, …)
# with <path> relative to SRC's parent ("src/…"); "#" starts a comment line. The check fails on
# a writing file without its line, a line naming a file that does not write (or is gone), a
# line without a case or reason, and a second line for one file. A case file that is not there
# (or registers no case) is a warning while MISSING_CASE is "warn", a failure when it is "fail":
# case files of other branches are named before they are merged.
set -u
MISSING_CASE=${MISSING_CASE:-warn}

src=$1
list=$2
cases=$3
root=$(cd "$src/.." && pwd)
base=$(basename "$src")

statement='"[[:space:]]*(INSERT INTO|UPDATE |DELETE )|GetSqlFor(Insert|Update|Delete)\b|(->|\.)(Execute|ExecuteScript)\(|DataAccess::Run\(|\bRun\((m_)?conn\b'
member='(\.|->)(SaveData[A-Za-z0-9_]*|SaveInit|DeleteData|DeleteAllData|AutoSave|CopyData|Up[A-Z][A-Za-z0-9_]*|Upd[A-Z][A-Za-z0-9_]*|Store)\('

failures=0
fail() {
    echo "stale-save writers: $*"
    failures=$((failures + 1))
}

mapfile -t writers < <(cd "$root" && grep -rlE "$statement|$member" "$base" --include='*.cpp' --include='*.h' | sort)

declare -A listed=()
lineno=0
while IFS= read -r line || [[ -n $line ]]; do
    lineno=$((lineno + 1))
    [[ -z ${line//[[:space:]]/} || $line =~ ^[[:space:]]*# ]] && continue
    read -r kind path rest <<<"$line"
    if [[ -n ${listed[$path]+x} ]]; then
        fail "$list:$lineno: $path is listed twice"
        continue
    fi
    listed[$path]=$kind
    if [[ ! -f $root/$path ]] || ! grep -qE "$statement|$member" "$root/$path"; then
        fail "$list:$lineno: $path writes no rows (or is gone): take its line out"
    fi
    case $kind in
    covered)
        if [[ -z ${rest:-} ]]; then
            fail "$list:$lineno: $path names no case file"
            continue
        fi
        IFS=',' read -ra names <<<"$rest"
        for name in "${names[@]}"; do
            name=${name//[[:space:]]/}
            if [[ ! -f $cases/$name.cpp ]] || ! grep -q 'KELMORA_STALE_SAVE_CASE(' "$cases/$name.cpp"; then
                if [[ $MISSING_CASE == fail ]]; then
                    fail "$list:$lineno: $path: case file $name.cpp is not there or registers no case"
                else
                    echo "stale-save writers: warning: $list:$lineno: $path: case file $name.cpp is not there yet"
                fi
            fi
        done
        ;;
    exempt)
        [[ -z ${rest:-} ]] && fail "$list:$lineno: $path is exempt without a reason"
        ;;
    *)
        fail "$list:$lineno: \"$kind\" is neither covered nor exempt"
        ;;
    esac
done <"$list"

for w in "${writers[@]}"; do
    [[ -n ${listed[$w]+x} ]] || fail "$w writes rows but is not in $list (covered by a stale-save case, or exempt with a reason)"
done

if ((failures > 0)); then
    echo "stale-save writers: $failures finding(s)"
    exit 1
fi
echo "stale-save writers: ok (${#writers[@]} files)"
