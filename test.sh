#!/usr/bin/env bash
# Installs what is needed, builds and runs every test (offscreen).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
