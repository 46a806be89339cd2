#include <rgui/display/font.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

#include <rgui/display/internal/font_data.hpp>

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

}  // namespace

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
