#!/usr/bin/env python3
"""Generate Ime.DCT, the input-code dictionary of the 6,763 GB2312 hanzi.

Ime.DCT is a text file in code page 936 with one line per character, in
GB2312 code order, each line 37 bytes followed by CRLF.  Positions are
1-based within the line:

    1-2  the character (its two GB2312 bytes)
    7    wubi letter: first letter of the character's full wubi 86 code
    13   stroke letter: the character's first stroke, one of
         h (heng), s (shu), p (pie), n (dian/na), z (zhe)
    37   pinyin initial.  The first level of GB2312 (B0A1-D7F9, 3,755
         characters) is ordered by pinyin, so there a character takes the
         initial of the stretch it is filed in (B0A1-B0C4 a, B0C5-B2C0 b,
         ..., D4D1-D7F9 z): for a character with several readings that is
         the common one, the one people type ("长江" is cj, not zj).  The
         second level is ordered by radical; there the initial is the first
         letter of the character's first Mandarin reading in Unihan, tone
         marks stripped (so "ǹg" gives n, "lǜ" gives l).

Every other position is a blank (0x20); a code that is not known for a
character is left blank as well.

Data sources (Debian packages):
  rime-data-wubi    /usr/share/rime-data/wubi86.dict.yaml
                    Every code listed for the single character, less the
                    "z..." placeholder codes; the longest one is its full code.
  rime-data-stroke  /usr/share/rime-data/stroke.dict.yaml
                    The file has two parts: a main table after the CNS 11643
                    stroke sequences (Taiwan glyph stroke order) and, after
                    the "#The following entries ..." comment, a table kept
                    for the Mainland China glyph standard.  GB2312 is a
                    Mainland character set, so the Mainland entry wins where
                    there is one (this matters for e.g. 书, 门, 艹, 冫, 非, 反
                    and the like); otherwise the main table is used.  The main
                    table carries one filler sequence for dozens of unrelated
                    characters; such a sequence is ignored when the character
                    has another one.  Among what is left the longest wins.
  unicode-data      /usr/share/unicode/Unihan_Readings.txt(.bz2) or Unihan.zip
                    kMandarin, first reading (second-level characters).

Regenerate (from the repository root):

    python3 data/make-ime-dct.py > data/Ime.DCT
    python3 data/make-ime-dct.py data/Ime.DCT

The output depends only on the installed package data.  How many characters
lack each code is reported on stderr.
"""

import bz2
import collections
import io
import os
import sys
import unicodedata
import zipfile

RIME_DIR = "/usr/share/rime-data"
WUBI_DICT = os.path.join(RIME_DIR, "wubi86.dict.yaml")
STROKE_DICT = os.path.join(RIME_DIR, "stroke.dict.yaml")
UNIHAN_CANDIDATES = [
    "/usr/share/unicode/Unihan_Readings.txt",
    "/usr/share/unicode/Unihan_Readings.txt.bz2",
    "/usr/share/unicode/Unihan.zip",
]

LINE_LENGTH = 37
WUBI_POS = 7
STROKE_POS = 13
PINYIN_POS = 37

# Start of the Mainland-glyph part of stroke.dict.yaml.
STROKE_MAINLAND_MARKER = "#The following entries"
# A stroke sequence given to at least this many characters of the main
# table is a filler, not a real sequence.
STROKE_FILLER_MIN_USES = 20

# First code of each pinyin initial's stretch in the first level of GB2312;
# the level ends at D7F9.  No syllable starts with i, u or v.
GB2312_LEVEL1_INITIALS = [
    (0xB0A1, "a"), (0xB0C5, "b"), (0xB2C1, "c"), (0xB4EE, "d"),
    (0xB6EA, "e"), (0xB7A2, "f"), (0xB8C1, "g"), (0xB9FE, "h"),
    (0xBBF7, "j"), (0xBFA6, "k"), (0xC0AC, "l"), (0xC2E8, "m"),
    (0xC4C3, "n"), (0xC5B6, "o"), (0xC5BE, "p"), (0xC6DA, "q"),
    (0xC8BB, "r"), (0xC8F6, "s"), (0xCBFA, "t"), (0xCDDA, "w"),
    (0xCEF4, "x"), (0xD1B9, "y"), (0xD4D1, "z"),
]
GB2312_LEVEL1_END = 0xD7F9

WUBI_LETTERS = set("abcdefghijklmnopqrstuvwxy")
STROKE_LETTERS = set("hspnz")


def gb2312_hanzi():
    """All GB2312 hanzi (rows 16-87) in code order, as (bytes, str)."""
    result = []
    for hi in range(0xB0, 0xF8):
        for lo in range(0xA1, 0xFF):
            if hi == 0xD7 and lo >= 0xFA:  # 5 unassigned codes in row 55
                continue
            raw = bytes((hi, lo))
            result.append((raw, raw.decode("gb2312")))
    return result


def rime_entries(path):
    """Yield (line number, line) for the lines after the header of a dict file."""
    with open(path, encoding="utf-8") as f:
        in_body = False
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not in_body:
                if line == "...":
                    in_body = True
                continue
            yield number, line


