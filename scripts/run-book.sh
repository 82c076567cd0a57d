#!/bin/sh
# Builds everything and starts the library program on its embedded database.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting book on a virtual X server (xvfb-run)."
  exec xvfb-run -a build/program/book
fi
exec build/program/book
