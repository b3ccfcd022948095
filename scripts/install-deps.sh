#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing: one line of output, the
# package manager's own in build/logs/install.log.
set -euo pipefail
. "$(dirname "$0")/step.sh"
pkgs=(g++-multilib cmake ninja-build bison flex nlohmann-json3-dev googletest python3 libclang-rt-14-dev clang strace)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
install_missing() {
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}
step install.log "installing ${missing[*]}" install_missing
