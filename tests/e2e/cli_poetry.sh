#!/usr/bin/env bash
# poets, poems, poem and the poetry mode of generate against the real name database, and
# refusals of bad input.
source "$(dirname "$0")/real_data_lib.sh"
run() { "$cli" --data "$db" "$@"; }

[ "$(run poets --limit 3)" = $'1\t白居易\n2\t杜甫\n3\t李白' ] || fail "first three poets"
run poets >"$work/poets" || fail "poets"
run poems 李白 >"$work/libai" || fail "poems 李白"
# 3,596 poets: the editors whose only entries are forewords, afterwords or studies are none.
python3 - "$work/poets" "$work/libai" <<'PY' || fail "numbered lists"
import sys
for path, count in ((sys.argv[1], 3596), (sys.argv[2], 1190)):
    rows = [l.rstrip("\n").split("\t") for l in open(path, encoding="utf-8")]
    assert len(rows) == count, (path, len(rows))
    assert [int(r[0]) for r in rows] == list(range(1, count + 1))
    assert all(len(r) == 2 and r[1] for r in rows)
titles = [l.rstrip("\n").split("\t")[1] for l in open(sys.argv[2], encoding="utf-8")]
assert titles[0] == "鼓吹曲辞 上之回" and "静夜思" in titles
PY

# The school book's text, not the scholarly edition's 床前看月光 … 举头望山月.
[ "$(run poem 静夜思)" = "李白:静夜思
床前明月光，疑是地上霜，举头望明月，低头思故乡。
首字母: 床疑举低
出自: 唐诗三百首" ] || fail "poem 静夜思"
[ "$(run poem 关雎 | head -2)" = "诗经:关雎
关关雎鸠，在河之洲。" ] || fail "poem 关雎"

# Search by line, narrowed to a collection; names from the books with their source.
run poems --search 床前明月光 | head -1 | grep -q $'^1	唐诗三百首	李白	静夜思	' ||
    fail "search by line"
[ "$(run poems --search 关关雎鸠 --book 诗经 | cut -f2,4)" = $'诗经	关雎' ] ||
    fail "search in one collection"
run generate --mode books --book 诗经,楚辞 --surname 李 --sex 男 --json >"$work/books" ||
    fail "books run"
python3 - "$work/books" <<'PY' || fail "books rows"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert len(rows) > 100, len(rows)
for r in rows:
    s = r["source"]
    assert s["collection"] in ("诗经", "楚辞"), s
    given = r["name"][1:]
    assert s["marked"].replace("【", "").replace("】", "") == s["line"]
    assert "【%s】" % given[0] in s["marked"] and "【%s】" % given[1] in s["marked"], (given, s)
PY
run generate --mode books --book 红楼梦 --surname 李 --sex 男 2>/dev/null
[ $? -eq 2 ] || fail "unknown collection accepted"
run generate --mode high-score --book 诗经 --surname 李 --sex 男 2>/dev/null
[ $? -eq 2 ] || fail "--book outside the books mode accepted"

# Ten ticked characters and a surname outside them: 11 x 11 candidates, 100 without the surname.
run generate --mode poetry --surname 张 --sex 男 --chars 明月清风山水春秋花雨 --no-screen >"$work/gen" ||
    fail "poetry run"
python3 - "$work/gen" <<'PY' || fail "poetry list"
import itertools, sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1], encoding="utf-8")]
assert len(rows) == 100, len(rows)
assert [int(r[0]) for r in rows] == list(range(1, 101))
chars = "明月清风山水春秋花雨"
assert {r[1] for r in rows} == {"张" + a + b for a, b in itertools.product(chars, repeat=2)}
scores = [int(r[7]) for r in rows]
assert scores == sorted(scores, reverse=True)
PY
# A two-character surname is skipped only as a whole: 12 x 12 candidates less 欧阳 itself.
[ "$(run generate --mode poetry --surname 欧阳 --sex 女 --chars 明月清风山水春秋花雨 --no-screen | wc -l)" = 143 ] ||
    fail "two-character surname"
# One character ticked three times is one pool character.
[ "$(run generate --mode poetry --surname 张 --sex 男 --chars '明 明 明' | cut -f2)" = 张明明 ] ||
    fail "repeated character"

run poems 2>/dev/null; [ $? -eq 2 ] || fail "poems without a poet accepted"
run poets --limit 0 2>/dev/null; [ $? -eq 2 ] || fail "limit 0 accepted"
run poets --limit x 2>/dev/null; [ $? -eq 2 ] || fail "limit x accepted"
run poets 李白 2>/dev/null; [ $? -eq 2 ] || fail "extra argument accepted"
run poem '😀' 2>/dev/null; [ $? -eq 2 ] || fail "non-GBK title accepted"
run generate --mode poetry --surname 张 --sex 男 --chars '😀' 2>/dev/null
[ $? -eq 2 ] || fail "non-GBK characters accepted"
run poem 没有这首诗 2>/dev/null; [ $? -eq 1 ] || fail "unknown title"
run poems 无此诗人 2>/dev/null; [ $? -eq 1 ] || fail "unknown poet"
"$cli" --data "$work/none.db" poets 2>/dev/null; [ $? -eq 1 ] || fail "missing database"
echo "cli poetry checks passed"
