#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/format-check.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
# The print tests print through a private print system, and the X server tests run on a private
# X server with a window manager; both live as long as the run.
bash ../scripts/print-system.sh bash ../scripts/x-server.sh ctest --output-on-failure --parallel "$(nproc)"
