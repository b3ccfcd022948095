#!/usr/bin/env bash
# test.sh: installs what is missing, builds, and runs every test; then again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzz run of the command-line parser (skip both with --quick).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
scripts/install-deps.sh
jobs=$(nproc)
scripts/build.sh build
(cd build && ctest -j "$jobs" --output-on-failure --timeout 300)
if [ "${1:-}" != "--quick" ]; then
  scripts/build.sh build-asan -DARCO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest -j "$jobs" --output-on-failure --timeout 600)
  scripts/fuzz.sh 90
fi
