#!/usr/bin/env python3
"""Cuts the web page's font down: subset_font.py SOURCE_FONT OUTPUT TEXT_FILE...

Keeps face 0 of SOURCE_FONT with the glyphs of every non-ASCII character in the text files (the
game's own labels), printable ASCII, common Chinese punctuation and the 3755 most common Chinese
characters (GB 2312 level 1), so typed names still show."""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def common_hanzi():
    chars = []
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF):
            try:
                chars.append(bytes([row, cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def main():
    source, output, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    keep = {chr(c) for c in range(0x20, 0x7F)}
    keep.update("，。、；：？！“”‘’（）《》【】…—·￥")
    keep.update(common_hanzi())
    for name in texts:
        with open(name, encoding="utf-8", errors="ignore") as f:
            keep.update(c for c in f.read() if ord(c) > 0x7E)
    options = subset.Options()
    options.font_number = 0
    options.hinting = False
    options.layout_features = ["*"]
    font = TTFont(source, fontNumber=0, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in keep])
    subsetter.subset(font)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    font.save(output)


if __name__ == "__main__":
    main()
