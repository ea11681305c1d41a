"""The collections of the classics beside the Tang poems: 诗经, 楚辞, 唐诗三百首, 宋词, 元曲 and
论语, from the npm package chinese-poetry, and the popularity figures of its rank files.

They are ours, beside the program's nine tables (LM_Poet and LM_全唐诗 stay as they are):
- BN_诗文: one row per poem (a chapter for 论语): its collection, section, title, author,
  text, the first character of every line and its popularity.
- BN_唐诗热度: the popularity of the poems of LM_全唐诗, by their Id.

Texts are simplified with OpenCC and written with the standard forms of the name screen
(疎 → 疏); the editors' notes in brackets (一作…, stage directions) are left out.
"""

import glob
import json
import os
import re

CLASSICS_TABLES = [
    ("BN_诗文", [
        ("Id", "Integer(10)"), ("典籍", "VarChar(8)"), ("篇章", "VarChar(20)"),
        ("标题", "VarChar(60)"), ("作者", "VarChar(20)"), ("内容", "VarChar(8000)"),
        ("首字母", "VarChar(400)"), ("热度", "Integer(10)")]),
    ("BN_唐诗热度", [("Id", "Integer(10)"), ("热度", "Integer(10)")]),
]

# The order the program lists them in; 全唐诗 lives in LM_全唐诗.
COLLECTIONS = ("诗经", "楚辞", "唐诗三百首", "宋词", "元曲", "论语")

PUNCTUATION = set("，。！？；：、“”‘’《》「」…—·")
ASCII_MARKS = {",": "，", "?": "？", "!": "！", ":": "：", ";": "；", "・": "·", "･": "·",
               "．": "·", "-": "—", "－": "—"}
LOST = "□"  # a character the source cannot write
# Notes in brackets: variant readings (一作…), stage directions and tune names of the plays,
# gaps (缺).
NOTE = re.compile(r"[（(][^（()）]*[)）]|〔[^〔〕]*〕|［[^［］]*］")
# A character written by its parts ([糹習], {日怱}): the source lacks it.
SPELLED = re.compile(r"\[[^\[\]]{1,6}\]|\{[^{}]{1,6}\}|<[^<>]{1,6}>")
# Titles too common to search for: their rank figures count every page with the word.
FRAGMENT_TITLE = re.compile(r"^(句|失题|无题|又|其)?[ 一二三四五六七八九十0-9]*$")


def _clean(paragraphs):
    """The paragraphs without notes; a note may run on into the next paragraph."""
    text = NOTE.sub("", "\n".join(paragraphs))
    text = SPELLED.sub(LOST, text)
    out = []
    for ch in text:
        if ch in ASCII_MARKS:
            out.append(ASCII_MARKS[ch])
        elif ch == "々" and out:
            out.append(out[-1])  # the iteration mark repeats the character before it
        elif (ch.isspace() and ch != "\n") or ch == '"':
            continue
        else:
            out.append(ch)
    return [p for p in "".join(out).split("\n") if p]


def _clean_name(text):
    return "".join(ASCII_MARKS.get(ch, ch) if ch in "・･" else ch for ch in " ".join(text.split()))


def _is_han(ch):
    return "\u3400" <= ch <= "\u9fff" or "\uf900" <= ch <= "\ufaff" or ch >= "\U00020000"


def _figure(entry):
    """A rank entry's popularity: the smallest of the Chinese engines' hit counts, so one
    engine's stray figure does not lift a poem."""
    values = [entry.get(k) or 0 for k in ("baidu", "so360", "google")]
    return min(values)


