#!/usr/bin/env bash
# Builds the .deb of the build folder $1, unpacks it into a temporary root and checks that
# the installed program starts from there and says version $2.
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was written"

# Dependencies are Debian's packages: the Qt and libpq libraries found by dpkg-shlibdeps and
# the database server for the embedded database.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libpq5 postgresql-15 libcurl4; do
  grep -q "\b$p\b" <<<"$depends" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/korva-host usr/lib/korva-compras/korva-host usr/lib/korva-compras/libkorvacompras.so \
         usr/bin/korva-mailer usr/lib/korva-compras/korva-mailer usr/lib/systemd/system/korva-mailer.service \
         usr/lib/korva-compras/libkorva_data.so usr/share/korva-compras/db/install.sh \
         usr/share/applications/korva-compras.desktop usr/share/icons/hicolor/scalable/apps/korva-compras.svg; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/korva-compras.desktop" || fail "invalid desktop entry"
fi
# No library may come from the build folder: run with it out of sight.
out=$(env -u LD_LIBRARY_PATH "$root/usr/bin/korva-host" --version) || fail "korva-host --version failed"
[ "$out" = "korva-host $version" ] || fail "unexpected version line: $out"
if ldd "$root/usr/lib/korva-compras/korva-host" | grep -q "$build"; then fail "links into the build folder"; fi
ldd "$root/usr/lib/korva-compras/libkorvacompras.so" | grep -q "not found" && fail "unresolved library"
echo "package $(basename "$deb") unpacked and started: $out"
