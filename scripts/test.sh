#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
# The print tests print through a private print system that lives as long as the run.
bash ../scripts/print-system.sh ctest --output-on-failure --parallel "$(nproc)"
