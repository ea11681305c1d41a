#!/usr/bin/env bash
# babyname --screenshot with --skin: the same skin gives the same picture, the start skin is
# entry 8 (and 67), another skin gives another picture, and entries outside 1..79 are refused.
set -euo pipefail
program="$1"
database="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/bin/babyname"
cp "$database" "$work/bin/data/namedata.db"
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 TZ=Asia/Shanghai

shot() {  # name, then the options
    local name="$1"
    shift
    "$work/bin/babyname" --screenshot "$work/$name.png" "$@"
}
shot start --page 0
shot skin8 --skin 8 --page 0
shot skin67 --skin 67 --page 0
shot dark --skin 59 --page 0
shot dark-again --skin 59 --page 0
cmp "$work/start.png" "$work/skin8.png"
cmp "$work/start.png" "$work/skin67.png"
cmp "$work/dark.png" "$work/dark-again.png"
if cmp -s "$work/start.png" "$work/dark.png"; then
    echo "skin 59 looks like the start skin"
    exit 1
fi
for entry in 0 80 x; do
    if shot refused --skin "$entry" 2>"$work/err"; then
        echo "--skin $entry was taken"
        exit 1
    fi
    grep -q -- "--skin" "$work/err"
    [ ! -e "$work/refused.png" ]
done
echo "pictures repeat, entry 8 and 67 are the start skin, 0, 80 and x are refused"
