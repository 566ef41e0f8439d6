#!/usr/bin/env bash
# Installs what the program needs to build and run (the test packages come with scripts/test.sh),
# builds the program, installs the program outside the checkout and starts it.
# The workshop's data (settings file, database, logs, backups, images, texts, price archives)
# lives in the user's data folder (~/.local/share/Kelmora), never in build/: see scripts/install.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh Kelmora
bash scripts/install.sh build/bin
exec "${KELMORA_PROGRAM_DIR:-$HOME/.local/lib/kelmora}/Kelmora" "$@"
