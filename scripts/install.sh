#!/usr/bin/env bash
# Installs the built program into its program folder outside the checkout and prepares the
# user's data folder. Usage: scripts/install.sh [built program folder, default build/bin]
#
#   program folder  ${KELMORA_PROGRAM_DIR:-~/.local/lib/kelmora}: the executable, the empty
#                   price-archive template, the sample files. Replaced by every install.
#   launcher        ~/.local/bin/kelmora, and a menu entry in ~/.local/share/applications with
#                   the program's icon (resources/icons/kelmora.svg, kept in the program folder).
#   data folder     ${XDG_DATA_HOME:-~/.local/share}/Kelmora: the settings file Kelmora.ini and
#                   the folders it names (data, log, backup, image, text, kakaku). Never
#                   replaced: an existing settings file, database or archive stays as it is.
#
# The settings file written here names every folder with its full path, so the data stays where
# it is whichever program folder runs it (a relative path would be taken under the program folder).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILT=$(cd "${1:-$ROOT/build/bin}" && pwd)
PROGRAM_DIR=${KELMORA_PROGRAM_DIR:-$HOME/.local/lib/kelmora}
BIN_DIR=$HOME/.local/bin
DATA_HOME=${XDG_DATA_HOME:-}
case "$DATA_HOME" in /*) ;; *) DATA_HOME=$HOME/.local/share ;; esac
DATA_DIR=$DATA_HOME/Kelmora

if [ ! -x "$BUILT/Kelmora" ]; then
  echo "install: $BUILT/Kelmora is missing: build the program first (bash scripts/build.sh Kelmora)" >&2
  exit 1
fi

# ---- program folder: only program files go there ----
mkdir -p "$PROGRAM_DIR/kakaku" "$PROGRAM_DIR/samples"
# A new name first, then a rename: a running program keeps its old file.
cp "$BUILT/Kelmora" "$PROGRAM_DIR/.Kelmora.new"
mv -f "$PROGRAM_DIR/.Kelmora.new" "$PROGRAM_DIR/Kelmora"
cp "$BUILT/kakaku/Kakaku_Org.mdb" "$PROGRAM_DIR/kakaku/Kakaku_Org.mdb"
if [ -d "$BUILT/samples" ]; then
  cp -r "$BUILT/samples/." "$PROGRAM_DIR/samples/"
fi
cp "$ROOT/resources/icons/kelmora.svg" "$PROGRAM_DIR/kelmora.svg"

# ---- data folder ----
mkdir -p "$DATA_DIR"
for d in data log backup image text kakaku; do mkdir -p "$DATA_DIR/$d"; done
# The template of new price archives belongs to the program: it follows the installed version.
cp "$BUILT/kakaku/Kakaku_Org.mdb" "$DATA_DIR/kakaku/.Kakaku_Org.mdb.new"
mv -f "$DATA_DIR/kakaku/.Kakaku_Org.mdb.new" "$DATA_DIR/kakaku/Kakaku_Org.mdb"

INI=$DATA_DIR/Kelmora.ini
if [ ! -f "$INI" ]; then
  BASE=$ROOT/resources/Kelmora.ini
  OLD=$BUILT/Kelmora.ini
  # A new settings file has not served a start yet: its first start may make the database
  # (NewDatabase=1, which the program sets to 0 once a database is open). Without it a missing
  # database stops the start instead of being replaced by an empty one. Settings carried over
  # from the build folder keep what they say: they have served starts already.
  FRESH=1
  # A workshop that ran the program from the build folder before keeps its settings and data:
  # they are copied (never moved, never over a file already there) into the data folder.
  if [ -f "$OLD" ]; then
    BASE=$OLD
    FRESH=0
    for d in data log backup image text; do
      if [ -d "$BUILT/$d" ]; then cp -rn "$BUILT/$d/." "$DATA_DIR/$d/"; fi
    done
    if [ -d "$BUILT/kakaku" ]; then
      find "$BUILT/kakaku" -maxdepth 1 -type f ! -name Kakaku_Org.mdb -exec cp -n {} "$DATA_DIR/kakaku/" \;
    fi
    echo "install: the settings and data of $BUILT were copied into $DATA_DIR"
  fi
  # Relative folders of the standard keys become full paths under the data folder; the price
  # archives and the backups get keys of their own when the file has none.
  awk -v data="$DATA_DIR" -v fresh="$FRESH" '
    function flush_missing() {
      if (section == "kakaku" && !kakaku_path) { print "Path=" data "/kakaku"; kakaku_path = 1 }
    }
    /^[ \t]*\[/ {
      flush_missing()
      section = tolower($0); gsub(/^[ \t]*\[|\].*$/, "", section)
      if (section == "backup") backup = 1
      print
      if (section == "db" && fresh) {
        print "; NewDatabase=1: no database has been opened with this file yet, so the first start makes"
        print "; the database when it is missing and then writes 0. Any later start reports a missing"
        print "; database instead. Write 1 again only to start a new, empty database on purpose."
        print "NewDatabase=1"
        fresh = 0
      }
      next
    }
    {
      line = $0; sub(/\r$/, "", line)
      if (match(line, /^[ \t]*[Pp][Aa][Tt][Hh][ \t]*=/)) {
        value = substr(line, RLENGTH + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (section == "kakaku") kakaku_path = 1
        if (section == "backup" && value == "") { print "Path=" data "/backup"; next }
        if ((section == "db" || section == "log" || section == "image" || section == "text" \
             || section == "kakaku") && value !~ /^\//) {
          gsub(/\\/, "/", value)
          print "Path=" data "/" (value == "" ? section : value); next
        }
      }
      print
    }
    END {
      flush_missing()
      if (!kakaku_path) { print ""; print "[Kakaku]"; print "Path=" data "/kakaku" }
      if (!backup) { print ""; print "[Backup]"; print "Path=" data "/backup" }
    }' "$BASE" > "$INI.new"
  mv "$INI.new" "$INI"
  echo "install: settings file $INI"
fi

# ---- launcher and menu entry ----
mkdir -p "$BIN_DIR" "$DATA_HOME/applications"
cat > "$BIN_DIR/kelmora" <<EOF
#!/bin/sh
exec "$PROGRAM_DIR/Kelmora" "\$@"
EOF
chmod +x "$BIN_DIR/kelmora"
cat > "$DATA_HOME/applications/kelmora.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Kelmora
Comment=義肢装具の見積・請求・入金管理
Exec="$PROGRAM_DIR/Kelmora"
Icon=$PROGRAM_DIR/kelmora.svg
Terminal=false
Categories=Office;
StartupWMClass=Kelmora
EOF
echo "install: program $PROGRAM_DIR/Kelmora, data $DATA_DIR"
