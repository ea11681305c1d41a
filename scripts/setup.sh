#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those still missing), builds the
# name database when it is missing or older than its sources, and builds the program.
# A second run installs nothing and rebuilds only what changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"

install_packages
build_namedata
# The benchmarks only when asked: BABYNAME_BUILD_BENCH=ON bash scripts/setup.sh
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBABYNAME_BUILD_BENCH="${BABYNAME_BUILD_BENCH:-OFF}"
