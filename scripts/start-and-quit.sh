#!/usr/bin/env bash
# Starts the real program once and ends it, as a clerk's first start and 終了 do: the program
# makes its database, opens the menu, closes it (KELMORA_QUIT_WHEN_STARTED) and runs its whole
# exit. A fault of the start or the exit (a sanitizer's finding, a crash, a message box nobody
# answers) fails the run. The program runs from a copy in a folder of its own under the build
# folder, with a settings file and data of its own there, offscreen; the user's data is never
# touched.
#
#   bash scripts/start-and-quit.sh BUILD_DIR      (the program is BUILD_DIR/bin/Kelmora)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
PROGRAM="$BUILD/bin/Kelmora"
HERE="$BUILD/start-and-quit"
rm -rf "$HERE"
mkdir -p "$HERE/program" "$HERE/data" "$HERE/runtime"
chmod 0700 "$HERE/runtime"
# A hard link where the build folder's file system allows it (the program folder is where the
# executable is), a copy elsewhere.
ln -f "$PROGRAM" "$HERE/program/Kelmora" 2>/dev/null || cp "$PROGRAM" "$HERE/program/Kelmora"
cp -r "$BUILD/bin/kakaku" "$HERE/program/kakaku" 2>/dev/null || true
sed 's/^Database=Kelmora.mdb$/Database=Kelmora.mdb\nNewDatabase=1/' "$ROOT/resources/Kelmora.ini" \
  >"$HERE/program/Kelmora.ini"
status=0
( cd "$HERE" && XDG_DATA_HOME="$HERE/data" XDG_CONFIG_HOME="$HERE/data" XDG_RUNTIME_DIR="$HERE/runtime" \
    HOME="$HERE/data" QT_QPA_PLATFORM=offscreen KELMORA_QUIT_WHEN_STARTED=1 \
    timeout 120 "$HERE/program/Kelmora" ) >"$HERE/output.txt" 2>&1 || status=$?
cat "$HERE/output.txt"
if [ "$status" -ne 0 ]; then
  echo "The program's start and exit failed (status $status): see above." >&2
  exit 1
fi
if ! cat "$HERE"/program/log/Log*.txt 2>/dev/null | grep -q "KELMORA normal ENDED"; then
  echo "The program ended without its exit's log line (log/Log*.txt)." >&2
  exit 1
fi
echo "The program started, made its database, opened the menu and ended cleanly."
