#!/usr/bin/env bash
# Builds everything and runs every test through CTest, windows offscreen.
# The tests start their own private PostgreSQL cluster and stop it again.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
korva_ensure_packages
korva_build

export QT_QPA_PLATFORM=offscreen
cluster_stop() { "$KORVA_ROOT/tests/support/pg_cluster.sh" stop "$(cat "$KORVA_BUILD/test-cluster.dir" 2>/dev/null || true)" >/dev/null 2>&1 || true; }
trap 'cluster_stop; exit 130' INT TERM
ctest --test-dir "$KORVA_BUILD" --output-on-failure --parallel 2 --timeout 600 "$@"
