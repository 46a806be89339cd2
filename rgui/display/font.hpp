#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

}  // namespace rgui
