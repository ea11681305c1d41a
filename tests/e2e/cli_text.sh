#!/usr/bin/env bash
# The command line splits GBK text and refuses what GBK cannot hold with a clear message.
set -uo pipefail
cli="$1"
out="$("$cli" split '欧阳A')" || { echo "split failed"; exit 1; }
[ "$out" = $'欧\n阳\nA' ] || { echo "unexpected split: $out"; exit 1; }
err="$("$cli" split '张😀' 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 2 ] || { echo "expected exit 2, got $status"; exit 1; }
grep -q 'GBK' <<<"$err" || { echo "no clear message: $err"; exit 1; }
"$cli" nonsense >/dev/null 2>&1 && { echo "unknown command accepted"; exit 1; }
echo "cli text checks passed"
