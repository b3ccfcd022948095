#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the command-line fuzz target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz/) and runs it for SECONDS (default 90) from the seed corpus and
# every command line of the end-to-end cases; each accepted line is run against the simulator. Ends with
# the harness's count: "fuzz: N inputs, M commands run". The target builds with JOBS parallel jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
secs=${1:-90}
dir=build-fuzz
. scripts/step.sh
# ARCO_WERROR as for scripts/build.sh.
werror=()
if [ -n "${ARCO_WERROR:-}" ]; then
  werror=(-DARCO_WERROR="$ARCO_WERROR")
fi
build_target() {
  if [ ! -f "$dir/build.ninja" ] ||
     { [ ${#werror[@]} -gt 0 ] && ! grep -qx "ARCO_WERROR:BOOL=$ARCO_WERROR" "$dir/CMakeCache.txt"; }; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DARCO_SANITIZE=ON -DARCO_FUZZ=ON "${werror[@]}" \
      -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
  fi
  cmake --build "$dir" --target fuzz_parse_driver -j "${JOBS:-$(nproc)}"
}
: >"$logs/$dir.log"
step "$dir.log" "building the fuzz target in $dir" build_target
work=$(mktemp -d)
# The runs' scratch files (state file, logs) go to memory where it can.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$scratch"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp tests/fuzz/corpus/* "$work/corpus/"
echo "seeds from the end-to-end cases: $(python3 tests/fuzz/seeds.py tests/e2e/cases "$work/corpus" "$work/files")"
# Findings are written to $work/artifacts and echoed; the run fails on the first one. Leak detection is
# off here. Standard output and error are closed: the harness prints its count through a copy.
status=0
ARCO_FUZZ_FILES="$work/files" TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$dir/fuzz_parse_driver" -max_total_time="$secs" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=0 -close_fd_mask=3 -dict="$top/tests/fuzz/cmdline.dict" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" 2>"$work/fuzz.log" || status=$?
cat "$work/fuzz.log"
if [ "$status" -ne 0 ]; then
  for f in "$work"/artifacts/*; do
    [ -f "$f" ] && { echo "finding: $f"; od -c "$f" | head -20; }
  done
  exit 1
fi
# A run that executed no command has fuzzed only the parser.
count=$(grep -E '^fuzz: [0-9]+ inputs, [0-9]+ commands run$' "$work/fuzz.log" | tail -n 1)
if [ -z "$count" ] || [ "$(echo "$count" | awk '{print $4}')" -eq 0 ]; then
  echo "fuzz: no command was run"
  exit 1
fi
