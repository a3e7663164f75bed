#!/usr/bin/env bash
# Private PostgreSQL cluster for one test run.
#   pg_cluster.sh start DIR SOURCE_DIR   create DIR, initdb, start on a Unix socket in DIR,
#                                        build the template databases from db/install.sh
#   pg_cluster.sh stop DIR               stop the cluster and remove DIR
# As root the server runs as the postgres system user (initdb refuses root), so DIR
# is created under the temporary folder and handed to that user.
set -euo pipefail

cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [SOURCE_DIR]" >&2; exit 2; }

pgbin() {
  local b
  for b in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [ -x "$b/initdb" ] && { echo "$b"; return; }
  done
  echo "initdb not found: install postgresql-15" >&2; exit 1
}
BIN=$(pgbin)

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$cmd" in
  start)
    src=${3:?source dir}
    stop_cluster
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    chmod 700 "$dir"
    as_server "$BIN/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
      --locale-provider=icu --icu-locale=pt-BR -N >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # One test login must give its password (the rest of the cluster trusts): the tests of
    # connections opened from a borrowed one's parameters use it. Lines are read in order.
    as_server sed -i '1i local all korva_tst_senha scram-sha-256' "$dir/data/pg_hba.conf"
    cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
shared_buffers = 128MB
log_min_messages = warning
CONF
    as_server "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    # Template databases: schema only, and schema with demo data.
    if [ -x "$src/db/install.sh" ]; then
      export PGHOST=$dir PGUSER=postgres
      "$BIN/psql" -qX -d postgres -c "create database korva_template" >/dev/null
      "$src/db/install.sh" "host=$dir user=postgres dbname=korva_template" >"$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; exit 1; }
      "$BIN/psql" -qX -d postgres -c "create database korva_demo_template" >/dev/null
      "$src/db/install.sh" --demo "host=$dir user=postgres dbname=korva_demo_template" >>"$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; exit 1; }
    fi
    echo "test cluster ready in $dir"
    ;;
  stop)
    stop_cluster
    ;;
  *) echo "usage: $0 start|stop DIR [SOURCE_DIR]" >&2; exit 2 ;;
esac
