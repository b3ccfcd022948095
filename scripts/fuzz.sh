#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the parse-driver fuzz target (command lines and argument vectors) with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/) and runs it from the seed corpus
# for SECONDS (default 90).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-90}
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DARCO_SANITIZE=ON -DARCO_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
cmake --build "$dir" --target fuzz_parse_driver >"$dir.log" 2>&1 || { tail -n 40 "$dir.log"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp tests/fuzz/corpus/* "$work/corpus/"
# Findings are written to $work/artifacts and echoed; the run fails on the first one.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$dir/tests/fuzz/fuzz_parse_driver" -max_total_time="$secs" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -dict=tests/fuzz/cmdline.dict -artifact_prefix="$work/artifacts/" "$work/corpus" || {
  for f in "$work"/artifacts/*; do
    [ -f "$f" ] && { echo "finding: $f"; od -c "$f" | head -20; }
  done
  exit 1
}
