#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages-<list>.txt.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages-run.txt")
[ "${1:-run}" = test ] && lists+=("$here/packages-test.txt")
pkgs=$(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \n' ' ')
sudo_=""
[ "$(id -u)" -ne 0 ] && sudo_="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_ apt-get update
# shellcheck disable=SC2086
$sudo_ apt-get install -y --no-install-recommends $pkgs