def _read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _sources(dist):
    """(collection, section, title, author, paragraphs, rank key) in source order."""
    for p in _read(os.path.join(dist, "shijing", "shijing.json")):
        section = "·".join(x for x in (p.get("chapter"), p.get("section")) if x)
        yield "诗经", section, p["title"], "", p["content"], None
    for p in _read(os.path.join(dist, "chuci", "chuci.json")):
        section = p.get("section") or ""
        yield "楚辞", section if section != p["title"] else "", p["title"], \
            p.get("author") or "", p["content"], None
    tang = _read(os.path.join(dist, "mengxue", "tangshisanbaishou.json"))
    for group in tang["content"]:
        for p in group["content"]:
            yield "唐诗三百首", group["type"], p["chapter"], p.get("author") or "", \
                p["paragraphs"], ("tang", p.get("author") or "", p["chapter"])
    # The figures of a ci are those of its tune and poet, shared by every ci of the pair and
    # swollen for the famous tunes; only the ci of the anthology 宋词三百首 keep theirs.
    anthology = {(p.get("author"), p.get("rhythmic"), (p.get("paragraphs") or [""])[0])
                 for p in _read(os.path.join(dist, "songci", "宋词三百首.json"))}
    files = glob.glob(os.path.join(dist, "songci", "ci.song.*.json"))
    files = sorted((f for f in files if os.path.basename(f).split(".")[2].isdigit()),
                   key=lambda f: int(os.path.basename(f).split(".")[2]))
    for path in files:
        number = os.path.basename(path).split(".")[2]
        rank_path = os.path.join(dist, "rank", "ci", "ci.song.rank.%s.json" % number)
        ranks = _read(rank_path) if os.path.exists(rank_path) else []
        for k, p in enumerate(_read(path)):
            figure = None
            known = (p.get("author"), p.get("rhythmic"), (p.get("paragraphs") or [""])[0])
            if known in anthology and k < len(ranks) and \
                    ranks[k].get("author") == p.get("author") and \
                    ranks[k].get("rhythmic") == p.get("rhythmic"):
                figure = _figure(ranks[k])
            yield "宋词", "", p.get("rhythmic") or "", p.get("author") or "", \
                p["paragraphs"], ("figure", figure)
    for p in _read(os.path.join(dist, "yuanqu", "yuanqu.json")):
        yield "元曲", "", p.get("title") or "", p.get("author") or "", p["paragraphs"], None
    for p in _read(os.path.join(dist, "lunyu", "lunyu.json")):
        yield "论语", "", p["chapter"], "孔子弟子及再传弟子", p["paragraphs"], None


def _tang_figures(dist, run_opencc):
    """Popularity of the Tang poems by (simplified author, simplified title): the best
    figure of the rank entries with that author and title."""
    entries = []
    for path in glob.glob(os.path.join(dist, "rank", "poet", "poet.tang.rank.*.json")):
        entries.extend(_read(path))
    keys = []
    for e in entries:
        keys.append(" ".join((e.get("author") or "").split()))
        keys.append(" ".join((e.get("title") or "").split()))
    converted = run_opencc("t2s.json", keys)
    figures = {}
    for i, e in enumerate(entries):
        author, title = converted[2 * i], converted[2 * i + 1]
        figure = 0 if FRAGMENT_TITLE.match(title) else _figure(e)
        key = (author, title)
        figures[key] = max(figures.get(key, 0), figure)
    return figures


def build(poetry_dir, tang_rows, standard_forms, run_opencc, to_gbk, verse_initials, stats):
    """Returns {table: rows}. tang_rows are the rows of LM_全唐诗 (Id, 标题, 作者, …)."""
    dist = os.path.join(poetry_dir, "dist")
    sources = list(_sources(dist))
    lines = []
    spans = []
    for collection, section, title, author, paragraphs, _ in sources:
        cleaned = _clean(paragraphs)
        spans.append((len(lines), len(cleaned)))
        lines.extend([_clean_name(section), _clean_name(title), _clean_name(author)])
        lines.extend(cleaned)
    converted = run_opencc("t2s.json", lines)

    def standard(text):
        return "".join(standard_forms.get(ch, ch) for ch in text)

    tang = _tang_figures(dist, run_opencc)
    rows = []
    for n, (collection, _, _, _, _, rank) in enumerate(sources):
        start, count = spans[n]
        fields = [to_gbk(lines[k], standard(converted[k]), stats) for k in range(start, start + 3)]
        paragraphs = [to_gbk(lines[k], standard(converted[k]), stats)
                      for k in range(start + 3, start + 3 + count)]
        if None in fields or None in paragraphs:
            stats["classics left out: a character GBK cannot hold"] += 1
            continue
        if any(not (_is_han(ch) or ch in PUNCTUATION or ch == LOST)
               for p in paragraphs for ch in p):
            # Damaged entries of the collection: stray kana, box drawings, Latin letters.
            stats["classics left out: damaged text"] += 1
            continue
        section, title, author = fields
        # A paragraph that ends without a mark still ends its line.
        text = "".join(p if p[-1] in PUNCTUATION else p + "\n" for p in paragraphs).rstrip("\n")
        if not verse_initials(text):
            stats["classics left out: no text"] += 1
            continue
        if not title:
            title = re.split("[%s]" % "".join(sorted(PUNCTUATION)), text, maxsplit=1)[0]
        figure = 0
        if rank and rank[0] == "tang":
            figure = tang.get((author, title), 0)
        elif rank and rank[0] == "figure":
            figure = rank[1] or 0
        rows.append([collection, section, title, author, text, verse_initials(text), figure])
        stats["classics: " + collection] += 1
    rows = [tuple([n] + row) for n, row in enumerate(rows, start=1)]
    tang_rank_rows = []
    for row in tang_rows:
        figure = tang.get((row[2], row[1]), 0)
        if figure:
            tang_rank_rows.append((row[0], figure))
    stats["Tang poems with a popularity figure"] = len(tang_rank_rows)
    return {"BN_诗文": rows, "BN_唐诗热度": tang_rank_rows}
