#!/bin/sh
# Builds everything and runs every test; GUI tests run on the offscreen platform.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
