#pragma once

// Glyphs that arrive while the program runs: a program that keeps only some
// of the wide font's glyphs built in (the browser page) loads the others a
// block of 256 code points at a time, from the files tools/make_unifont.py
// writes with --blocks (its description gives the format). Only the font
// and the backend that fetches the files use this. Not installed, and
// hidden from the shared library's interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace rgui::glyph_blocks {

inline constexpr std::size_t BlockCount = 256;
inline constexpr std::size_t CodePointsPerBlock = 256;
inline constexpr std::array<std::uint8_t, 4> Magic = {'G', 'L', 'Y', '1'};
// The magic, the block's number and one kind byte for each code point.
inline constexpr std::size_t HeaderSize = Magic.size() + 1 + CodePointsPerBlock;
// A glyph's kind in the file.
enum GlyphKind : std::uint8_t { NoGlyph = 0, NarrowGlyph = 1, WideGlyph = 2 };
inline constexpr std::size_t NarrowGlyphBytes = 16;
inline constexpr std::size_t WideGlyphBytes = 32;
// The largest a well-formed file can be: every glyph 16 pixels wide.
inline constexpr std::size_t LargestFile = HeaderSize + CodePointsPerBlock * WideGlyphBytes;

// One block's glyphs, read from its file.
struct Block {
    std::array<GlyphKind, CodePointsPerBlock> kinds{};
    // Whether each character takes two cells (takesTwoCells()).
    std::array<bool, CodePointsPerBlock> twoCells{};
    // Where each glyph's bitmap starts in `bitmaps`.
    std::array<std::uint16_t, CodePointsPerBlock> offsets{};
    std::array<std::uint8_t, LargestFile - HeaderSize> bitmaps{};
};

// Reads the file of block `block` (the code points block * 256 ...
// block * 256 + 255). Nothing unless the file is exactly one well-formed
// block of that number: its magic, its number, a known kind for each code
// point, a 16-pixel-wide glyph only for a character that takes two cells,
// and as many bytes of glyphs as the kinds say, none missing and none more.
[[gnu::visibility("hidden")]] std::unique_ptr<Block> parseBlock(std::span<const std::uint8_t> file, unsigned block);

// Whether a character takes two cells, from the built-in tables, whether
// its glyph is at hand or not.
[[gnu::visibility("hidden")]] bool takesTwoCells(char32_t character);

// The blocks the font has asked for: the first time it is asked for a glyph
// of a block that is not at hand, it notes the block, once for each block
// (the one that loads glyphs takes the notes, in order, and fetches the
// blocks' files); nothing when no block waits. A plain note, not a call,
// keeps the font's callers free of calls they cannot see through.
[[gnu::visibility("hidden")]] std::optional<unsigned> takeWantedBlock();

// A block's file arrived: installs its glyphs, unless the file is damaged
// or the block is in place already (which is kept). True when it drew
// new glyphs: the count fontGlyphArrivals() tells has moved on.
[[gnu::visibility("hidden")]] bool install(std::span<const std::uint8_t> file, unsigned block);

// The glyph of a character of the plane from the blocks loaded, for the
// font: its bitmap, whether it is 16 pixels wide and whether the character
// takes two cells; nothing when the block is not there yet (asking for it,
// once) or has no glyph for it.
struct LoadedGlyph {
    const std::uint8_t* bitmap;
    bool wideBitmap;
    bool twoCells;
};
[[gnu::visibility("hidden")]] std::optional<LoadedGlyph> loadedGlyph(char32_t character);

}  // namespace rgui::glyph_blocks
