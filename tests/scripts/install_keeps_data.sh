#!/usr/bin/env bash
# The install step in a temporary home: the program goes to its program folder, the settings
# file and the data to the user's data folder; a second install from another build folder (the
# first one deleted) replaces the program and leaves the settings file, the database and the
# price archives as they were; a workshop that ran from the build folder keeps its data.
set -euo pipefail
source "$(dirname "$0")/temp_home.sh"

make_build() { # folder version
  mkdir -p "$1/kakaku" "$1/samples/kakaku"
  printf '#!/bin/sh\necho %s\n' "$2" > "$1/Kelmora"; chmod +x "$1/Kelmora"
  echo "template $2" > "$1/kakaku/Kakaku_Org.mdb"
  echo "sample" > "$1/samples/kakaku/価格種目.csv"
}

DATA=$HOME/.local/share/Kelmora
PROG=$HOME/.local/lib/kelmora
make_build "$T/build1/bin" v1
bash "$ROOT/scripts/install.sh" "$T/build1/bin" >/dev/null
[ "$("$HOME/.local/bin/kelmora")" = v1 ] || fail "the launcher does not start the installed program"
[ -f "$PROG/samples/kakaku/価格種目.csv" ] || fail "samples not installed"
[ ! -e "$PROG/Kelmora.ini" ] || fail "a settings file in the program folder"
INI=$DATA/Kelmora.ini
for want in "Path=$DATA/data" "Database=Kelmora.mdb" "Path=$DATA/log" "Path=$DATA/image" "Path=$DATA/text" \
            "Path=$DATA/kakaku" "Path=$DATA/backup" "Item=価格種目.csv"; do
  grep -qxF "$want" "$INI" || fail "settings file lacks $want"
done
[ "$(grep -c '^\[Kakaku\]' "$INI")" = 1 ] || fail "[Kakaku] twice"
# A new settings file lets its first start make the database, in section DB.
[ "$(awk '/^\[/ { s = tolower($0) } /^NewDatabase=/ { print s "" $0 }' "$INI")" = "[db]NewDatabase=1" ] \
  || fail "the new settings file does not mark a first start in [DB]"
for d in data log backup image text kakaku; do [ -d "$DATA/$d" ] || fail "no $d folder"; done

# The workshop works: a database, its own settings, a price archive.
echo "workshop rows" > "$DATA/data/Kelmora.mdb"
printf '\n[frmCustomer]\nTop=1200\n' >> "$INI"
echo "prices 2024" > "$DATA/kakaku/2024.mdb"
cp "$INI" "$T/ini.before"

rm -rf "$T/build1"
make_build "$T/build2/bin" v2
bash "$ROOT/scripts/install.sh" "$T/build2/bin" >/dev/null
[ "$("$HOME/.local/bin/kelmora")" = v2 ] || fail "the program was not replaced"
[ "$(cat "$DATA/data/Kelmora.mdb")" = "workshop rows" ] || fail "the database changed"
cmp -s "$INI" "$T/ini.before" || fail "the settings file changed"
[ "$(cat "$DATA/kakaku/2024.mdb")" = "prices 2024" ] || fail "the price archive changed"
[ "$(cat "$DATA/kakaku/Kakaku_Org.mdb")" = "template v2" ] || fail "the template is not the new program's"

# A workshop that ran the program from its build folder: settings and data are copied over.
export HOME=$T/home2
mkdir -p "$HOME"
make_build "$T/old/bin" v3
sed 's/^SYSDATE=$/SYSDATE=2026\/04\/01/' "$ROOT/resources/Kelmora.ini" > "$T/old/bin/Kelmora.ini"
mkdir -p "$T/old/bin/data" "$T/old/bin/backup"
echo "old rows" > "$T/old/bin/data/Kelmora.mdb"
echo "old backup" > "$T/old/bin/backup/Kelmora20260101120000.mdb"
echo "old prices" > "$T/old/bin/kakaku/2025.mdb"
bash "$ROOT/scripts/install.sh" "$T/old/bin" >/dev/null
DATA=$HOME/.local/share/Kelmora
[ "$(cat "$DATA/data/Kelmora.mdb")" = "old rows" ] || fail "the old database was not carried over"
[ -f "$DATA/backup/Kelmora20260101120000.mdb" ] || fail "the old backup was not carried over"
[ "$(cat "$DATA/kakaku/2025.mdb")" = "old prices" ] || fail "the old archive was not carried over"
grep -qxF "SYSDATE=2026/04/01" "$DATA/Kelmora.ini" || fail "the old settings were not carried over"
grep -qxF "Path=$DATA/data" "$DATA/Kelmora.ini" || fail "the carried settings still name the build folder"
! grep -q '^NewDatabase' "$DATA/Kelmora.ini" || fail "carried settings, which served starts already, mark a first start"
[ "$(cat "$T/old/bin/data/Kelmora.mdb")" = "old rows" ] || fail "the old database was touched"

# XDG_DATA_HOME names the data folder.
export HOME=$T/home3 XDG_DATA_HOME=$T/xdg
mkdir -p "$HOME"
make_build "$T/b4/bin" v4
bash "$ROOT/scripts/install.sh" "$T/b4/bin" >/dev/null
grep -qxF "Path=$T/xdg/Kelmora/data" "$T/xdg/Kelmora/Kelmora.ini" || fail "XDG_DATA_HOME not followed"
echo "install keeps the data: ok"