def read_wubi(wanted):
    codes = collections.defaultdict(list)
    for _, line in rime_entries(WUBI_DICT):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2 or fields[0] not in wanted:
            continue
        code = fields[1].strip()
        # "z..." codes are lookup placeholders, not wubi codes.
        if not code or code[0] == "z" or not set(code) <= WUBI_LETTERS:
            continue
        codes[fields[0]].append(code)
    letters = {}
    for char, found in codes.items():
        # Full code = the longest; among equals the first listed.
        full = max(found, key=len)
        letters[char] = full[0]
    return letters


def read_stroke(wanted):
    main = collections.defaultdict(list)
    mainland = collections.defaultdict(list)
    uses = collections.Counter()
    table = main
    marker_seen = False
    for _, line in rime_entries(STROKE_DICT):
        if line.startswith(STROKE_MAINLAND_MARKER):
            table = mainland
            marker_seen = True
            continue
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2:
            continue
        code = fields[1].strip()
        if not code or not set(code) <= STROKE_LETTERS:
            continue
        if table is main:
            uses[code] += 1
        if fields[0] in wanted:
            table[fields[0]].append(code)
    if not marker_seen:
        print("warning: no Mainland part found in " + STROKE_DICT,
              file=sys.stderr)
    letters = {}
    for char in wanted:
        found = mainland.get(char)
        if not found:
            found = main.get(char)
            if not found:
                continue
            real = [c for c in found if uses[c] < STROKE_FILLER_MIN_USES]
            found = real or found
        letters[char] = max(found, key=len)[0]
    return letters


def open_unihan_readings():
    for path in UNIHAN_CANDIDATES:
        if not os.path.exists(path):
            continue
        if path.endswith(".bz2"):
            return io.TextIOWrapper(bz2.open(path), encoding="utf-8")
        if path.endswith(".zip"):
            archive = zipfile.ZipFile(path)
            name = next(n for n in archive.namelist()
                        if n.endswith("Unihan_Readings.txt"))
            return io.TextIOWrapper(archive.open(name), encoding="utf-8")
        return open(path, encoding="utf-8")
    sys.exit("Unihan readings not found (is unicode-data installed?)")


def reading_initial(reading):
    """First letter of a pinyin reading, tone marks and umlaut removed."""
    bare = unicodedata.normalize("NFD", reading)
    for ch in bare:
        if "a" <= ch.lower() <= "z":
            return ch.lower()
    return None


def read_pinyin(wanted):
    codepoints = {"U+%04X" % ord(c): c for c in wanted}
    letters = {}
    with open_unihan_readings() as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) < 3 or fields[1] != "kMandarin":
                continue
            char = codepoints.get(fields[0])
            if char is None:
                continue
            readings = fields[2].split()
            if readings:
                initial = reading_initial(readings[0])
                if initial:
                    letters[char] = initial
    return letters


def level1_initial(raw):
    """Pinyin initial of a first-level GB2312 character by its place, or
    None for a second-level one."""
    code = raw[0] << 8 | raw[1]
    if code > GB2312_LEVEL1_END:
        return None
    initial = None
    for start, letter in GB2312_LEVEL1_INITIALS:
        if code < start:
            break
        initial = letter
    return initial


def pinyin_by_place(hanzi, unihan):
    """Initials for every character: first level by place, second level by
    the Unihan reading.  Reports on stderr the first-level characters whose
    first Unihan reading starts with another letter."""
    letters = {}
    differing = []
    for raw, char in hanzi:
        by_place = level1_initial(raw)
        if by_place is None:
            if char in unihan:
                letters[char] = unihan[char]
            continue
        letters[char] = by_place
        if unihan.get(char, by_place) != by_place:
            differing.append(char)
    print("first level filed under another reading than Unihan's first: "
          "%d %s" % (len(differing), "".join(differing)), file=sys.stderr)
    return letters


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: make-ime-dct.py [OUTPUT]")
    hanzi = gb2312_hanzi()
    wanted = {char for _, char in hanzi}
    wubi = read_wubi(wanted)
    stroke = read_stroke(wanted)
    pinyin = pinyin_by_place(hanzi, read_pinyin(wanted))

    out = bytearray()
    for raw, char in hanzi:
        line = bytearray(b" " * LINE_LENGTH)
        encoded = char.encode("gb18030")
        assert encoded == raw
        line[0:2] = encoded
        for pos, table in ((WUBI_POS, wubi), (STROKE_POS, stroke),
                           (PINYIN_POS, pinyin)):
            letter = table.get(char)
            if letter:
                line[pos - 1] = ord(letter)
        out += line + b"\r\n"

    if len(sys.argv) == 2:
        with open(sys.argv[1], "wb") as f:
            f.write(out)
    else:
        sys.stdout.buffer.write(out)
        sys.stdout.buffer.flush()

    print("%d characters written" % len(hanzi), file=sys.stderr)
    for name, table in (("wubi", wubi), ("stroke", stroke),
                        ("pinyin", pinyin)):
        missing = [char for _, char in hanzi if char not in table]
        print("%-6s missing: %d %s" % (name, len(missing), "".join(missing)),
              file=sys.stderr)


if __name__ == "__main__":
    main()
