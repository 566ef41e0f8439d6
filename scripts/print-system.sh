#!/usr/bin/env bash
# Runs a command (the test run) with a private print system: a CUPS scheduler of its own, with
# its configuration, spool, logs and a local socket under build/print-system/, and one PDF
# printer queue (the cups-pdf backend) whose output lands in build/artifacts/printed/. The
# machine's own CUPS (its configuration and a scheduler that may be running) is left alone.
#
#   bash scripts/print-system.sh COMMAND [ARGS...]
#   (the print tests alone: cd build && bash ../scripts/print-system.sh ctest -R RealPrint)
#
# The command runs with CUPS_SERVER pointing at the private scheduler, KELMORA_PRINT_QUEUE
# naming the queue and KELMORA_PRINT_OUT its output folder; the scheduler stops when the command
# ends, and the command's exit status is returned. Where the scheduler cannot start (no root,
# packages missing), the command runs all the same with KELMORA_PRINT_SKIP giving the reason,
# and the print tests report themselves skipped; with KELMORA_PRINT_REQUIRED=1 (CI) that is an
# error instead, unless the machine cannot host a private scheduler at all (no root, no mount
# namespace).
#
# The cups-pdf backend reads its settings (output folder, logs) only from
# /etc/cups/cups-pdf.conf (cups-pdf-NAME.conf for a queue whose device is cups-pdf:/NAME). The
# scheduler therefore runs in a mount namespace of its own, where a private settings file is
# bound over that path; outside the namespace the file stays as it is.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# The build folder whose artifacts receive the printed files: build/ unless KELMORA_BUILD_DIR names
# another (the sanitizer build uses build-asan/).
BUILD="${KELMORA_BUILD_DIR:-$ROOT/build}"
BASE="$BUILD/print-system"
OUT="$BUILD/artifacts/printed"
SOCKET="$BASE/cups.sock"
SOCKET_DIR=""
# A socket path has at most about 100 bytes: a deep checkout puts it in a private folder in /tmp.
if [ ${#SOCKET} -ge 100 ]; then
  SOCKET_DIR="$(mktemp -d /tmp/kelmora-cups.XXXXXX)"
  SOCKET="$SOCKET_DIR/cups.sock"
fi
QUEUE="KelmoraPDF"
PDF_CONF=/etc/cups/cups-pdf.conf

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

PID=""
# Stops the scheduler of this run.
stop_scheduler() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
    kill "$PID" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
  fi
  PID=""
  if [ -n "$SOCKET_DIR" ]; then rm -rf "$SOCKET_DIR"; fi
}
trap stop_scheduler EXIT
trap 'exit 130' INT TERM

write_config() {
  rm -rf "$BASE" "$OUT"
  mkdir -p "$BASE"/{etc/ppd,state,cache,spool/tmp,log,pdf-spool,pdf-tmp} "$OUT"
  chmod 0755 "$BASE" "$BASE/etc"
  cat >"$BASE/etc/cups-files.conf" <<EOF
ServerRoot $BASE/etc
StateDir $BASE/state
CacheDir $BASE/cache
RequestRoot $BASE/spool
TempDir $BASE/spool/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $BASE/log/access_log
ErrorLog $BASE/log/error_log
PageLog $BASE/log/page_log
Printcap $BASE/state/printcap
FileDevice No
EOF
  cat >"$BASE/etc/cupsd.conf" <<EOF
LogLevel warn
MaxLogSize 0
Listen $SOCKET
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles No
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  # The queue turns the program's PDF into PostScript with cairo (pdftocairo), which keeps the
  # fonts as fonts, and cups-pdf turns that back into PDF with Ghostscript. cairo writes the
  # Latin and the Japanese glyphs of one font as two fonts of the same name, and Ghostscript
  # would merge them, losing the text of the glyphs whose codes collide; fontnames.ps, run
  # before each job, gives the second font of a name a name of its own.
  cat >"$BASE/fontnames.ps" <<'EOF'
/kelmora.definefont /definefont load def
/kelmora.seen 50 dict def
/kelmora.n 0 def
/definefont {                                   % key font
  dup type /dicttype eq { dup wcheck { dup /FontName known {
    dup /FontName get dup kelmora.seen exch known {
      % key font name: rename the font to name-n
      /kelmora.n kelmora.n 1 add store
      256 string cvs dup length                 % key font str len
      kelmora.n 16 string cvs                   % key font str len n
      dup length 2 index add 1 add string       % key font str len n new
      dup 0 5 index putinterval
      dup 3 index (-) putinterval
      dup 3 index 1 add 3 index putinterval
      cvn 4 1 roll pop pop pop                  % key font newname
      1 index exch /FontName exch put
    } {
      kelmora.seen exch true put
    } ifelse
  } if } if } if
  kelmora.definefont
} bind def
EOF
  cat >"$BASE/cups-pdf.conf" <<EOF
Out $OUT
Spool $BASE/pdf-spool
GSTmp $BASE/pdf-tmp
Log $BASE/log
Grp root
UserUMask 0022
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress "$BASE/fontnames.ps" %s
EOF
}

# Starts the scheduler and adds the queue; fails with the reason in REASON when it cannot, and
# sets HOST_LIMIT when the reason is the machine's (no root, no mount namespace) and not ours.
REASON=""
HOST_LIMIT=""
scheduler_answers() { [ -S "$SOCKET" ] && LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running"; }
start_scheduler() {
  if [ "$(id -u)" -ne 0 ]; then REASON="it needs root"; HOST_LIMIT=1; return 1; fi
  for tool in cupsd lpadmin lpstat unshare mount; do
    if ! command -v "$tool" >/dev/null; then REASON="$tool is not installed"; return 1; fi
  done
  if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$PDF_CONF" ]; then
    REASON="the cups-pdf backend is not installed"; return 1
  fi
  if ! unshare --mount true 2>/dev/null; then
    REASON="no mount namespace can be made here"; HOST_LIMIT=1; return 1
  fi
  # A scheduler that an interrupted run of this build folder left behind goes first.
  local old
  old="$(cat "$BASE/cupsd.pid" 2>/dev/null || true)"
  if [ -n "$old" ] && tr '\0' ' ' 2>/dev/null <"/proc/$old/cmdline" | grep -qF "$BASE/etc/cupsd.conf"; then
    kill "$old" 2>/dev/null || true
  fi
  write_config
  unshare --mount --propagation private -- sh -c \
    'mount --bind "$1" "$2" && exec cupsd -f -c "$3/etc/cupsd.conf" -s "$3/etc/cups-files.conf"' \
    sh "$BASE/cups-pdf.conf" "$PDF_CONF" "$BASE" >"$BASE/log/cupsd.out" 2>&1 &
  PID=$!
  echo "$PID" >"$BASE/cupsd.pid"
  export CUPS_SERVER="$SOCKET"
  for _ in $(seq 100); do
    scheduler_answers && break
    if ! kill -0 "$PID" 2>/dev/null; then
      REASON="the scheduler stopped: $(cat "$BASE/log/cupsd.out" "$BASE/log/error_log" 2>/dev/null | tail -n 3)"
      return 1
    fi
    sleep 0.1
  done
  if ! scheduler_answers; then REASON="the scheduler does not answer on $SOCKET"; return 1; fi
  if ! lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
      -o pdftops-renderer-default=pdftocairo >"$BASE/log/lpadmin.out" 2>&1; then
    REASON="the queue $QUEUE cannot be added: $(tail -n 3 "$BASE/log/lpadmin.out")"
    return 1
  fi
}

if start_scheduler; then
  export CUPS_SERVER="$SOCKET" KELMORA_PRINT_QUEUE="$QUEUE" KELMORA_PRINT_OUT="$OUT"
  unset KELMORA_PRINT_SKIP
  echo "Private print system: queue $QUEUE on $SOCKET, output in $OUT"
else
  stop_scheduler
  # Required (CI): a print system of ours that fails to start fails the run; a machine that
  # cannot host one (no root, no mount namespace) only skips the print tests, with the reason.
  if [ "${KELMORA_PRINT_REQUIRED:-}" = 1 ] && [ -z "$HOST_LIMIT" ]; then
    echo "The private print system cannot start: $REASON" >&2
    exit 1
  fi
  export KELMORA_PRINT_SKIP="$REASON"
  unset CUPS_SERVER KELMORA_PRINT_QUEUE KELMORA_PRINT_OUT
  echo "No private print system ($REASON): the print tests are skipped."
fi

status=0
"$@" || status=$?
exit "$status"
