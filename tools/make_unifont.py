#!/usr/bin/env python3
"""Generate the wide font's tables from GNU Unifont's unifont.hex.

The built-in font draws the 256 code-page-437 characters with glyphs of its
own (font_data.cpp); every other character of the Basic Multilingual Plane
is drawn with its Unifont glyph, which this script turns into C++ tables:

    tools/make_unifont.py /usr/share/unifont/unifont.hex -o unifont_data.cpp
    tools/make_unifont.py unifont.hex --ranges 0000-052F,2000-2BFF -o out.cpp
    tools/make_unifont.py unifont.hex --ranges none -o out.cpp --blocks glyphs/

Only assigned characters that are drawn are kept: Unifont's placeholders for
unassigned code points and control characters are left out, so those are
drawn as the font's box. A character takes two cells when its glyph is 16
pixels wide or Unicode calls it wide (East Asian Width W or F), else one.
The tables always name every character of the plane that takes two cells,
also those whose glyphs are left out, so that a text takes the same cells
whether its glyphs are at hand or not.

With --blocks, the glyphs of the whole plane are also written as files a
program loads while it runs (the browser page does, for the characters it
has no glyphs of its own for): one file for each block of 256 code points
that has a glyph, named by the block's number as two upper-case
hexadecimal digits with ".glyphs" (4E.glyphs for U+4E00 ... U+4EFF):

    4 bytes   "GLY1"
    1 byte    the block's number
    256 bytes one for each code point of the block, in order: 0 no glyph,
              1 a glyph 8 pixels wide, 2 a glyph 16 pixels wide
    then      the glyphs in the same order, 16 bytes (8 pixels wide) or 32
              (16 pixels wide, two bytes a row) each, and nothing after

The build runs this (CMake); the output depends only on the input file, the
ranges and Python's Unicode database, so two runs give identical files.
"""

import argparse
import os
import sys
import unicodedata

# Categories whose code points have no glyph of their own: unassigned,
# controls, surrogates and private use.
SKIPPED_CATEGORIES = {"Cn", "Cc", "Cs", "Co"}


def parse_ranges(text):
    if text == "none":
        return [(1, 0)]
    ranges = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        ranges.append((int(first, 16), int(last or first, 16)))
    return ranges


def read_glyphs(path):
    glyphs = {}
    with open(path, encoding="ascii") as hex_file:
        for number, line in enumerate(hex_file, 1):
            line = line.strip()
            if not line:
                continue
            point_text, _, bits = line.partition(":")
            point = int(point_text, 16)
            if point > 0xFFFF or len(bits) not in (32, 64):
                sys.exit(f"{path}:{number}: not a BMP glyph of 8 or 16 x 16 pixels")
            if unicodedata.category(chr(point)) in SKIPPED_CATEGORIES:
                continue
            glyphs[point] = bytes.fromhex(bits)
    return glyphs


def in_ranges(point, ranges):
    return not ranges or any(first <= point <= last for first, last in ranges)


def takes_two_cells(point, bits):
    return len(bits) == 32 or unicodedata.east_asian_width(chr(point)) in ("W", "F")


def two_cell_ranges(glyphs):
    """The runs of consecutive code points that take two cells."""
    runs = []
    for point in sorted(glyphs):
        if not takes_two_cells(point, glyphs[point]):
            continue
        if runs and runs[-1][1] == point - 1:
            runs[-1][1] = point
        else:
            runs.append([point, point])
    return runs


def two_cell_encoded(runs):
    """The runs, small: for each, the code points between it and the one
    before (from U+0000 for the first) and its length less one, each as an
    unsigned LEB128 number (7 bits a byte, low bits first, the high bit set
    where more bytes follow)."""
    def leb128(number):
        out = bytearray()
        while True:
            byte = number & 0x7F
            number >>= 7
            out.append(byte | (0x80 if number else 0))
            if not number:
                return out
    encoded = bytearray()
    after_last = 0
    for first, last in runs:
        encoded += leb128(first - after_last) + leb128(last - first)
        after_last = last + 1
    return bytes(encoded)


BLOCK_MAGIC = b"GLY1"


def block_file(block, glyphs):
    kinds = bytearray(256)
    bitmaps = bytearray()
    for low in range(256):
        bits = glyphs.get(block << 8 | low)
        if bits is None:
            continue
        kinds[low] = 2 if len(bits) == 32 else 1
        bitmaps += bits
    return BLOCK_MAGIC + bytes([block]) + bytes(kinds) + bytes(bitmaps)


