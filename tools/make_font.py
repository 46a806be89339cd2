#!/usr/bin/env python3
"""Generate rgui/display/internal/font_data.cpp: the toolkit's built-in 8 x 16 font.

The glyphs come from Linux console fonts (PSF1 or PSF2, optionally gzipped)
that carry a Unicode table. Each of the 256 code-page-437 codes is looked up
by its Unicode character in the given fonts, in order; what none of them has
is drawn here. The block elements are always drawn here, so that they tile
exactly, and box-drawing glyphs whose lines would not meet the neighbouring
cell are redrawn.

    tools/make_font.py                      # write rgui/display/internal/font_data.cpp
    tools/make_font.py --dump               # print every glyph for review
    tools/make_font.py A.psf.gz B.psf.gz -o out.cpp

Uses the standard library only. The output depends on nothing but the input
fonts (and the Debian package version dpkg reports for them), so two runs give
byte-identical files.
"""

import argparse
import gzip
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import unicodedata
import zlib

WIDTH = 8
HEIGHT = 16
FULL_ROW = 0xFF

# FullGreek carries a full set of PC symbols and distinct double-line box
# glyphs; Uni2 supplies the few Latin letters FullGreek lacks (å Å ì ò).
DEFAULT_FONTS = (
    "/usr/share/consolefonts/FullGreek-Terminus16.psf.gz",
    "/usr/share/consolefonts/Uni2-Terminus16.psf.gz",
)

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "rgui", "display", "font_data.cpp")

# Codes 1-31 show these symbols on a PC; 127 shows the house.
PC_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
HOUSE = "⌂"

# Shapes close enough to stand in for a character a font lacks.
STAND_INS = {
    "►": "▶",  # black right-pointing pointer <- triangle
    "◄": "◀",  # black left-pointing pointer <- triangle
}

# Arms of each box-drawing character: (up, down, left, right), where 0 means
# no line, 1 a single line and 2 a double line.
BOX_ARMS = {
    "│": (1, 1, 0, 0), "─": (0, 0, 1, 1), "║": (2, 2, 0, 0), "═": (0, 0, 2, 2),
    "┌": (0, 1, 0, 1), "┐": (0, 1, 1, 0), "└": (1, 0, 0, 1), "┘": (1, 0, 1, 0),
    "├": (1, 1, 0, 1), "┤": (1, 1, 1, 0), "┬": (0, 1, 1, 1), "┴": (1, 0, 1, 1),
    "┼": (1, 1, 1, 1),
    "╔": (0, 2, 0, 2), "╗": (0, 2, 2, 0), "╚": (2, 0, 0, 2), "╝": (2, 0, 2, 0),
    "╠": (2, 2, 0, 2), "╣": (2, 2, 2, 0), "╦": (0, 2, 2, 2), "╩": (2, 0, 2, 2),
    "╬": (2, 2, 2, 2),
    "╒": (0, 1, 0, 2), "╕": (0, 1, 2, 0), "╘": (1, 0, 0, 2), "╛": (1, 0, 2, 0),
    "╞": (1, 1, 0, 2), "╡": (1, 1, 2, 0), "╤": (0, 1, 2, 2), "╧": (1, 0, 2, 2),
    "╪": (1, 1, 2, 2),
    "╓": (0, 2, 0, 1), "╖": (0, 2, 1, 0), "╙": (2, 0, 0, 1), "╜": (2, 0, 1, 0),
    "╟": (2, 2, 0, 1), "╢": (2, 2, 1, 0), "╥": (0, 2, 1, 1), "╨": (2, 0, 1, 1),
    "╫": (2, 2, 1, 1),
}

# Used when the fonts are not Terminus-like enough to say where the box lines
# run: the vertical lines in column 3 (double: 2 and 4), the horizontal ones in
# row 7 (double: 6 and 8).
DEFAULT_LINE_COLUMNS = {1: (3,), 2: (2, 4)}
DEFAULT_LINE_ROWS = {1: (7,), 2: (6, 8)}


class FontError(Exception):
    pass


