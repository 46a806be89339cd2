/*
 * Checks the 8 by 16 bitmap font and its mapping between code page 437 and Unicode. The glyph
 * tests read rows through glyphRows() and compare them with exact patterns, with ink counts or
 * with other glyphs, so that blocks and box lines join across cells and characters stay distinct.
 * The code page tests run unicodeFromCp437() and cp437FromUnicode() against each other and against
 * fixed pairs. No screen is opened: the tests work on the font data alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <rgui/display/font.hpp>

namespace rgui {
namespace {

// The highest bit of a row byte is the leftmost pixel, as the left half block's 0xF0 shows.
constexpr std::uint8_t LeftColumn = 0x80;
constexpr std::uint8_t RightColumn = 0x01;

// Turns one pixel column into a bit mask, with bit n set when row n has ink there. A line in row 7
// alone gives 0x0080; the 16 rows just fit the 16 bits. This lets a side edge be compared in one
// step, as a single row byte allows for top and bottom.
std::uint16_t rowsWith(std::uint8_t code, std::uint8_t columnBit) {
    std::uint16_t rows = 0;
    const GlyphRows& glyph = glyphRows(code);
    for (int row = 0; row < GlyphHeight; ++row) {
        if (glyph[row] & columnBit) rows |= static_cast<std::uint16_t>(1u << row);
    }
    return rows;
}

int inkedPixels(std::uint8_t code) {
    int count = 0;
    for (std::uint8_t row : glyphRows(code))
        count += std::popcount(row);
    return count;
}

TEST(FontGlyphs, BlockElementsFillExactlyTheirPartOfTheCell) {
    struct Case {
        std::uint8_t code;
        std::uint8_t upperRows;  // rows 0-7
        std::uint8_t lowerRows;  // rows 8-15
    };
    const Case cases[] = {
        {219, 0xFF, 0xFF},  // full block
        {220, 0x00, 0xFF},  // lower half
        {223, 0xFF, 0x00},  // upper half
        {221, 0xF0, 0xF0},  // left half
        {222, 0x0F, 0x0F},  // right half
    };
    for (const Case& c : cases) {
        for (int row = 0; row < GlyphHeight; ++row) {
            // Rows 0 to 7 are held against the first pattern and 8 to 15 against the second. The
            // code is printed as an int because a uint8_t would appear as a character.
            EXPECT_EQ(glyphRows(c.code)[row], row < GlyphHeight / 2 ? c.upperRows : c.lowerRows)
                << "code " << int(c.code) << " row " << row;
        }
    }
}

TEST(FontGlyphs, ShadesAreEvenPatternsThatTileWithoutSeams) {
    // A cell has 128 pixels, so the three shades are inked to a quarter, a half and three
    // quarters.
    const std::pair<std::uint8_t, int> shadeAndInk[] = {{176, 32}, {177, 64}, {178, 96}};
    for (auto [code, ink] : shadeAndInk) {
        EXPECT_EQ(inkedPixels(code), ink) << "code " << int(code);
        const GlyphRows& glyph = glyphRows(code);
        for (int row = 0; row < GlyphHeight; ++row) {
            // A period that divides the cell both ways continues into the next cell.
            EXPECT_EQ(glyph[row], glyph[(row + 2) % GlyphHeight]) << "code " << int(code) << " row " << row;
            // Equal left and right halves mean the pattern repeats every 4 columns.
            EXPECT_EQ(glyph[row] >> 4, glyph[row] & 0x0F) << "code " << int(code) << " row " << row;
        }
    }
}

// Box lines reach the cell edge exactly where the straight pieces │ ─ ║ ═ do,
// so that neighbouring cells join up.
TEST(FontGlyphs, BoxLinesMeetTheirNeighboursAtTheCellEdges) {
    // Indexed by the arm values below: 0 expects no ink at the edge, 1 the single line and 2 the
    // double one. The expected pixels come from the straight pieces themselves, so a redrawn font
    // passes as long as its parts still fit together.
    const std::uint8_t verticalLineAtEdge[] = {0, glyphRows(179)[0], glyphRows(186)[0]};
    const std::uint16_t horizontalLineAtEdge[] = {0, rowsWith(196, LeftColumn), rowsWith(205, LeftColumn)};
    // Guards the references: a single line must be one pixel wide at the edge and a double one
    // two. With blank straight pieces, the comparisons below would accept boxes without lines.
    ASSERT_EQ(std::popcount(verticalLineAtEdge[1]), 1);
    ASSERT_EQ(std::popcount(verticalLineAtEdge[2]), 2);
    ASSERT_EQ(std::popcount(horizontalLineAtEdge[1]), 1);
    ASSERT_EQ(std::popcount(horizontalLineAtEdge[2]), 2);

    // Arms: 0 none, 1 single line, 2 double line.
    struct Box {
        std::uint8_t code;
        int up, down, left, right;
    };
    // For example, 181 (╡) is {1, 1, 2, 0}: its top and bottom rows must equal those of │ at the
    // edge, its left column must match ═, and its right column must be empty.
    const Box boxes[] = {
        {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0},  // │ ┤ ╡ ╢
        {183, 0, 2, 1, 0}, {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0},  // ╖ ╕ ╣ ║
        {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0}, {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0},  // ╗ ╝ ╜ ╛
        {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1}, {194, 0, 1, 1, 1},  // ┐ └ ┴ ┬
        {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},  // ├ ─ ┼ ╞
        {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2},  // ╟ ╚ ╔ ╩
        {203, 0, 2, 2, 2}, {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2},  // ╦ ╠ ═ ╬
        {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1}, {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1},  // ╧ ╨ ╤ ╥
        {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2}, {214, 0, 2, 0, 1},  // ╙ ╘ ╒ ╓
        {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},  // ╫ ╪ ┘ ┌
    };
    for (const Box& box : boxes) {
        const GlyphRows& glyph = glyphRows(box.code);
        EXPECT_EQ(glyph[0], verticalLineAtEdge[box.up]) << "top of code " << int(box.code);
        EXPECT_EQ(glyph[GlyphHeight - 1], verticalLineAtEdge[box.down]) << "bottom of code " << int(box.code);
        EXPECT_EQ(rowsWith(box.code, LeftColumn), horizontalLineAtEdge[box.left]) << "left of code " << int(box.code);
        // The right edge is held against the left-edge reference, because a line leaving one cell
        // on the right enters the next on the left and must keep its rows.
        EXPECT_EQ(rowsWith(box.code, RightColumn), horizontalLineAtEdge[box.right])
            << "right of code " << int(box.code);
    }
}

// A console font often shows look-alikes with one glyph (╬ as ┼, ▲ as ↑);
// the code page needs every character told apart. Only the blanks agree.
TEST(FontGlyphs, EveryCodeBesidesTheBlanksHasAGlyphOfItsOwn) {
    const std::vector<int> blanks = {0, 32, 255};
    for (int code : blanks)
        EXPECT_EQ(inkedPixels(static_cast<std::uint8_t>(code)), 0) << "code " << code;
    // Starting b at a + 1 visits each pair once. The counters are int because a uint8_t could
    // never reach 256 and the loops would not end.
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            const bool bothBlank =
                std::count(blanks.begin(), blanks.end(), a) && std::count(blanks.begin(), blanks.end(), b);
            // Only pairs made of two blanks are exempt; a blank against any other code must still
            // differ.
            if (!bothBlank) {
                EXPECT_NE(glyphRows(static_cast<std::uint8_t>(a)), glyphRows(static_cast<std::uint8_t>(b)))
                    << "codes " << a << " and " << b;
            }
        }
    }
}

TEST(FontGlyphs, UmlautsAreTheirLetterWithTwoDotsOnTop) {
    const std::pair<std::uint8_t, char> umlautAndLetter[] = {{132, 'a'}, {148, 'o'}, {129, 'u'},
                                                             {142, 'A'}, {153, 'O'}, {154, 'U'}};
    for (auto [umlaut, letter] : umlautAndLetter) {
        const GlyphRows& marked = glyphRows(umlaut);
        const GlyphRows& plain = glyphRows(static_cast<std::uint8_t>(letter));
        int top = 0;
        // The bound is tested before the row is read. In a blank glyph top ends at 16, which the
        // assertion below catches before marked[top] is used.
        while (top < GlyphHeight && marked[top] == 0)
            ++top;
        int markedBottom = GlyphHeight - 1;
        // Stops at row 0 at the latest, so the index stays valid even in a glyph without ink.
        while (markedBottom > 0 && marked[markedBottom] == 0)
            --markedBottom;
        int plainBottom = GlyphHeight - 1;
        while (plainBottom > 0 && plain[plainBottom] == 0)
            --plainBottom;

        ASSERT_LT(top, GlyphHeight) << "code " << int(umlaut) << " is blank";
        // Two separate dots: two runs of set bits in the top row.
        const std::uint8_t dots = marked[top];
        // Keeps only the leftmost bit of each run, the one with no set bit to its left, and counts
        // those. For 0x66, shifting gives 0x33, and 0x66 & ~0x33 is 0x44: two bits, hence two
        // dots.
        const int runs = std::popcount(static_cast<std::uint8_t>(dots & ~(dots >> 1)));
        EXPECT_EQ(runs, 2) << "code " << int(umlaut);
        EXPECT_EQ(plain[top], 0) << "letter " << letter << " has ink where the dots go";
        EXPECT_EQ(markedBottom, plainBottom) << "code " << int(umlaut) << " leaves the baseline";
        // The last inked row must be identical, not merely at the same height.
        EXPECT_EQ(marked[markedBottom], plain[plainBottom]) << "code " << int(umlaut);
    }
}

TEST(FontCodePage, EveryCodeRoundTripsThroughUnicode) {
    // Starts at 1 because 0 does not round-trip: it maps to U+0000, for which cp437FromUnicode()
    // gives no code. It is therefore checked in one direction only, after the loop.
    for (int code = 1; code < 256; ++code) {
        const char32_t character = unicodeFromCp437(static_cast<std::uint8_t>(code));
        EXPECT_EQ(cp437FromUnicode(character), std::optional<std::uint8_t>(code))
            << "code " << code << " shows U+" << std::hex << std::uint32_t(character);
    }
    EXPECT_EQ(unicodeFromCp437(0), U'\0');
}

TEST(FontCodePage, FindsTheCodeOfACharacterOrNothing) {
    struct Case {
        char32_t character;
        std::optional<std::uint8_t> code;
    };
    // The two blanks with a character of their own stay apart: a plain space is 32 and U+00A0 is
    // 255. The last two values lie beyond U+10FFFF, the end of Unicode, and must give nothing as
    // well.
    const Case cases[] = {
        {U'ä', 132},
        {U'ö', 148},
        {U'ü', 129},
        {U'Ä', 142},
        {U'Ö', 153},
        {U'Ü', 154},
        {U'ß', 225},
        {U' ', 32},
        {U'A', 65},
        {U'~', 126},
        {U'☺', 1},
        {U'▼', 31},
        {U'⌂', 127},
        {U'┼', 197},
        {U'█', 219},
        {U'\u00A0', 255},
        // Not in the code page: the blank is typed as a space, control
        // characters are not the graphic symbols that share their codes.
        {U'€', std::nullopt},
        {U'\0', std::nullopt},
        {U'\n', std::nullopt},
        {U'\x7F', std::nullopt},
        {U'\U0001F600', std::nullopt},
        {char32_t{0x110000}, std::nullopt},
        {char32_t{0xFFFFFFFF}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437FromUnicode(c.character), c.code) << "U+" << std::hex << std::uint32_t(c.character);
    }
}

}  // namespace
}  // namespace rgui
