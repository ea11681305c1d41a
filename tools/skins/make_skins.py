#!/usr/bin/env python3
"""Writes the program's 79 skin entries as blocks of our skin format, one file per distinct
block: OUT_DIR/NN.she for entry NN. Entries 56 and 67 reuse the blocks of 51 and 8, so they
get no file of their own.

A block is the four bytes ".SHE", a newline, "key=value" lines (the skin's name, the palette
roles, "Disabled.<role>" for disabled widgets and "@name" colours that the style sheet refers
to), an empty line, and the style sheet, all UTF-8.

Every skin is made from three colours of the table below (window, accent, and for a few the
text); the rest is derived so that body text keeps a contrast of at least 4.5:1.
Usage: make_skins.py OUT_DIR
"""
import colorsys
import os
import sys

# Entry 8 (and 67) is the program's own look: Fusion in warm paper colours.
START = {
    "name": "暖纸",
    "roles": {
        "Window": "#f7f2e8", "WindowText": "#000000", "Base": "#fffdf7",
        "AlternateBase": "#f4eee0", "Text": "#000000", "Button": "#f1e9d8",
        "ButtonText": "#000000", "BrightText": "#ffffff", "Highlight": "#d96b3f",
        "HighlightedText": "#ffffff", "ToolTipBase": "#fff8e1", "ToolTipText": "#000000",
        "PlaceholderText": "#80000000", "Link": "#0000ff", "LinkVisited": "#ff00ff",
        "Light": "#ffffff", "Midlight": "#cacaca", "Mid": "#b8b8b8", "Dark": "#9f9f9f",
        "Shadow": "#767676",
    },
    "disabled": {"WindowText": "#bebebe", "Text": "#bebebe", "ButtonText": "#bebebe",
                 "Dark": "#bebebe", "Shadow": "#b1b1b1"},
    "colours": {"border": "#d8cbb0", "title": "#8a4b2a", "accent": "#d96b3f",
                "accentText": "#ffffff", "accentBorder": "#b5532b", "accentHover": "#e27b50",
                "header": "#efe4cc", "headerText": "#000000", "stepHint": "#8a5a2b",
                "adviceHint": "#a0522d"},
}