def cp437_unicode_table():
    """The character each code-page-437 code shows, code 0 being U+0000."""
    table = [0] + [ord(ch) for ch in PC_GRAPHICS] + list(range(32, 127)) + [ord(HOUSE)]
    table += [ord(bytes([code]).decode("cp437")) for code in range(128, 256)]
    assert len(table) == 256 and len(set(table)) == 256
    return table


# --- Reading PSF fonts -------------------------------------------------------

class PsfFont:
    """A console font: glyph bitmaps and the glyph shown for each character."""

    def __init__(self, path, width, height, glyphs, points_of):
        self.path = path
        self.width = width
        self.height = height
        self.glyphs = glyphs  # one list of HEIGHT row bytes per glyph
        self.points_of = points_of  # glyph index -> code points, in table order
        self.glyph_of = {}  # code point -> glyph index
        for index, points in enumerate(points_of):
            for point in points:
                self.glyph_of.setdefault(point, index)


def read_font_bytes(path):
    with open(path, "rb") as stream:
        data = stream.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def need(data, end, what):
    if end > len(data):
        raise FontError(f"font is cut short in its {what}")


def parse_psf1(path, data):
    need(data, 4, "header")
    mode, char_size = data[2], data[3]
    count = 512 if mode & 0x01 else 256
    has_table = bool(mode & 0x06)
    start = 4
    need(data, start + count * char_size, "glyphs")
    glyphs = [list(data[start + i * char_size:start + (i + 1) * char_size]) for i in range(count)]
    points_of = [[] for _ in range(count)]
    if has_table:
        pos = start + count * char_size
        for index in range(count):
            in_sequence = False
            while True:
                need(data, pos + 2, "Unicode table")
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    # Combining sequences follow; a single glyph cell cannot
                    # stand for one of our characters through them.
                    in_sequence = True
                elif not in_sequence:
                    points_of[index].append(value)
    return PsfFont(path, 8, char_size, glyphs, points_of)


def parse_psf2(path, data):
    need(data, 32, "header")
    _, _, header_size, flags, count, char_size, height, width = struct.unpack_from("<8I", data)
    row_bytes = (width + 7) // 8
    if char_size == 0 or row_bytes * height != char_size:
        raise FontError("glyph size does not match width and height")
    need(data, header_size + count * char_size, "glyphs")
    glyphs = [list(data[header_size + i * char_size:header_size + (i + 1) * char_size])
              for i in range(count)]
    points_of = [[] for _ in range(count)]
    if flags & 0x01:
        pos = header_size + count * char_size
        for index in range(count):
            end = data.find(b"\xff", pos)
            if end < 0:
                raise FontError("font is cut short in its Unicode table")
            singles = data[pos:end].split(b"\xfe")[0]
            pos = end + 1
            try:
                characters = singles.decode("utf-8")
            except UnicodeDecodeError as error:
                raise FontError(f"bad UTF-8 in the Unicode table of glyph {index}") from error
            points_of[index] = [ord(character) for character in characters]
    return PsfFont(path, width, height, glyphs, points_of)


def load_font(path):
    data = read_font_bytes(path)
    try:
        if data[:2] == b"\x36\x04":
            font = parse_psf1(path, data)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            font = parse_psf2(path, data)
        else:
            raise FontError("not a PSF font")
    except FontError as error:
        raise FontError(f"{path}: {error}") from error
    if (font.width, font.height) != (WIDTH, HEIGHT):
        raise FontError(f"{path}: glyphs are {font.width} x {font.height}, not {WIDTH} x {HEIGHT}")
    if not font.glyph_of:
        raise FontError(f"{path}: font has no Unicode table")
    return font


# --- Drawn glyphs ------------------------------------------------------------

def repeat_rows(pattern):
    return [pattern[row % len(pattern)] for row in range(HEIGHT)]


