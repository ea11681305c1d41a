#!/usr/bin/env bash
# chart, plan and generate --from-chart against the real name database: the moment to the
# minute, true solar time by city, the 子时 rule, warnings, and the plan's counts.
source "$(dirname "$0")/real_data_lib.sh"
c() { "$cli" --data "$db" "$@"; }

c chart 2013 2 4 0 12 --json >"$work/before" || fail "chart 00:12"
c chart 2013 2 4 0 14 --json >"$work/after" || fail "chart 00:14"
c chart 2013 1 1 8 0 --city 乌鲁木齐 --json >"$work/urumqi" || fail "chart in 乌鲁木齐"
c chart 2013 1 1 8 0 --longitude 87.63 --json >"$work/free" || fail "chart by longitude"
c chart 2013 1 1 23 30 --day-change 0 --json >"$work/late" || fail "chart under the midnight rule"
c chart 2013 2 20 12 0 --json >"$work/plain" || fail "chart far from boundaries"
python3 - "$work" <<'PY' || fail "chart JSON"
import json, os, sys
d = {n: json.load(open(os.path.join(sys.argv[1], n), encoding="utf-8"))
     for n in ("before", "after", "urumqi", "free", "late", "plain")}
assert d["before"]["moment"] == "2013-02-04T00:12"
assert d["before"]["pillars"][:2] == ["壬辰", "癸丑"] and d["after"]["pillars"][:2] == ["癸巳", "甲寅"]
assert "true_solar_time" not in d["before"] and d["before"]["day_change"] == 23
assert len(d["before"]["warnings"]) == 1 and "立春" in d["before"]["warnings"][0]
assert d["plain"]["warnings"] == []
u = d["urumqi"]
assert u["place"] == "乌鲁木齐市" and abs(u["longitude"] - 87.6) < 0.1, u
# 4 × (87.63 − 120) − 3.2 min: 05:47, a 卯 hour.
assert u["true_solar_time"] in ("2013-01-01T05:47", "2013-01-01T05:46"), u["true_solar_time"]
assert u["pillars"][3] == "癸卯" and d["free"]["pillars"] == u["pillars"]
assert d["late"]["pillars"][2:] == ["丁卯", "壬子"] and d["late"]["day_change"] == 0
PY

# Well-known longitudes of the birthplace table.
for pair in 乌鲁木齐:87.6 北京:116.4 上海:121.5 拉萨:91.1 哈尔滨:126.6; do
    city="${pair%%:*}"
    want="${pair##*:}"
    c chart 2020 6 1 12 0 --city "$city" --json >"$work/city" || fail "--city $city"
    python3 -c "import json,sys; v=json.load(open(sys.argv[1]))['longitude']; \
assert abs(v-float(sys.argv[2]))<0.1, v" "$work/city" "$want" || fail "longitude of $city"
done
c chart 2020 6 1 12 0 --city 朝阳区 >/dev/null 2>"$work/err" && fail "an ambiguous place was taken"
grep -q "北京市/北京市朝阳区" "$work/err" || fail "the ambiguous places were not listed"
c chart 2020 6 1 12 0 --city 北京/朝阳区 --json >/dev/null || fail "北京/朝阳区"
c chart 2020 6 1 12 0 --city 不存在的地方 >/dev/null 2>&1 && fail "an unknown place was taken"
c chart 2020 6 1 12 0 --day-change 22 >/dev/null 2>&1 && fail "--day-change 22 was taken"

# The plan of one day counts what the twelve charts of its periods say.
c plan --due 2024-03-05 --days 0 --json >"$work/plan" || fail "plan"
for h in "0 30" "2 0" "4 0" "6 0" "8 0" "10 0" "12 0" "14 0" "16 0" "18 0" "20 0" "22 0"; do
    # shellcheck disable=SC2086
    c chart 2024 3 5 $h --json >>"$work/charts" || fail "chart at $h"
done
python3 - "$work/plan" "$work/charts" <<'PY' || fail "plan counts"
import json, sys
plan = json.load(open(sys.argv[1], encoding="utf-8"))
charts = [json.loads(l) for l in open(sys.argv[2], encoding="utf-8")]
assert plan["periods"] == 12 and len(plan["days"]) == 1
want = {e: sum(e in ch["missing"] for ch in charts) for e in "木火土金水"}
assert plan["missing_periods"] == want, (plan["missing_periods"], want)
assert plan["days"][0]["missing_periods"] == want
needed = {e: sum(e in ch["naming_elements"] for ch in charts) for e in "木火土金水"}
assert plan["proposal"] == max("木火土金水", key=lambda e: (needed[e], -"木火土金水".index(e)))
PY
c plan --due 2024-02-30 >/dev/null 2>&1 && fail "a date that does not exist was planned"
c plan --due 2025-03-01 --days 1 --surname 李 --sex 女 --limit 3 --json >"$work/names" ||
    fail "plan with names"
python3 -c "import json,sys; p=json.load(open(sys.argv[1])); n=p['names']; \
assert len(n)==3 and all(all(e==p['proposal'] for e in r['elements'][1:]) for r in n), n" \
    "$work/names" || fail "plan names"

# --from-chart is --must with the chart's elements: 2013-01-02 04:00 lacks 金 and 火.
c generate --mode super --surname 李 --sex 男 --from-chart 2013 1 2 4 0 --seed 4 >"$work/a" \
    2>"$work/err" || fail "--from-chart"
grep -q "五行缺：金火" "$work/err" || fail "--from-chart did not say the chart"
c generate --mode super --surname 李 --sex 男 --must 金火 --seed 4 >"$work/b" 2>/dev/null ||
    fail "--must 金火"
cmp -s "$work/a" "$work/b" || fail "--from-chart differs from --must 金火"
c generate --mode high-score --surname 李 --sex 男 --from-chart 2013 1 2 4 0 >/dev/null 2>&1 &&
    fail "--from-chart outside the super mode"
echo "cli chart: ok"
