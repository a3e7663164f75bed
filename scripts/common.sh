# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.

KORVA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KORVA_BUILD=${KORVA_BUILD:-$KORVA_ROOT/build}

KORVA_PACKAGES=(
  cmake g++ ninja-build pkg-config ccache
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libqt6svg6 libgl-dev
  qt6-charts-dev libqt6opengl6-dev
  qt6-httpserver-dev qt6-websockets-dev
  libpq-dev postgresql-15 libxlsxwriter-dev
  fonts-dejavu-core
  dpkg-dev file
  poppler-utils unzip chromium
  libcurl4-openssl-dev
)

korva_missing_packages() {
  local p missing=()
  for p in "${KORVA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

korva_ensure_packages() {
  local missing
  missing=$(korva_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends $missing" >&2
    exit 1
  fi
}

korva_build() {
  local launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so another clone of the same
  # sources (a CI run, a second work tree) reuses what this one compiled.
  export CCACHE_BASEDIR=$KORVA_ROOT CCACHE_NOHASHDIR=1
  if [ ! -f "$KORVA_BUILD/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$KORVA_ROOT" -B "$KORVA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" ${KORVA_CMAKE_OPTIONS:-}
  elif [ -n "${KORVA_CMAKE_OPTIONS:-}" ]; then
    # An existing build folder takes the options of this run too (KORVA_WERROR on or off).
    # shellcheck disable=SC2086
    cmake -S "$KORVA_ROOT" -B "$KORVA_BUILD" ${KORVA_CMAKE_OPTIONS}
  fi
  cmake --build "$KORVA_BUILD" --parallel "$(nproc)"
}
