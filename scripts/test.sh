#!/bin/sh
# Builds everything and runs every test: once on the embedded database and
# once more, for the database tests, on a throw-away PostgreSQL server.
# GUI tests run on the offscreen platform.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh postgresql postgresql-client python3-openpyxl python3-xlsxwriter python3-xlwt python3-dbfread python3-odf poppler-utils unrtf zbar-tools

server_dir=$(mktemp -d /tmp/book-test-pg.XXXXXX)
trap 'scripts/pg-test-server.sh stop "$server_dir"' EXIT INT TERM
if ! settings=$(scripts/pg-test-server.sh start "$server_dir"); then
  echo "*** The PostgreSQL test server could not start: the tests cannot run on both engines. ***" >&2
  exit 1
fi
eval "$settings"

export QT_QPA_PLATFORM=offscreen
# The tests spend much of their time waiting on the database server, so twice
# as many run at once as there are processors.
ctest --test-dir build --output-on-failure --parallel "$(($(nproc) * 2))" --no-tests=error
