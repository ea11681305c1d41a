# Sourced by the scripts that run the CLI against the real name database, with the CLI and the
# database as their two arguments: a scratch folder removed at exit, and fail().
set -uo pipefail
cli="$1"
db="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
