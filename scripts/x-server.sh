#!/usr/bin/env bash
# Runs a command (the test run) with a private X server: Xvfb on a display number that the server
# picks itself (the first free one, so that several runs on one machine never meet), and a small
# window manager (openbox) on it, so that focus, window activation and popups behave as on a
# workshop's desktop. Both stop when the command ends, and the command's exit status is returned.
# The X server tests (tests/xserver/, test names ending in UnderXTest) drive the editors there with
# real key presses and clicks, sent through the X server's XTEST extension; they take the display
# one at a time. To run them alone: cd build && bash ../scripts/x-server.sh ctest -R UnderX
#
#   bash scripts/x-server.sh COMMAND [ARGS...]
#
# The command runs with KELMORA_X_DISPLAY naming the display (":N"); DISPLAY itself is left as
# it was, so that every other test stays headless. Where no X server can be started (packages
# missing), the command runs all the same with KELMORA_X_SKIP giving the reason, and the tests
# that need the X server report themselves skipped; with KELMORA_X_REQUIRED=1 (CI) an X server
# that cannot start fails the run instead.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BASE="${KELMORA_BUILD_DIR:-$ROOT/build}/x-server"

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

XPID=""
WMPID=""
stop_x() {
  for pid in "$WMPID" "$XPID"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  XPID=""
  WMPID=""
}
trap stop_x EXIT
trap 'exit 130' INT TERM

REASON=""
DISPLAY_NAME=""
start_x() {
  for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null; then REASON="$tool is not installed"; return 1; fi
  done
  rm -rf "$BASE"
  mkdir -p "$BASE"
  # The server writes the display number it took to the descriptor once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$BASE/display" >"$BASE/xvfb.log" 2>&1 &
  XPID=$!
  for _ in $(seq 100); do
    grep -q '^[0-9]' "$BASE/display" 2>/dev/null && break
    if ! kill -0 "$XPID" 2>/dev/null; then
      REASON="Xvfb stopped: $(tail -n 3 "$BASE/xvfb.log")"; return 1
    fi
    sleep 0.1
  done
  if ! grep -q '^[0-9]' "$BASE/display" 2>/dev/null; then REASON="Xvfb names no display"; return 1; fi
  DISPLAY_NAME=":$(head -n 1 "$BASE/display" | tr -dc 0-9)"
  # openbox runs its start-up command once it manages the screen.
  DISPLAY="$DISPLAY_NAME" openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
    --startup "touch $BASE/wm-ready" >"$BASE/openbox.log" 2>&1 &
  WMPID=$!
  for _ in $(seq 100); do
    [ -f "$BASE/wm-ready" ] && break
    if ! kill -0 "$WMPID" 2>/dev/null; then
      REASON="the window manager stopped: $(tail -n 3 "$BASE/openbox.log")"; return 1
    fi
    sleep 0.1
  done
  if [ ! -f "$BASE/wm-ready" ]; then REASON="the window manager did not start"; return 1; fi
}

if start_x; then
  export KELMORA_X_DISPLAY="$DISPLAY_NAME"
  unset KELMORA_X_SKIP
  echo "Private X server: display $DISPLAY_NAME with openbox"
else
  stop_x
  if [ "${KELMORA_X_REQUIRED:-}" = 1 ]; then
    echo "The private X server cannot start: $REASON" >&2
    exit 1
  fi
  export KELMORA_X_SKIP="$REASON"
  unset KELMORA_X_DISPLAY
  echo "No private X server ($REASON): the X server tests are skipped."
fi

status=0
"$@" || status=$?
exit "$status"