def block_elements():
    """Block and shade glyphs, drawn so that neighbouring cells tile seamlessly."""
    half = HEIGHT // 2
    return {
        # The shades keep a 4 x 2 period, which divides the cell, so a run of
        # them shows no seam.
        "░": repeat_rows([0x88, 0x22]),
        "▒": repeat_rows([0xAA, 0x55]),
        "▓": repeat_rows([0x77, 0xDD]),
        "█": [FULL_ROW] * HEIGHT,
        "▄": [0x00] * half + [FULL_ROW] * half,
        "▀": [FULL_ROW] * half + [0x00] * half,
        "▌": [0xF0] * HEIGHT,
        "▐": [0x0F] * HEIGHT,
    }


def placeholder_box():
    """A hollow box: visibly "a character this font cannot show"."""
    rows = [0x00] * HEIGHT
    rows[2] = rows[13] = 0x7E
    for row in range(3, 13):
        rows[row] = 0x42
    return rows


# --- Box drawing -------------------------------------------------------------

def column_bit(column):
    return 0x80 >> column


def columns_in(row_byte):
    return tuple(c for c in range(WIDTH) if row_byte & column_bit(c))


def rows_in(rows, column):
    return tuple(r for r in range(HEIGHT) if rows[r] & column_bit(column))


class BoxGeometry:
    """Where single and double box lines run, as the chosen glyphs draw them."""

    def __init__(self, glyph_for):
        self.columns = dict(DEFAULT_LINE_COLUMNS)
        self.rows = dict(DEFAULT_LINE_ROWS)
        # Take the font's own line positions when its straight lines are
        # plain (1 or 2 pixels wide, as wide at both ends), so that redrawn
        # glyphs meet the font's own ones.
        for weight, vertical, horizontal in ((1, "│", "─"), (2, "║", "═")):
            v = glyph_for(vertical)
            if v is not None and v[0] == v[-1] and len(columns_in(v[0])) == weight:
                self.columns[weight] = columns_in(v[0])
            h = glyph_for(horizontal)
            if h is not None and rows_in(h, 0) == rows_in(h, WIDTH - 1) \
                    and len(rows_in(h, 0)) == weight:
                self.rows[weight] = rows_in(h, 0)

    def edges(self, arms):
        """The top row byte, bottom row byte, left rows and right rows that
        a glyph with these arms must show at its cell edges."""
        up, down, left, right = arms
        top = sum(column_bit(c) for c in self.columns.get(up, ()))
        bottom = sum(column_bit(c) for c in self.columns.get(down, ()))
        return top, bottom, self.rows.get(left, ()), self.rows.get(right, ())

    def draw(self, arms):
        """A box glyph with the given arms, double lines joined as on a PC."""
        up, down, left, right = arms
        vertical_weight = max(up, down)
        horizontal_weight = max(left, right)
        pixels = [[False] * WIDTH for _ in range(HEIGHT)]

        for weight, from_low_edge, opposite in ((up, True, down), (down, False, up)):
            for column, end in arm_lines(weight, from_low_edge, opposite, (left, right),
                                         self.columns, self.rows, horizontal_weight, HEIGHT):
                for row in span(0 if from_low_edge else HEIGHT - 1, end):
                    pixels[row][column] = True
        for weight, from_low_edge, opposite in ((left, True, right), (right, False, left)):
            for row, end in arm_lines(weight, from_low_edge, opposite, (up, down),
                                      self.rows, self.columns, vertical_weight, WIDTH):
                for column in span(0 if from_low_edge else WIDTH - 1, end):
                    pixels[row][column] = True

        return [sum(column_bit(c) for c in range(WIDTH) if pixels[r][c]) for r in range(HEIGHT)]


def span(a, b):
    return range(min(a, b), max(a, b) + 1)


