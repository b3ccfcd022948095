#!/usr/bin/env bash
# build.sh [DIR] [cmake options...]: configures (once) and builds the project into DIR (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
cmake --build "$dir" -- -k 0 >"$dir.log" 2>&1 || { tail -n 60 "$dir.log"; exit 1; }
