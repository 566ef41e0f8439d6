#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh Kelmora
# The settings file lives beside the executable; a first run gets the default one.
if [ ! -f build/bin/Kelmora.ini ]; then
  cp resources/Kelmora.ini build/bin/Kelmora.ini
fi
exec build/bin/Kelmora "$@"
