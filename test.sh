#!/usr/bin/env bash
# test.sh: installs what is missing, builds, and runs every test; then a bounded fuzz run of the
# command line (each accepted line run against the simulator) and every test again under AddressSanitizer
# and UndefinedBehaviorSanitizer (skip those two passes with --quick). JOBS sets the number of parallel
# build and test jobs (default: every core). Each test's time limit is its own, scaled for the build
# (tests/CMakeLists.txt).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
scripts/install-deps.sh
export JOBS=${JOBS:-$(nproc)}
scripts/build.sh build
(cd build && ctest -j "$JOBS" --output-on-failure)
if [ "${1:-}" != "--quick" ]; then
  echo "fuzzing the command line, each accepted line run against the simulator (90 s)"
  fuzzlog=build/logs/fuzz-run.log
  scripts/fuzz.sh 90 >"$fuzzlog" 2>&1 || { tail -n 60 "$fuzzlog"; exit 1; }
  grep -E '^fuzz: ' "$fuzzlog" | tail -n 1
  scripts/build.sh build-asan -DARCO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest -j "$JOBS" --output-on-failure)
fi