def arm_lines(weight, from_low_edge, opposite, side_arms, own_lines, cross_lines,
              cross_weight, length):
    """The lines of one arm of a box glyph, each as (position across the arm,
    position along it where the line ends), the line running from the arm's
    cell edge to there.

    side_arms are the arms at right angles on the arm's low and high side
    (left and right for a vertical arm); cross_lines are where their lines run.
    """
    if not weight:
        return []
    lines = own_lines[weight]
    through = length - 1 if from_low_edge else 0
    crossing = cross_lines[cross_weight or 1]
    near, far = (crossing[0], crossing[-1]) if from_low_edge else (crossing[-1], crossing[0])
    ends = []
    for index, position in enumerate(lines):
        if cross_weight == 0:
            end = through if opposite else near
        elif weight == 2 and cross_weight == 2:
            # Two doubles meet as corners: the line on a side that has an arm
            # turns into that arm's near line, the other goes on.
            side_arm = side_arms[0] if index == 0 else side_arms[1]
            end = near if side_arm else through if opposite else far
        elif opposite:
            end = through
        else:
            # A single line reaching a double one stops at the near line when
            # that line runs right across it, and joins both lines otherwise.
            end = near if side_arms[0] and side_arms[1] else far
        ends.append((position, end))
    return ends


def box_edges_of(rows):
    return rows[0], rows[-1], rows_in(rows, 0), rows_in(rows, WIDTH - 1)


# --- Assembling the font -----------------------------------------------------

class Choice:
    def __init__(self, rows, origin):
        self.rows = rows
        self.origin = origin  # a short note on where the glyph came from


def own_glyph(font, code_point, cp437_points):
    """The font's glyph for a character, unless the glyph is really drawn for
    another code-page character. Console fonts reuse a glyph for look-alikes
    (╬ drawn as ┼, ▲ as ↑) and list the character it was drawn for first; the
    code page needs the difference. Blanks are alike by nature."""
    index = font.glyph_of.get(code_point)
    if index is None:
        return None
    rows = font.glyphs[index]
    if any(rows):
        first = next(point for point in font.points_of[index]
                     if point == code_point or point in cp437_points)
        if first != code_point:
            return None
    return rows


def build_glyphs(fonts):
    unicode_of = cp437_unicode_table()
    cp437_points = set(unicode_of)
    drawn = block_elements()

    def from_fonts(character):
        for font in fonts:
            rows = own_glyph(font, ord(character), cp437_points)
            if rows is not None:
                return Choice(list(rows), os.path.basename(font.path))
        return None

    choices = []
    for code, point in enumerate(unicode_of):
        character = chr(point)
        if code == 0:
            choice = Choice([0] * HEIGHT, "blank")
        elif character in drawn:
            choice = Choice(drawn[character], "drawn: block element")
        else:
            choice = from_fonts(character)
            if choice is None and character in STAND_INS:
                stand_in = from_fonts(STAND_INS[character])
                if stand_in is not None:
                    choice = Choice(stand_in.rows, f"{stand_in.origin} as U+{ord(STAND_INS[character]):04X}")
            if choice is None and character in BOX_ARMS:
                choice = Choice(None, "drawn: box line")  # filled in below
            if choice is None:
                choice = Choice(placeholder_box(), "drawn: placeholder box")
        choices.append(choice)

    def chosen(character):
        choice = choices[unicode_of.index(ord(character))]
        return choice.rows

    geometry = BoxGeometry(chosen)
    for code, point in enumerate(unicode_of):
        arms = BOX_ARMS.get(chr(point))
        if arms is None:
            continue
        choice = choices[code]
        if choice.rows is None:
            choice.rows = geometry.draw(arms)
        elif box_edges_of(choice.rows) != geometry.edges(arms):
            choices[code] = Choice(geometry.draw(arms), "drawn: box line (font's missed the cell edge)")
    return unicode_of, choices


# --- Output ------------------------------------------------------------------

def character_name(point):
    if point == 0:
        return "blank"
    return unicodedata.name(chr(point), "")


def dpkg_origin(path):
    """'package version' of the Debian package that ships a file, if dpkg knows."""
    if shutil.which("dpkg-query") is None:
        return None
    try:
        owner = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                               text=True, check=True).stdout.split(":")[0].strip()
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", owner], capture_output=True,
                                 text=True, check=True).stdout.strip()
    except (subprocess.CalledProcessError, OSError):
        return None
    return f"{owner} {version}" if owner and version else None


