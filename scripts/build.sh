#!/usr/bin/env bash
# build.sh [DIR] [cmake options...]: configures (once) and builds the project into DIR (default: build)
# with JOBS parallel jobs (default: every core), printing one line; the output of cmake and the
# compiler goes to build/logs/DIR.log.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/step.sh
dir=${1:-build}
shift || true
log=$(basename "$dir").log
: >"$logs/$log"
configure_and_build() {
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" -- -k 0
}
step "$log" "building $dir" configure_and_build "$@"
