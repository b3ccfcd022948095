# step.sh (sourced): runs set-up steps quietly. `step LOG TEXT COMMAND...` prints TEXT, runs COMMAND with
# all its output appended to build/logs/LOG, and ends the line with "done"; on failure it prints the last
# lines of the log and the log's path, and exits with the command's status.
logs="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/logs"
mkdir -p "$logs"

step() {
  local log="$logs/$1" text=$2
  shift 2
  printf '%s ... ' "$text"
  local status=0
  "$@" >>"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo done
    return 0
  fi
  echo failed
  tail -n 60 "$log"
  echo "(whole output: $log)"
  exit "$status"
}
