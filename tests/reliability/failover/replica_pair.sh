#!/usr/bin/env bash
# A primary server and its streaming standby on this machine, for the fail-over tests.
#   replica_pair.sh start DIR     primary in DIR/a (socket DIR/a, port 5433), standby made
#                                 with pg_basebackup -R in DIR/b (socket DIR/b, port 5434),
#                                 synchronous: a commit returns once the standby has it
#   replica_pair.sh failover DIR  the primary dies (immediate stop), the standby is promoted
#   replica_pair.sh stop DIR      both stopped, DIR removed
# Unix sockets only. As root the servers run as the postgres system user.
set -euo pipefail

cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|failover|stop DIR" >&2; exit 2; }

BIN=
for b in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  [ -x "$b/initdb" ] && { BIN=$b; break; }
done
[ -n "$BIN" ] || { echo "initdb not found: install postgresql-15" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_one() {
  if [ -f "$1/postmaster.pid" ]; then
    as_server "$BIN/pg_ctl" -D "$1" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

psql_at() { # socket-dir port sql
  as_server "$BIN/psql" -qAtX -h "$1" -p "$2" -U postgres -d postgres -c "$3"
}

case "$cmd" in
  start)
    stop_one "$dir/a/data"; stop_one "$dir/b/data"; rm -rf "$dir"
    mkdir -p "$dir/a" "$dir/b"
    [ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir"
    chmod 700 "$dir" "$dir/a" "$dir/b"
    as_server "$BIN/initdb" -D "$dir/a/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 -N \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    as_server tee -a "$dir/a/data/postgresql.conf" >/dev/null <<CONF
listen_addresses = ''
unix_socket_directories = '$dir/a'
port = 5433
fsync = off
shared_buffers = 16MB
max_connections = 30
wal_level = replica
max_wal_senders = 4
synchronous_standby_names = '*'
log_min_messages = warning
CONF
    as_server "$BIN/pg_ctl" -D "$dir/a/data" -l "$dir/a/server.log" -w -t 60 start >/dev/null \
      || { cat "$dir/a/server.log" >&2; exit 1; }
    as_server "$BIN/pg_basebackup" -h "$dir/a" -p 5433 -U postgres -D "$dir/b/data" -R -X stream \
      >"$dir/basebackup.log" 2>&1 || { cat "$dir/basebackup.log" >&2; exit 1; }
    as_server tee -a "$dir/b/data/postgresql.conf" >/dev/null <<CONF
unix_socket_directories = '$dir/b'
port = 5434
# Once promoted it has no standby of its own: waiting for one would stop every commit.
synchronous_standby_names = ''
CONF
    as_server "$BIN/pg_ctl" -D "$dir/b/data" -l "$dir/b/server.log" -w -t 60 start >/dev/null \
      || { cat "$dir/b/server.log" >&2; exit 1; }
    # Ready once the primary streams to the standby synchronously.
    for _ in $(seq 1 300); do
      state=$(psql_at "$dir/a" 5433 "select state || '/' || sync_state from pg_stat_replication" 2>/dev/null || true)
      [ "$state" = "streaming/sync" ] && { echo "replica pair ready in $dir"; exit 0; }
      sleep 0.2
    done
    echo "the standby did not reach streaming: $state" >&2
    exit 1
    ;;
  failover)
    as_server "$BIN/pg_ctl" -D "$dir/a/data" -m immediate -w stop >/dev/null
    as_server "$BIN/pg_ctl" -D "$dir/b/data" -w -t 60 promote >/dev/null
    echo "standby promoted"
    ;;
  stop)
    stop_one "$dir/a/data"; stop_one "$dir/b/data"; rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|failover|stop DIR" >&2; exit 2 ;;
esac