def write_blocks(glyphs, folder):
    os.makedirs(folder, exist_ok=True)
    for block in sorted({point >> 8 for point in glyphs}):
        with open(os.path.join(folder, f"{block:02X}.glyphs"), "wb") as output:
            output.write(block_file(block, glyphs))


def c_string(data):
    """The bytes as C string literal lines of at most 32 bytes each."""
    lines = []
    for start in range(0, len(data), 32):
        chunk = data[start:start + 32]
        lines.append('    "' + "".join(f"\\x{byte:02X}" for byte in chunk) + '"')
    return "\n".join(lines)


def generate(all_glyphs, ranges, source_name, ranges_text):
    glyphs = {point: bits for point, bits in all_glyphs.items() if in_ranges(point, ranges)}
    # Offset 0 stands for "no glyph": the blob starts with one blank glyph.
    blob = bytearray(16)
    pages = {}
    for point in sorted(glyphs):
        bits = glyphs[point]
        wide = takes_two_cells(point, bits)
        entry = len(blob) | (0x80000000 if wide else 0) | (0x40000000 if len(bits) == 32 else 0)
        blob += bits
        pages.setdefault(point >> 8, [0] * 256)[point & 0xFF] = entry
    if len(blob) >= 0x40000000:
        sys.exit("too many glyphs for the table's offsets")
    page_numbers = sorted(pages)
    out = []
    out.append("// Generated by tools/make_unifont.py from " + source_name + "; do not edit.")
    out.append("//")
    out.append("// Glyphs of GNU Unifont, Copyright (C) 1998-2022 Roman Czyborra, Paul Hardy,")
    out.append("// Qianqian Fang, Andrew Miller, Johnnie Weaver, David Corbett, Nils Moskopp,")
    out.append("// Rebecca Bettencourt and others; used under the SIL Open Font License 1.1")
    out.append("// (rgui/display/FONT.md, rgui/display/UNIFONT-LICENSE.txt).")
    out.append(f"// Code points: {ranges_text or 'the whole Basic Multilingual Plane'}; "
               f"{len(glyphs)} glyphs.")
    out.append("")
    out.append("#include <rgui/display/internal/unifont_data.hpp>")
    out.append("")
    out.append("namespace rgui::unifont_data {")
    out.append("")
    out.append("const std::uint16_t kPageOf[256] = {")
    index = {page: i for i, page in enumerate(page_numbers)}
    row = [str(index.get(page, "NoPage")) for page in range(256)]
    for start in range(0, 256, 16):
        out.append("    " + ", ".join(row[start:start + 16]) + ",")
    out.append("};")
    out.append("")
    out.append(f"const std::uint32_t kPages[{max(len(page_numbers), 1)}][256] = {{")
    for page in page_numbers:
        entries = pages[page]
        out.append(f"    {{  // U+{page:02X}00")
        for start in range(0, 256, 8):
            out.append("        " + ", ".join(f"0x{entry:08X}u" for entry in entries[start:start + 8]) + ",")
        out.append("    },")
    if not page_numbers:
        out.append("    {},")
    out.append("};")
    out.append("")
    runs = two_cell_encoded(two_cell_ranges(all_glyphs))
    out.append(f"const std::size_t kTwoCellRunsSize = {len(runs)};")
    out.append(f"const std::uint8_t kTwoCellRuns[{max(len(runs), 1)}] = {{")
    for start in range(0, len(runs), 16):
        out.append("    " + " ".join(f"0x{byte:02X}," for byte in runs[start:start + 16]))
    if not runs:
        out.append("    0,")
    out.append("};")
    out.append("")
    out.append(f"const std::size_t kBitmapsSize = {len(blob)};")
    out.append("const char kBitmaps[] =")
    out.append(c_string(bytes(blob)) + ";")
    out.append("")
    out.append("}  // namespace rgui::unifont_data")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("hex_file")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--ranges", default="",
                        help="hexadecimal code point ranges to keep, as 0000-052F,2000-2BFF, or none")
    parser.add_argument("--blocks", help="the folder to write the files of the whole plane's glyphs to")
    arguments = parser.parse_args()
    ranges = parse_ranges(arguments.ranges) if arguments.ranges else []
    glyphs = read_glyphs(arguments.hex_file)
    text = generate(glyphs, ranges, "unifont.hex", arguments.ranges)
    with open(arguments.output, "w", encoding="ascii") as output:
        output.write(text)
    if arguments.blocks:
        write_blocks(glyphs, arguments.blocks)


if __name__ == "__main__":
    main()