# name, window, accent: light ones first, then coloured, then dark, in menu order.
SKINS = [
    ("素白", "#f4f4f2", "#3a6ea5"),
    ("晨雾", "#eceff1", "#4a6f8a"),
    ("象牙", "#f6f1e4", "#9b6a2f"),
    ("宣纸", "#f3eee1", "#a0462d"),
    ("青瓷", "#e6efeb", "#2f7d6b"),
    ("天青", "#e5edf4", "#2d6da3"),
    ("杏仁", "#f5ece0", "#b5651d"),
    None,  # entry 8: the start skin
    ("樱粉", "#f8ecef", "#b4466a"),
    ("薄荷", "#e8f4ed", "#23865a"),
    ("柠檬", "#f7f4dc", "#7d6e0e"),
    ("薰衣草", "#efeaf6", "#6d4fa3"),
    ("新竹", "#e9f0e0", "#4f7a28"),
    ("砂岩", "#efe7dc", "#8c5a3c"),
    ("云白", "#f7f8fa", "#3b73c4"),
    ("荷塘", "#edf3e9", "#3f8a5a"),
    ("桃夭", "#fbeee8", "#c2573a"),
    ("秋香", "#f3efdc", "#8a6d1c"),
    ("霜叶", "#f6ebe6", "#a6402a"),
    ("水墨", "#efefed", "#4a4a4a"),
    ("丁香", "#f1ecf4", "#8a4f9e"),
    ("月白", "#eef2f6", "#5a6f95"),
    ("茶白", "#f2efe6", "#6b7a3a"),
    ("藕荷", "#f3ebef", "#9a5a78"),
    ("湖蓝", "#e7f1f5", "#1f7a9c"),
    ("梨花", "#f9f9f3", "#6f8f3a"),
    ("蜜桃", "#fcefe6", "#c0603a"),
    ("银杏", "#f7f2dd", "#9a7a12"),
    ("瓦灰", "#e9eaec", "#55606e"),
    ("松烟", "#eceae6", "#5e5446"),
    # coloured
    ("海天", "#cfe0f1", "#1f5fa0"),
    ("橙光", "#f6dcc0", "#b3541e"),
    ("翠微", "#d3e8d6", "#2b7a45"),
    ("胭脂", "#f2d3da", "#a8324f"),
    ("鹅黄", "#f4e8b0", "#8a6a00"),
    ("紫藤", "#ddd3ee", "#6a45a8"),
    ("碧波", "#c9e6e4", "#1f7f7a"),
    ("珊瑚", "#f7d5c8", "#b8472c"),
    ("草原", "#dbe8c3", "#557a1f"),
    ("晴空", "#d2e6f7", "#2a6fb8"),
    ("琥珀", "#efd9b4", "#9a5b12"),
    ("玫瑰", "#f0d0dc", "#a33a6a"),
    ("苔绿", "#d5dfc6", "#4d6b2c"),
    ("冰川", "#d6ecf0", "#2a7f95"),
    ("赤陶", "#ecd0c0", "#9c4426"),
    ("芦苇", "#e6dfc4", "#7a6a2a"),
    ("蓝莓", "#d5d9ef", "#3f4fa0"),
    ("桂花", "#f3e3b9", "#a0620a"),
    ("竹影", "#cfe1cf", "#3a7040"),
    ("海棠", "#f3d6d2", "#b04a44"),
    ("靛青", "#1e3557", "#6fb0e8"),
    ("枣红", "#5a1e28", "#f0a070"),
    ("墨绿", "#1d3a2e", "#7fd0a0"),
    ("黛紫", "#35244d", "#c7a4f0"),
    ("铜褐", "#4a3322", "#e8b06a"),
    None,  # entry 56: the block of entry 51
    ("孔雀", "#134449", "#5fd3d0"),
    ("岩灰", "#3a3f44", "#8fc0e0"),
    # dark
    ("墨夜", "#22252a", "#5a9bd5"),
    ("石墨", "#2b2b2b", "#d9813f"),
    ("深海", "#132231", "#3fa3d9"),
    ("夜竹", "#1b251f", "#5cb37a"),
    ("紫夜", "#211b2d", "#a57fe0"),
    ("炭火", "#2a2220", "#e0703a"),
    ("星空", "#161a2b", "#7f9cf0"),
    ("乌木", "#1f1d1b", "#c9a66b"),
    None,  # entry 67: the start skin again
    ("暗红", "#2a1a1c", "#e06a78"),
    ("暗青", "#17292b", "#4fc1b8"),
    ("夜樱", "#2a1f27", "#e58fb4"),
    ("烟灰", "#303236", "#9aa8b8"),
    ("午夜", "#101418", "#4f9ed8"),
    ("深林", "#16201a", "#8cc46a"),
    ("暮色", "#26212c", "#e0a458"),
    ("玄青", "#1a2130", "#58b4d8"),
    ("夜灯", "#242018", "#f0c24a"),
    ("深咖", "#2b211b", "#d6925a"),
    ("极夜", "#0f0f12", "#8a8af0"),
    ("夜航", "#1b2433", "#f08a5a"),
]
SAME_BLOCK = {56: 51, 67: 8}
assert len(SKINS) == 79, len(SKINS)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")[-6:]
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c)


def mix(a, b, t):
    """a moved a fraction t of the way to b."""
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def luminance(c):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb(c))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def readable_on(colour, backgrounds, ratio):
    """colour, moved towards black or white (whichever suits the first background) until it
    reaches ratio against every one of the backgrounds."""
    if isinstance(backgrounds, str):
        backgrounds = [backgrounds]
    target = "#000000" if luminance(backgrounds[0]) > 0.18 else "#ffffff"
    t = 0.0
    c = colour
    while min(contrast(c, b) for b in backgrounds) < ratio and t < 1:
        t += 0.02
        c = mix(colour, target, t)
    return c


def lighter(c, percent):
    """QColor.lighter: the HSV value scaled, the saturation given up where it overflows."""
    h, sat, v = colorsys.rgb_to_hsv(*(x / 255 for x in rgb(c)))
    v *= percent / 100
    if v > 1:
        sat = max(0.0, sat - (v - 1))
        v = 1
    return hexc(tuple(x * 255 for x in colorsys.hsv_to_rgb(h, sat, v)))