def source_lines(fonts):
    lines = []
    for font in fonts:
        with open(font.path, "rb") as stream:
            digest = hashlib.sha256(stream.read()).hexdigest()
        origin = dpkg_origin(font.path)
        lines.append(f"//   {os.path.basename(font.path)}" + (f" ({origin})" if origin else ""))
        lines.append(f"//     sha256 {digest}")
    return lines


def render_cpp(fonts, unicode_of, choices):
    out = []
    out.append("// Generated by tools/make_font.py; do not edit by hand, run the script.")
    out.append("//")
    out.append("// The toolkit's built-in 8 x 16 font for the 256 code-page-437 codes, made")
    out.append("// from these Linux console fonts:")
    out += source_lines(fonts)
    out.append("//")
    if all("Terminus" in os.path.basename(font.path) for font in fonts):
        out.append("// Glyph bitmaps from Terminus Font: Copyright (c) 2010 Dimitar Toshkov")
        out.append("// Zhekov, with Reserved Font Name \"Terminus Font\". Licensed under the SIL")
        out.append("// Open Font License, Version 1.1; the licence text and the changes made")
        out.append("// here are in rgui/display/FONT.md.")
    else:
        out.append("// Glyph bitmaps come under the licences of the fonts above.")
    out.append("")
    out.append('#include <rgui/display/internal/font_data.hpp>')
    out.append("")
    out.append("namespace rgui::font_data {")
    out.append("")
    out.append("// Row 0 first; bit 7 is the leftmost pixel.")
    out.append("const GlyphRows kGlyphs[256] = {")
    for code, (point, choice) in enumerate(zip(unicode_of, choices)):
        name = character_name(point)
        out.append(f"    // {code} U+{point:04X} {name}; {choice.origin}")
        row_text = ", ".join(f"0x{row:02X}" for row in choice.rows)
        out.append(f"    GlyphRows{{{row_text}}},")
    out.append("};")
    out.append("")
    out.append("const char32_t kUnicode[256] = {")
    for start in range(0, 256, 8):
        cells = ", ".join(f"0x{point:04X}" for point in unicode_of[start:start + 8])
        out.append(f"    {cells},  // {start}-{start + 7}")
    out.append("};")
    out.append("")
    out.append("}  // namespace rgui::font_data")
    out.append("")
    return "\n".join(out)


def render_dump(unicode_of, choices):
    out = []
    for code, (point, choice) in enumerate(zip(unicode_of, choices)):
        shown = chr(point) if point >= 32 and unicodedata.category(chr(point))[0] != "C" else " "
        out.append(f"{code:3d} U+{point:04X} {shown} {character_name(point)} [{choice.origin}]")
        for row in choice.rows:
            out.append("    |" + "".join("#" if row & column_bit(c) else "." for c in range(WIDTH)) + "|")
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("fonts", nargs="*", default=list(DEFAULT_FONTS),
                        help="8 x 16 PSF fonts with a Unicode table, searched in order "
                             "(default: %(default)s)")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT,
                        help="C++ file to write (default: rgui/display/internal/font_data.cpp)")
    parser.add_argument("--dump", action="store_true",
                        help="print every glyph as ASCII art instead of writing the file")
    args = parser.parse_args(argv)

    try:
        fonts = [load_font(path) for path in args.fonts]
    except (OSError, FontError, EOFError, zlib.error) as error:
        print(f"make_font: {error}", file=sys.stderr)
        return 1
    unicode_of, choices = build_glyphs(fonts)

    if args.dump:
        sys.stdout.write(render_dump(unicode_of, choices))
        return 0
    text = render_cpp(fonts, unicode_of, choices)
    with open(args.output, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)
    not_from_fonts = [f"{code} U+{unicode_of[code]:04X} ({choice.origin})"
                      for code, choice in enumerate(choices)
                      if choice.origin.startswith("drawn") or " as U+" in choice.origin]
    print(f"make_font: wrote {args.output}", file=sys.stderr)
    for line in not_from_fonts:
        print(f"  {line}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
