# Sourced by scripts/test.sh: starts a PostgreSQL server of its own for the services' tests (the
# Debian server package's initdb and pg_ctl, as the postgres user when run as root, on a free
# loopback port, password login only), names it in CARDORIA_TEST_POSTGRES_URL and stops it when the
# shell exits. A server that cannot start fails the run.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ] || [ ! -x "$pg_bin/pg_ctl" ]; then
  echo "test: no PostgreSQL server (initdb, pg_ctl) under /usr/lib/postgresql; scripts/deps.sh installs it" >&2
  exit 1
fi
pg_dir=$(mktemp -d /tmp/cardoria-postgres.XXXXXX)
pg_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pg_dir"
  pg_as=(runuser -u postgres --)
fi
pg_password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$pg_password" >"$pg_dir/password"
chmod 600 "$pg_dir/password"
[ "$(id -u)" -eq 0 ] && chown postgres "$pg_dir/password"
pg_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
pg_stop() {
  "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap pg_stop EXIT
"${pg_as[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U cardoria --pwfile="$pg_dir/password" -A scram-sha-256 \
  --no-sync >"$pg_dir/initdb.log" 2>&1 || { cat "$pg_dir/initdb.log" >&2; exit 1; }
"${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -c port=$pg_port -c unix_socket_directories=$pg_dir -c fsync=off" start \
  >/dev/null || { cat "$pg_dir/server.log" >&2; exit 1; }
export CARDORIA_TEST_POSTGRES_URL="postgresql://cardoria:$pg_password@127.0.0.1:$pg_port/postgres"