def fusion_tab_page(button):
    """The colour Fusion fills a tab's page with: the button colour lightened, more so the
    darker it is, and then by 4 % more."""
    r, g, b = rgb(button)
    grey = (r * 11 + g * 16 + b * 5) // 32
    return lighter(lighter(button, 100 + max(1, (180 - grey) // 6)), 104)


def derive(name, window, accent):
    light = luminance(window) > 0.18
    ink = "#000000" if light else "#ffffff"
    paper = "#ffffff" if light else "#000000"
    text = mix(window, ink, 0.88)  # a near-black (or near-white) with the window's tint
    base = mix(window, paper, 0.7 if light else 0.35)
    alternate = mix(base, window, 0.7)
    button = mix(mix(window, accent, 0.07), ink, 0.04)
    # The accent carries white text on light skins and dark text on dark ones.
    if light:
        accent = readable_on(accent, "#ffffff", 4.5)
        accent_text = "#ffffff"
    else:
        accent_text = mix(window, "#000000", 0.5)
        accent = readable_on(accent, accent_text, 4.5)
    roles = {
        "Window": window, "WindowText": text, "Base": base, "AlternateBase": alternate,
        "Text": text, "Button": button, "ButtonText": text,
        "BrightText": "#ffffff" if light else "#000000",
        "Highlight": accent, "HighlightedText": accent_text,
        "ToolTipBase": mix(base, accent, 0.06), "ToolTipText": text,
        "PlaceholderText": "#80" + text[1:],
        "Link": readable_on(accent, base, 4.5),
        "LinkVisited": readable_on(mix(accent, "#7a3fa0", 0.5), base, 4.5),
        "Light": mix(button, "#ffffff", 0.6 if light else 0.15),
        "Midlight": mix(button, ink, 0.12) if light else mix(button, "#ffffff", 0.08),
        "Mid": mix(button, "#000000", 0.22 if light else 0.3),
        "Dark": mix(button, "#000000", 0.33 if light else 0.5),
        "Shadow": mix(button, "#000000", 0.5 if light else 0.7),
    }
    faded = mix(text, window, 0.55)
    disabled = {"WindowText": faded, "Text": faded, "ButtonText": faded,
                "Dark": faded, "Shadow": mix(button, "#000000", 0.35)}
    header = mix(window, accent, 0.14 if light else 0.18)
    # Labels stand on the window, or on the pages of tabs, which Fusion fills with a lighter
    # shade of the button colour.
    # Fusion draws the page with a faint sheen too; a little white stands for it.
    tab_page = fusion_tab_page(button)
    panes = [window, button, tab_page, mix(tab_page, "#ffffff", 0.06)]
    colours = {
        "border": mix(window, text, 0.18 if light else 0.3),
        "title": readable_on(mix(accent, text, 0.25), panes, 4.5),
        "accent": accent, "accentText": accent_text,
        "accentBorder": mix(accent, "#000000", 0.18),
        "accentHover": mix(accent, "#ffffff" if light else "#000000", 0.12),
        "header": header, "headerText": readable_on(text, header, 4.5),
        "stepHint": readable_on(mix(accent, text, 0.15), panes, 4.5),
        "adviceHint": readable_on(mix(accent, text, 0.3), panes, 4.5),
    }
    return {"name": name, "roles": roles, "disabled": disabled, "colours": colours}


SHEET = (
    "QGroupBox { font-weight: bold; border: 1px solid @border; border-radius: 4px;"
    " margin-top: 10px; padding-top: 6px; }\n"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: @title; }\n"
    "QPushButton#按钮_起名 { font-size: 12pt; font-weight: bold; color: @accentText;"
    " background: @accent; border: 1px solid @accentBorder; border-radius: 5px; }\n"
    "QPushButton#按钮_起名:hover { background: @accentHover; }\n"
    "QHeaderView::section { background: @header; color: @headerText; padding: 3px; border: 0;"
    " border-right: 1px solid @border; border-bottom: 1px solid @border; }\n"
    "QLabel[hint=\"step\"] { color: @stepHint; }\n"
    "QLabel[hint=\"advice\"] { color: @adviceHint; }\n"
)


def block(skin):
    lines = [".SHE", "name=" + skin["name"]]
    lines += ["%s=%s" % kv for kv in skin["roles"].items()]
    lines += ["Disabled.%s=%s" % kv for kv in skin["disabled"].items()]
    lines += ["@%s=%s" % kv for kv in skin["colours"].items()]
    return ("\n".join(lines) + "\n\n" + SHEET).encode("utf-8")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for entry, row in enumerate(SKINS, start=1):
        if entry in SAME_BLOCK:
            continue
        skin = START if entry == 8 else derive(*row)
        data = block(skin)
        path = os.path.join(out, "%02d.she" % entry)
        # Rewritten only when it changes, so the resources are not rebuilt for nothing.
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
