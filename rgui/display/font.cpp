#include <rgui/display/font.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

#include <climits>

#include <rgui/display/internal/font_data.hpp>
#include <rgui/display/internal/glyph_blocks.hpp>
#include <rgui/display/internal/unifont_data.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui {

namespace {

struct CodeOfCharacter {
    char32_t character;
    std::uint8_t code;
};

// Code 0 is left out: U+0000 has no code.
using ReverseTable = std::array<CodeOfCharacter, 255>;

ReverseTable makeReverseTable() {
    ReverseTable table{};
    for (std::size_t code = 1; code < 256; ++code) {
        table[code - 1] = {font_data::kUnicode[code], static_cast<std::uint8_t>(code)};
    }
    std::sort(table.begin(), table.end(),
              [](const CodeOfCharacter& a, const CodeOfCharacter& b) { return a.character < b.character; });
    return table;
}

// The code-page-437 code of each character below U+2700 (every character
// of the code page lies there), 0 where the code page lacks it: the glyph
// lookup's fast path, which keeps the 256 glyphs for their characters.
constexpr char32_t Cp437Span = 0x2700;
using Cp437Lookup = std::array<std::uint8_t, Cp437Span>;

Cp437Lookup makeCp437Lookup() {
    Cp437Lookup lookup{};
    for (std::size_t code = 1; code < 256; ++code)
        if (font_data::kUnicode[code] < Cp437Span) lookup[font_data::kUnicode[code]] = static_cast<std::uint8_t>(code);
    // The control characters draw as the bytes they are.
    for (std::uint8_t code = 1; code < 0x20; ++code) lookup[code] = code;
    lookup[0x7F] = 0x7F;
    return lookup;
}

const Cp437Lookup& cp437Lookup() {
    static const Cp437Lookup lookup = makeCp437Lookup();
    return lookup;
}

// A hollow rectangle, plainly not a letter.
constexpr GlyphRows MissingGlyphBox = {0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                       0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00};

std::uint32_t unifontEntry([[maybe_unused]] char32_t character) {
#ifdef RGUI_GLYPHS_ON_DEMAND
    // Where glyphs arrive while the program runs, none of Unifont's is built in.
    return 0;
#else
    if (character > 0xFFFF) return 0;
    const std::uint16_t page = unifont_data::kPageOf[character >> 8];
    return page == unifont_data::NoPage ? 0 : unifont_data::kPages[page][character & 0xFF];
#endif
}

// A character whose glyph is not built in. Where glyphs arrive while the
// program runs (RGUI_GLYPHS_ON_DEMAND, the page), its block's, once there;
// until then the box, in the cells the character takes all the same, so a
// text is laid out alike before and after.
// Out of line: the callers of glyphOf() stay as small as they were.
[[gnu::noinline]] Glyph glyphBeyondBuiltIn([[maybe_unused]] char32_t character) {
#ifdef RGUI_GLYPHS_ON_DEMAND
    if (const auto loaded = glyph_blocks::loadedGlyph(character))
        return {loaded->bitmap, loaded->wideBitmap ? 2 * GlyphWidth : GlyphWidth, loaded->twoCells ? 2 : 1};
    // Its block not there yet (or without a glyph for it: then it takes one cell).
    return {MissingGlyphBox.data(), GlyphWidth, glyph_blocks::takesTwoCells(character) ? 2 : 1};
#else
    return {MissingGlyphBox.data(), GlyphWidth, 1};
#endif
}

}  // namespace

Glyph glyphOf(char32_t character) {
    if (character < 0x80) return {font_data::kGlyphs[character].data(), GlyphWidth, 1};
    if (character < Cp437Span)
        if (const std::uint8_t code = cp437Lookup()[character]; code != 0)
            return {font_data::kGlyphs[code].data(), GlyphWidth, 1};
    const std::uint32_t entry = unifontEntry(character);
    if (entry == 0) return glyphBeyondBuiltIn(character);
    return {reinterpret_cast<const std::uint8_t*>(unifont_data::kBitmaps) + (entry & unifont_data::EntryOffsetMask),
            (entry & unifont_data::EntryWideBitmap) != 0 ? 2 * GlyphWidth : GlyphWidth,
            (entry & unifont_data::EntryTwoCells) != 0 ? 2 : 1};
}

bool fontHasGlyph(char32_t character) {
    if (character < 0x80) return true;
    if (character < Cp437Span && cp437Lookup()[character] != 0) return true;
    if (unifontEntry(character) != 0) return true;
#ifdef RGUI_GLYPHS_ON_DEMAND
    return glyph_blocks::loadedGlyph(character).has_value();
#else
    return false;
#endif
}

const GlyphRows& missingGlyphBox() { return MissingGlyphBox; }

int characterCells(char32_t character) { return glyphOf(character).cells; }

int textCells(std::string_view text) { return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)); }

int textCells(std::u8string_view utf8Text) {
    const std::string_view text = utf8::asChars(utf8Text);
    long long cells = 0;
    for (std::size_t at = 0; at < text.size() && cells < INT_MAX;) cells += characterCells(utf8::next(text, at));
    return static_cast<int>(std::min<long long>(cells, INT_MAX));
}

const GlyphRows& glyphRows(std::uint8_t code) { return font_data::kGlyphs[code]; }

char32_t unicodeFromCp437(std::uint8_t code) { return font_data::kUnicode[code]; }

std::optional<std::uint8_t> cp437FromUnicode(char32_t character) {
    // Built once, on first use; thread-safe as a function-local static.
    static const ReverseTable table = makeReverseTable();
    const auto found =
        std::lower_bound(table.begin(), table.end(), character,
                         [](const CodeOfCharacter& entry, char32_t wanted) { return entry.character < wanted; });
    if (found == table.end() || found->character != character) {
        return std::nullopt;
    }
    return found->code;
}

}  // namespace rgui
