#!/usr/bin/env bash
# run.sh ARGS...: installs what is missing, builds, and runs arcocli with ARGS on the simulated controller.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" >&2
"$top/scripts/build.sh" >&2
exec "$top/build/arcocli" "$@"
