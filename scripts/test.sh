#!/usr/bin/env bash
# Installs and builds everything (see setup.sh), then runs every test twice: in the normal
# build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"
"$root/scripts/setup.sh"
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBABYNAME_SANITIZE=ON

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
echo "== tests (release build)"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
echo "== tests (address and undefined behaviour sanitizers)"
# The checks of the real database ran above; they are not built here.
# Leaks inside the sound libraries are not ours (see the file).
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"
