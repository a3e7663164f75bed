#!/usr/bin/env bash
# Builds the module and starts the host program. Without --database the host
# uses its embedded database (created and loaded with demo data on first use).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
korva_ensure_packages
korva_build >&2
# On the embedded database the host starts the mail sender (korva-mailer) beside itself.
exec "$KORVA_BUILD/bin/korva-host" "$@"
