#!/usr/bin/env bash
# The README's first day after a fresh install (the built program installed into a temporary
# home): every path it tells a clerk to use is there, with "~" as the home folder; the sample
# folders the price revision and the postal update start in hold the files those screens read;
# the menu entry names an icon that is there.
# Usage: readme_paths.sh <built program folder>
set -euo pipefail
BUILT=$(cd "$1" && pwd)
source "$(dirname "$0")/temp_home.sh"
bash "$ROOT/scripts/install.sh" "$BUILT" >/dev/null
PROG=$HOME/.local/lib/kelmora

# The first day's section of the README and the paths it names.
FIRST_DAY=$(awk '/^## First day in the workshop/ { on = 1; next } /^## / { on = 0 } on' "$ROOT/README.md")
[ -n "$FIRST_DAY" ] || fail "the README has no first day"
HOME_PATHS=$(grep -o '`~/[^`]*`' <<<"$FIRST_DAY" | tr -d '`' | sort -u || true)
[ -n "$HOME_PATHS" ] || fail "the first day names no folder"
while read -r p; do
  [ -e "$HOME/${p#\~/}" ] || fail "the README's $p is not there after the install"
done <<<"$HOME_PATHS"
for want in "~/.local/lib/kelmora/samples/yubin" "~/.local/lib/kelmora/samples/kakaku"; do
  grep -qxF "$want" <<<"$HOME_PATHS" || fail "the first day does not name $want"
done

# What the screens read in the folders they start in (the program folder's samples/).
[ -f "$PROG/samples/yubin/KEN_ALL.CSV" ] || fail "no postal sample list"
for f in $(sed -n 's/^\(Item\|Base\|Add\|Element\|Parts\)=//p' "$ROOT/resources/Kelmora.ini"); do
  [ -f "$PROG/samples/kakaku/$f" ] || fail "no sample revision file $f"
done

# The menu entry's icon.
ENTRY=$HOME/.local/share/applications/kelmora.desktop
ICON=$(sed -n 's/^Icon=//p' "$ENTRY")
[ -n "$ICON" ] || fail "the menu entry has no icon"
[ -f "$ICON" ] || fail "the menu entry's icon $ICON is not there"
grep -q '<svg' "$ICON" || fail "the icon is no SVG picture"
echo "readme paths: ok"
