#!/bin/sh
# A throw-away PostgreSQL server on loopback for the tests.
#   pg-test-server.sh start DIR   initialises DIR, starts the server (as the
#                                 postgres user when run as root), creates the
#                                 template library database, and prints the
#                                 shell lines that export BOOK_TEST_PG and
#                                 PGPASSFILE.
#   pg-test-server.sh stop DIR    stops it and removes DIR.
#   pg-test-server.sh down DIR    stops it (fast shutdown), keeping DIR, and
#   pg-test-server.sh up DIR      starts it again: a server outage for a test.
# BOOK_TEST_PG_PORT chooses the port, BOOK_MKDB the database builder.
set -eu
cd "$(dirname "$0")/.."
action=$1
dir=$2
port=${BOOK_TEST_PG_PORT:-54329}
mkdb=${BOOK_MKDB:-build/data/mkdb}
role=booktest

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "pg-test-server: no PostgreSQL server is installed" >&2
  exit 1
fi

# The server never runs as root.
as_server_user() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  mkdir -p "$dir"
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" > "$dir/password"
  if [ "$(id -u)" = 0 ]; then chown -R postgres "$dir"; fi
  as_server_user "$bin/initdb" -D "$dir/data" -U "$role" --pwfile="$dir/password" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    echo "pg-test-server: initdb failed" >&2
    exit 1
  }
  options="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off"
  printf '%s\n' "$options" > "$dir/options"
  as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 -o "$options" start >/dev/null || {
    cat "$dir/server.log" >&2
    echo "pg-test-server: the server did not start" >&2
    exit 1
  }
  # The client finds the password in its password file, as a workstation would.
  printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$role" "$password" > "$dir/pgpass"
  chmod 600 "$dir/pgpass"
  rm -f "$dir/password"
  base="postgresql://$role@127.0.0.1:$port"
  PGPASSFILE="$dir/pgpass" psql -q -v ON_ERROR_STOP=1 "$base/postgres" -c "CREATE DATABASE library_template" >/dev/null
  PGPASSFILE="$dir/pgpass" "$mkdb" data/schema.sql data/seed.sql "$base/library_template"
  echo "export BOOK_TEST_PG='$base' PGPASSFILE='$dir/pgpass'"
  ;;
down)
  as_server_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
up)
  as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 -o "$(cat "$dir/options")" start >/dev/null
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_server_user "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop|down|up DIR" >&2
  exit 2
  ;;
esac
