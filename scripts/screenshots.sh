#!/usr/bin/env bash
# Makes the pictures of the user manual: starts the built program under Xvfb once per page,
# in a program directory of its own with fixed inputs, and saves each window as a PNG into
# resources/Help/images/. Run after a build: bash scripts/screenshots.sh [BIN_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bin}"
out="$root/resources/Help/images"
for needed in "$bin/babyname" "$bin/babyname-cli" "$bin/data/namedata.db"; do
    [ -f "$needed" ] || { echo "screenshots.sh: $needed is missing; build first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "screenshots.sh: xvfb-run is missing (xvfb)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/data" "$work/runtime" "$out"
chmod 700 "$work/runtime"
cp "$bin/babyname" "$work/program/"
cp "$bin/data/namedata.db" "$work/program/data/"
# A few saved names for the records page, scored by the CLI so their figures are the program's.
records=""
for name in "张 博涛" "张 思远" "张 雨桐" "张 子涵"; do
    # shellcheck disable=SC2086
    row="$("$bin/babyname-cli" --data "$bin/data/namedata.db" score $name | head -n 1)"
    IFS=$'\t' read -r _ simplified traditional elements grids talents score <<<"$row"
    records+="$name;$simplified;$traditional;$elements;$grids;$talents;$score|"
done
# The same inputs every time, so the pictures change only when the program does.
printf '[设置]\r\n姓氏=张\r\n性别=0\r\n名字个数=1\r\n评分名字=博涛\r\n名字记录=%s\r\n' "$records" |
    iconv -f UTF-8 -t GBK >"$work/program/config.dat"

# name:page of the main window, name:page:report for the report of the scored name, or
# name:page:skinN for the page in skin entry N (the start skin otherwise)
for shot in main:0 poetry:2 chart:6 scoring:7 records:8 report:7:report skin:0:skin59; do
    name="${shot%%:*}"
    page="${shot#*:}"
    page="${page%%:*}"
    extra=()
    [[ "$shot" == *:report ]] && extra=(--report)
    [[ "$shot" == *:skin* ]] && extra=(--skin "${shot##*:skin}")
    cp "$work/program/config.dat" "$work/config.dat"
    XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 TZ=Asia/Shanghai \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$work/program/babyname" -platform xcb --screenshot "$out/$name.png" --page "$page" \
        "${extra[@]}"
    cp "$work/config.dat" "$work/program/config.dat"  # each start sees the same inputs
    echo "screenshots.sh: $out/$name.png ($(stat -c %s "$out/$name.png") bytes)"
done
