#!/usr/bin/env bash
# Installs and builds everything (see setup.sh), then starts the application.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
exec "$root/build/bin/babyname" "$@"
