#!/usr/bin/env bash
# The shutdown sequence must run when the desktop ends the program with SIGTERM, and a second
# start while the first runs must end at once without touching it.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'kill -9 "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/bin/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/bin/babyname"
export XDG_RUNTIME_DIR="$work/runtime"

"$work/bin/babyname" &
pid=$!
# Wait until the window is up: the lock file marks the running instance.
for _ in $(seq 1 100); do
    [ -e "$work/runtime/babyname.lock" ] && break
    sleep 0.1
done
sleep 1

# A second instance ends by itself, quickly and successfully.
timeout 20 "$work/bin/babyname"
kill -0 "$pid"

kill -TERM "$pid"
wait "$pid"
status=$?
config="$work/bin/config.dat"
[ -f "$config" ] || { echo "config.dat was not written"; exit 1; }
text="$(iconv -f GBK -t UTF-8 "$config")"
for key in 姓氏 性别 名字个数 组合的字 英文名字 评分名字 名字记录; do
    grep -q "^$key=" <<<"$text" || { echo "key $key missing:"; echo "$text"; exit 1; }
done
grep -q '^\[设置\]' <<<"$text" || { echo "section missing"; exit 1; }
echo "exit status $status; config.dat holds all seven keys"
