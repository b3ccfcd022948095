#!/usr/bin/env bash
# bless.sh CASE...: builds build/, then rewrites each end-to-end case file that differs with what
# build/arcocli now prints (tests/e2e/run_case.py --bless) and runs it again; the paths are taken from
# the working directory. Exits non-zero when a case could not be run or still fails after blessing (a
# file, JSON or simulator check, or a timeout: blessing rewrites only output and exit codes). Read the
# diff before committing it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$#" -eq 0 ]; then
  echo "usage: scripts/bless.sh CASE..." >&2
  exit 2
fi
"$top/scripts/build.sh" build
runner=$top/tests/e2e/run_case.py
status=0
for case in "$@"; do
  out=$(python3 "$runner" --bless "$case" 2>/dev/null) && continue
  grep '^blessed ' <<<"$out" || true
  if ! python3 "$runner" "$case"; then
    echo "failed: $case"
    status=1
  fi
done
exit "$status"
