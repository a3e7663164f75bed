#!/usr/bin/env bash
# Builds everything and runs every test through CTest, windows offscreen.
# The tests start their own private PostgreSQL cluster and stop it again.
#
#   ./test.sh [CTEST OPTIONS]              the normal build (build/)
#   ./test.sh --sanitize [CTEST OPTIONS]   AddressSanitizer + UndefinedBehaviorSanitizer (build-sanitize/)
#
# KORVA_WERROR=1 in the environment makes compiler warnings errors in the normal build
# (CI does so); without it they stay warnings. The sanitizer build never uses -Werror.
set -euo pipefail
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export KORVA_BUILD=${KORVA_BUILD_SANITIZE:-$(cd "$(dirname "$0")" && pwd)/build-sanitize}
  export KORVA_CMAKE_OPTIONS="-DKORVA_SANITIZE=ON -DKORVA_WERROR=OFF"
  # Leaks of the system's own libraries (fonts, X, Qt's plug-in loader) are not ours.
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/tests/support/lsan.supp:print_suppressions=0"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [ "${KORVA_WERROR:-0}" = 1 ]; then
  export KORVA_CMAKE_OPTIONS="${KORVA_CMAKE_OPTIONS:-} -DKORVA_WERROR=ON"
else
  export KORVA_CMAKE_OPTIONS="${KORVA_CMAKE_OPTIONS:-} -DKORVA_WERROR=OFF"
fi
source "$(dirname "$0")/scripts/common.sh"
korva_ensure_packages
korva_build

export QT_QPA_PLATFORM=offscreen
cluster_stop() { "$KORVA_ROOT/tests/support/pg_cluster.sh" stop "$(cat "$KORVA_BUILD/test-cluster.dir" 2>/dev/null || true)" >/dev/null 2>&1 || true; }
trap 'cluster_stop; exit 130' INT TERM
ctest --test-dir "$KORVA_BUILD" --output-on-failure --parallel 2 --timeout 600 "$@"
