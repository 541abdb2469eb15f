#!/usr/bin/env bash
# Runs a command (the board's tests) against a PostgreSQL cluster of its own: made by initdb in
# a new temporary folder, run by an unprivileged user (postgres, when this runs as root),
# listening on a socket in that folder alone, so that it meets no other cluster or test on
# the machine; stopped and removed afterwards however the command ends.
#   postgres_cluster.sh COMMAND [ARGUMENT...]
set -euo pipefail
bindir=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ]; then
  echo "postgres_cluster.sh: PostgreSQL is not installed (Debian's postgresql)" >&2
  exit 1
fi
folder=$(mktemp -d /tmp/glix-postgres-XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$folder"
  as=(runuser -u postgres --)
fi
stop() {
  "${as[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT
"${as[@]}" "$bindir/initdb" -D "$folder/data" -U glix --auth=trust -E UTF8 --no-locale \
  >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
# No TCP at all; the socket in the folder; fsync on, as a board's server runs it.
"${as[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c port=5432" start >/dev/null \
  || { cat "$folder/server.log" >&2; exit 1; }
export GLIX_TEST_POSTGRES_HOST="$folder" GLIX_TEST_POSTGRES_PORT=5432 PGUSER=glix
"$@"
