#!/usr/bin/env python3
"""Checks the classic mode's two-character name lists before they are embedded.

Reads each list the way the program does (lines starting with "#" left out; blanks, tabs and
line breaks removed; the text split on "," with empty pieces dropped) and verifies the counts,
the fixed opening entries, and that every entry is two Chinese characters GBK can encode.

Usage: check_lists.py [LIST_DIR]   (defaults to the folder this script is in)
Exit status: 0 when both lists pass, 1 when any check fails, 2 when a file cannot be read.
"""

import sys
import unicodedata
from collections import Counter
from pathlib import Path

# The classic mode's layout and counts: entries, distinct names, and the opening entries.
LISTS = {
    "classic_male_two.txt": {
        "entries": 2910,
        "distinct": 2878,
        "first": (
            "博涛 鑫磊 靖琪 越泽 浩南 晟棋 泰宇 伟诚 伟宸 伟泽 建辉 韵舟 沙欧 嘉懿 鸿涛 "
            "辰逸 鹤轩 君昊 明杰 松德 振豪 峻熙 秀杰 苑杰 展鹏 烨伟 鹏煊 健柏 智宸 明辉"
        ).split(),
    },
    "classic_female_two.txt": {
        "entries": 2134,
        "distinct": 2091,
        "first": (
            "梦璐 熙雯 莉姿 煜婷 丹华 素芬 幽兰 傲蕾 檀雅 晓萱 璟雯 倩雪 曼玉 诗嘉 昕怡 "
            "尔柏 钰彤 桑榆 映真 雅彤 曼柔 梦柏 涵柳 醉倚 凌菲 巧芳 月婵 惠茜 语琴 君娜"
        ).split(),
    },
}

# The file is pasted into a C++ raw string literal with this delimiter.
RAW_STRING_END = ')names"'


def list_text(raw):
    """The list as the program sees it: comment lines, blanks and line breaks removed."""
    kept = []
    for line in raw.split("\n"):
        if line.startswith("#"):
            continue
        kept.append("".join(c for c in line if c not in " \t\r"))
    return "".join(kept)


def is_chinese_character(c):
    return unicodedata.category(c) == "Lo" and unicodedata.name(c, "").startswith("CJK UNIFIED")


def entry_problem(entry):
    if len(entry) != 2:
        return f"has {len(entry)} characters, not 2"
    for c in entry:
        if not is_chinese_character(c):
            return f"contains {c!r} (U+{ord(c):04X}), not a Chinese character"
    try:
        entry.encode("gbk")
    except UnicodeEncodeError:
        return "cannot be encoded in GBK"
    return None


def check(path, expected):
    """Returns (entries, failures, notes) for one list file."""
    failures, notes = [], []
    raw = path.read_bytes().decode("utf-8")
    if raw.startswith("\ufeff"):
        failures.append("starts with a byte order mark, which would become part of the first entry")
    if RAW_STRING_END in raw:
        failures.append(f"contains {RAW_STRING_END!r}, which would end the embedded string early")

    text = list_text(raw)
    if not text.endswith(","):
        failures.append('the last entry is not followed by ","')
    entries = [e for e in text.split(",") if e]

    if len(entries) != expected["entries"]:
        failures.append(f"{len(entries)} entries, expected {expected['entries']}")
    counts = Counter(entries)
    if len(counts) != expected["distinct"]:
        failures.append(f"{len(counts)} distinct entries, expected {expected['distinct']}")

    first = expected["first"]
    if entries[: len(first)] != first:
        for i, want in enumerate(first):
            got = entries[i] if i < len(entries) else "(missing)"
            if got != want:
                failures.append(f"entry {i + 1} is {got}, expected {want} (the first {len(first)} are fixed)")
                break

    for i, entry in enumerate(entries):
        problem = entry_problem(entry)
        if problem:
            failures.append(f"entry {i + 1} {entry!r} {problem}")

    repeated = sorted((n for n, k in counts.items() if k > 1), key=entries.index)
    notes.append(f"{len(repeated)} names occur more than once: " + " ".join(
        f"{n}×{counts[n]}" for n in repeated))
    outside_gb2312 = []
    for n in counts:
        try:
            n.encode("gb2312")
        except UnicodeEncodeError:
            if entry_problem(n) is None:
                outside_gb2312.append(n)
    if outside_gb2312:
        notes.append("GBK but not GB2312: " + " ".join(outside_gb2312))
    return entries, failures, notes


def main(argv):
    folder = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent
    all_entries = {}
    failed = False
    for name, expected in LISTS.items():
        path = folder / name
        try:
            entries, failures, notes = check(path, expected)
        except (OSError, UnicodeDecodeError) as error:
            print(f"{name}: cannot read: {error}", file=sys.stderr)
            return 2
        all_entries[name] = set(entries)
        status = "FAIL" if failures else "ok"
        print(f"{name}: {status}: {len(entries)} entries, {len(set(entries))} distinct")
        for failure in failures:
            print(f"  error: {failure}")
        for note in notes:
            print(f"  note: {note}")
        failed = failed or bool(failures)

    male, female = (all_entries[n] for n in LISTS)
    both = sorted(male & female)
    if both:
        print("note: in both lists: " + " ".join(both))
    if failed:
        print("FAILED", file=sys.stderr)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
