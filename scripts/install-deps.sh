#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Safe to run again; needs root (or sudo) on Debian 12.
#
#   scripts/install-deps.sh          what the program needs to build and run (scripts/run.sh)
#   scripts/install-deps.sh --test   that and what the tests, the format check and the
#                                    benchmarks need (scripts/test.sh, CI)
#   --list, --list-test              print the packages of either set, one a line, and install nothing
set -euo pipefail

# To build and run the program.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev
  # The print system's client library: a print job is handed over and its answer read through it.
  libcups2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  # Qt's own Japanese texts for the standard dialogs, button boxes and context menus.
  qt6-translations-l10n
)
# Only for the tests.
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  # What another tool sees of the database; the fonts embedded in the PDFs.
  sqlite3 poppler-utils
  # The format check of the sources.
  clang-format
  # The check of the unity build's file-local names (cmake/CheckUnityNames.py).
  python3
  # Clang, its sanitizer runtime and its linker: the sanitizers' build (scripts/sanitize.sh) and
  # the check that every source compiles on its own (cmake/CompileAlone.py).
  clang-16 libclang-rt-16-dev lld-16
  # The linker of the tests' build (ld.lld): it links the test programs in half gold's time.
  lld
  # The tests' private print system: a CUPS scheduler with a PDF printer queue.
  cups printer-driver-cups-pdf
  # The X server tests: a virtual X server, a small window manager, the XTEST input library.
  xvfb openbox libxcb-xtest0-dev
)

case "${1:-}" in
  "") PACKAGES=("${RUN_PACKAGES[@]}") ;;
  --test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  --list) printf '%s\n' "${RUN_PACKAGES[@]}"; exit 0 ;;
  --list-test) printf '%s\n' "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; exit 0 ;;
  *) echo "usage: $0 [--test | --list | --list-test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
