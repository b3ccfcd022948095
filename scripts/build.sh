#!/usr/bin/env bash
# build.sh [DIR] [cmake options...]: configures (once) and builds the project into DIR (default: build)
# with JOBS parallel jobs (default: every core), printing one line; the output of cmake and the
# compiler goes to build/logs/DIR.log. Warnings do not fail the build unless ARCO_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/step.sh
dir=${1:-build}
shift || true
log=$(basename "$dir").log
: >"$logs/$log"
# ARCO_WERROR=ON (or OFF) in the environment sets whether a warning fails the build, in a build
# configured before too.
werror=()
if [ -n "${ARCO_WERROR:-}" ]; then
  werror=(-DARCO_WERROR="$ARCO_WERROR")
fi
configure_and_build() {
  if [ ! -f "$dir/build.ninja" ] ||
     { [ ${#werror[@]} -gt 0 ] && ! grep -qx "ARCO_WERROR:BOOL=$ARCO_WERROR" "$dir/CMakeCache.txt"; }; then
    cmake -S . -B "$dir" -G Ninja "${werror[@]}" "$@"
  fi
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" -- -k 0
}
step "$log" "building $dir" configure_and_build "$@"
