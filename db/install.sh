#!/usr/bin/env bash
# Loads the server schema into an empty PostgreSQL database, in one transaction.
#   db/install.sh CONNINFO          schema only
#   db/install.sh --demo CONNINFO   schema and demo data
# The database should be created with the ICU collation pt-BR (see below).
# The files of db/schema (and db/demo) are loaded in name order. A database that
# already holds the schema is refused and left as it was.
set -euo pipefail

usage() { echo "usage: $0 [--demo] CONNINFO" >&2; exit 2; }
demo=0
if [ "${1:-}" = "--demo" ]; then demo=1; shift; fi
[ $# -eq 1 ] || usage
conninfo=$1
here=$(cd "$(dirname "$0")" && pwd)

psql_bin=$(command -v psql || true)
[ -n "$psql_bin" ] || psql_bin=/usr/lib/postgresql/15/bin/psql

present=$("$psql_bin" "$conninfo" -XtAq -v ON_ERROR_STOP=1 \
  -c "select count(*) from pg_namespace where nspname = 'korva'") || {
  echo "install.sh: cannot reach the database" >&2; exit 1; }
if [ "$present" != "0" ]; then
  echo "install.sh: this database already holds the purchasing schema; nothing was changed." >&2
  echo "Use an empty database (createdb NAME) to install again." >&2
  exit 1
fi

# Names and descriptions are ordered with the database's collation: a Brazilian reader
# expects the linguistic ICU collation pt-BR (accents and case), not byte order.
provider=$("$psql_bin" "$conninfo" -XtAq -v ON_ERROR_STOP=1 \
  -c "select datlocprovider::text || coalesce(daticulocale, '') from pg_database where datname = current_database()")
case "$provider" in
  ipt-BR|ipt_BR|ipt-br) ;;
  *)
    echo "install.sh: warning: this database does not sort text with the ICU collation pt-BR;" >&2
    echo "  names with accents will be listed out of order. Create it with" >&2
    echo "  createdb -T template0 -E UTF8 --locale-provider=icu --icu-locale=pt-BR NAME" >&2
    ;;
esac

script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
  echo '\set ON_ERROR_STOP 1'
  echo 'begin;'
  for f in "$here"/schema/*.sql; do echo "\\ir $f"; done
  if [ "$demo" -eq 1 ]; then
    for f in "$here"/demo/*.sql; do [ -e "$f" ] && echo "\\ir $f"; done
  fi
  echo 'commit;'
} >"$script"

"$psql_bin" "$conninfo" -Xq -v ON_ERROR_STOP=1 -f "$script"
