#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rgui {

// The built-in 8 x 16 bitmap font, one glyph for each of the 256 code-page-437
// codes. Row 0 is the top row; bit 7 of a row byte is the leftmost pixel.
inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 16;
using GlyphRows = std::array<std::uint8_t, GlyphHeight>;

// The glyph of a code-page-437 code: GlyphHeight rows of GlyphWidth bits.
const GlyphRows& glyphRows(std::uint8_t code);

// The character that a code-page-437 code shows, as a Unicode code point
// (codes 1-31 and 127 are the graphic symbols of the PC character set; code 0
// is a blank, U+0000).
char32_t unicodeFromCp437(std::uint8_t code);

// The code-page-437 code of a Unicode character, or nothing when the code page
// lacks it. U+0000 has no code here: a blank is typed as U+0020.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

// Every other character: the 256 glyphs above draw the characters of code
// page 437 (and the control characters U+0001 ... U+001F and U+007F, as the
// bytes they are); GNU Unifont's glyphs draw the rest of the Basic
// Multilingual Plane. A half-width character fills one 8 x 16 cell, a wide
// one (CJK, Hangul, fullwidth forms, and any character whose glyph is 16
// pixels wide) two. A character without a glyph (unassigned, private use,
// or beyond the plane) is drawn as MissingGlyphBox in one cell, and is kept
// in the text all the same.
//
// The browser page builds in only the glyphs of code page 437 and loads the
// others while it runs, a block of 256 code points the first time one of
// them is drawn; until its block arrives a character is drawn as the box,
// in the cells it will take (a text is laid out the same before and after),
// and where the block's file cannot be had, it stays so.
//
// A character's glyph: its bitmap, `bitmapWidth` (8 or 16) pixels wide and
// GlyphHeight rows high, (bitmapWidth / 8) bytes a row, bit 7 of a byte
// leftmost; `cells` is the number of cells it takes (1 or 2). A glyph
// narrower than its cells sits at their left.
struct Glyph {
    const std::uint8_t* bitmap;
    int bitmapWidth;
    int cells;
};
Glyph glyphOf(char32_t character);
// Whether the font has a glyph of its own for the character (not the box).
bool fontHasGlyph(char32_t character);
// The box drawn for a character without a glyph.
const GlyphRows& missingGlyphBox();
// The cells a character takes: 1 or 2.
int characterCells(char32_t character);
// How many times glyphs have arrived since the program started (on the
// page; elsewhere always 0): when the count moves on, text drawn before may
// look different now. Every root's next top-level update draws it anew.
unsigned fontGlyphArrivals();

// The cells a text takes: code-page-437 bytes one each; UTF-8 each
// character as characterCells says (a broken byte one, as U+FFFD).
int textCells(std::string_view text);
int textCells(std::u8string_view utf8);

}  // namespace rgui
