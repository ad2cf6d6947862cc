# Shared by the set-up scripts: installs what a fresh Debian 12 machine lacks, configures and builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool x11-utils x11-apps python3)

# Only for regenerating the pictures and icons (content/tools/make_*.py): scripts/make-pictures.
CONTENT_TOOL_PACKAGES=(python3 python3-shapely)

# EnsurePackages [package...]: the given packages, or PACKAGES.
EnsurePackages() {
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Build <dir> <build type> [extra cmake args...]
Build() {
  local dir="$1" type="$2"; shift 2
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)"
}

# Settings of every sanitizer run: stop at the first report; leaks count, except the system
# libraries' own listed in scripts/lsan.supp.
SanitizerEnv() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
