// Texts beyond code page 437: every character kept by the widgets, drawn
// with its glyph in one or two cells, typed into the text field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/font.hpp>
#include <rgui/display/image.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/check_box.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>
#include <rgui/gui/widgets/message_box.hpp>
#include <rgui/gui/widgets/push_button.hpp>
#include <rgui/gui/widgets/text_field.hpp>
#include <rgui/gui/widgets/toggle_button.hpp>
#include <rgui/testing/gtest.hpp>

namespace rgui {
namespace {

using testing::HeadlessTest;
using testing::Player;

std::u8string_view u8(const std::string& text) {
    return std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size());
}

// The glyph's pixels as drawn: GlyphHeight rows of `cells` * 8 bits, bit 0 of
// the row rightmost.
std::vector<unsigned> drawnBits(const Image& image, int x, int y, int cells, Colour ink) {
    std::vector<unsigned> rows;
    for (int row = 0; row < GlyphHeight; ++row) {
        unsigned bits = 0;
        for (int column = 0; column < cells * GlyphWidth; ++column)
            bits = (bits << 1) | (image.pixel(x + column, y + row) == ink ? 1u : 0u);
        rows.push_back(bits);
    }
    return rows;
}

// The glyph's own bitmap spread over its cells as drawnBits reads them.
std::vector<unsigned> glyphBits(char32_t character) {
    const Glyph glyph = glyphOf(character);
    std::vector<unsigned> rows;
    for (int row = 0; row < GlyphHeight; ++row) {
        unsigned bits = 0;
        const int bytes = glyph.bitmapWidth / GlyphWidth;
        for (int b = 0; b < bytes; ++b) bits = (bits << 8) | glyph.bitmap[row * bytes + b];
        bits <<= GlyphWidth * (glyph.cells - bytes);
        rows.push_back(bits);
    }
    return rows;
}

constexpr Colour Ink = 0xFF102030u;

TEST(WideFont, EachScriptHasItsGlyphAndCells) {
    struct Case {
        const char* what;
        char32_t character;
        int cells;
        bool ownGlyph;
    };
    const Case cases[] = {
        {"ASCII", U'A', 1, true},
        {"code page 437 letter", U'ä', 1, true},
        {"Polish", U'ł', 1, true},
        {"Danish", U'ø', 1, true},
        {"euro sign", U'€', 1, true},
        {"Cyrillic", U'ж', 1, true},
        {"Greek", U'λ', 1, true},
        {"CJK ideograph", U'中', 2, true},
        {"Hangul syllable", U'한', 2, true},
        {"Hiragana", U'あ', 2, true},
        {"fullwidth letter", U'Ａ', 2, true},
        {"unassigned", U'\u0378', 1, false},
        {"private use", U'\uE000', 1, false},
        {"beyond the plane", U'\U0001F600', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characterCells(c.character), c.cells);
        EXPECT_EQ(fontHasGlyph(c.character), c.ownGlyph);
        const Glyph glyph = glyphOf(c.character);
        EXPECT_EQ(glyph.cells, c.cells);
        if (!c.ownGlyph) {
            EXPECT_EQ(glyph.bitmap, missingGlyphBox().data());
        }
    }
}

TEST(WideFont, CodePage437CharactersKeepTheirOwnGlyphs) {
    for (int code = 1; code < 256; ++code) {
        const Glyph glyph = glyphOf(unicodeFromCp437(static_cast<std::uint8_t>(code)));
        EXPECT_EQ(glyph.bitmap, glyphRows(static_cast<std::uint8_t>(code)).data()) << "code " << code;
        EXPECT_EQ(glyph.cells, 1);
    }
}

TEST(WideFont, TextCellsCountWideCharactersTwiceAndBrokenBytesOnce) {
    struct Case {
        std::string text;
        int cells;
    };
    const Case cases[] = {
        {"", 0},
        {"Zoë", 3},
        {"Łukasz Søren Ærø 5 €", 20},
        {"日本語", 6},
        {"a中b", 4},
        {"a\xFF" "b", 3},         // a broken byte is one U+FFFD
        {"\xE4\xB8", 2},          // a cut sequence: each byte a U+FFFD
        {"\xF0\x9F\x98\x80", 1},  // beyond the plane: a box
    };
    for (const Case& c : cases) EXPECT_EQ(textCells(u8(c.text)), c.cells) << c.text;
}

// Every code-page-437 picture stays as it was: UTF-8 text of the same
// characters draws the very same pixels as the bytes.
TEST(WideFontDrawing, Utf8OfCodePage437CharactersDrawsTheBytesPicture) {
    std::string all;
    for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
    for (int offset : {0, -3, 5}) {
        SCOPED_TRACE(offset);
        Image fromBytes(512, 300), fromUtf8(512, 300);
        const std::string utf8 = codePage437ToUtf8(all);
        for (int line = 0; line < 4; ++line) {
            const std::string_view part = std::string_view(all).substr(static_cast<std::size_t>(line) * 64, 64);
            drawText(fromBytes, offset, offset + 20 * line, part, Ink);
            drawText(fromUtf8, offset, offset + 20 * line, u8(codePage437ToUtf8(part)), Ink);
        }
        EXPECT_TRUE(fromBytes == fromUtf8);
    }
}

TEST(WideFontDrawing, EachCharacterIsItsGlyphInItsCells) {
    const std::u32string characters = U"Ał€жλ中한Ａ\u0378";
    const std::string text = "Ał€жλ中한Ａ\u0378";
    Image image(512, 40);
    drawText(image, 4, 10, u8(text), Ink);
    int x = 4;
    for (char32_t c : characters) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const int cells = characterCells(c);
        EXPECT_EQ(drawnBits(image, x, 10, cells, Ink), glyphBits(c));
        x += cells * GlyphWidth;
    }
    // Nothing beyond the text.
    for (int column = x; column < 512; ++column)
        for (int row = 0; row < 40; ++row) ASSERT_NE(image.pixel(column, row), Ink) << column << "," << row;
}

TEST(WideFontDrawing, WideGlyphsAreClippedAtBothEdges) {
    // 中 half off the left edge and half off the right edge: the half on the
    // image is the glyph's half.
    Image left(32, 16), right(32, 16), whole(32, 16);
    drawText(left, -8, 0, u8"中", Ink);
    drawText(right, 24, 0, u8"中", Ink);
    drawText(whole, 8, 0, u8"中", Ink);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 8; ++column) {
            EXPECT_EQ(left.pixel(column, row), whole.pixel(16 + column, row));
            EXPECT_EQ(right.pixel(24 + column, row), whole.pixel(8 + column, row));
        }
}

TEST(WideFontDrawing, BrokenBytesDrawAsReplacementCharacters) {
    Image broken(64, 16), replaced(64, 16);
    drawText(broken, 0, 0, u8(std::string("a\xFF" "b")), Ink);
    drawText(replaced, 0, 0, u8"a\uFFFDb", Ink);
    EXPECT_TRUE(broken == replaced);
}

class UnicodeWidgets : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        applyDefaultScheme();
    }
};

// Each script, wide and half-width, a glyph-less character and broken
// UTF-8 through every widget's setter and getter.
TEST_F(UnicodeWidgets, TextsComeBackExactlyFromTheUtf8Getters) {
    struct Case {
        std::string given;
        std::string kept;
    };
    const Case cases[] = {
        {"Łukasz Zoë Søren Ærø 5 €", "Łukasz Zoë Søren Ærø 5 €"},
        {"Ελληνικά λ", "Ελληνικά λ"},
        {"Кириллица ж", "Кириллица ж"},
        {"中文 日本語 한국어", "中文 日本語 한국어"},
        {"→ ∑ ★ ♞", "→ ∑ ★ ♞"},
        {"box \u0378 kept", "box \u0378 kept"},
        {"broken \xFF here \xE4\xB8", "broken \uFFFD here \uFFFD\uFFFD"},
    };
    OwnedRoot root(guiCreateRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        Widget* field = textFieldCreate(*root, 10, 10, 30, 100, u8(c.given), 0, InputAny, 0);
        Widget* label = labelCreate(*root, 10, 60, u8(c.given));
        ASSERT_TRUE(field && label);
        EXPECT_EQ(textFieldTextUtf8(*field), c.kept);
        EXPECT_EQ(labelTextUtf8(*label), c.kept);
        textFieldSetText(*field, u8"x");
        textFieldSetText(*field, u8(c.given));
        EXPECT_EQ(textFieldTextUtf8(*field), c.kept);
        labelSetText(*label, u8(c.given));
        EXPECT_EQ(labelTextUtf8(*label), c.kept);
        // The code-page-437 getters give what the code page has, '?' for the rest.
        EXPECT_EQ(labelText(*label), utf8ToCodePage437(c.kept));
    }
}

TEST_F(UnicodeWidgets, AWideCaptionIsCentredOnItsCells) {
    // A push button of "中文" (4 cells) draws as one of "abcd" does, in
    // its place: centred on 32 pixels.
    OwnedRoot root(guiCreateRoot());
    Widget* button = buttonCreate(*root, 10, 10, 100, 30, u8"中文");
    ASSERT_TRUE(button);
    widgetShow(*button);
    const int captionX = 10 + (100 - 32) / 2;
    const int captionY = 10 + (30 - FontHeight) / 2;
    EXPECT_EQ(drawnBits(screenImage(), captionX, captionY, 2, SchemeButtonText), glyphBits(U'中'));
    EXPECT_EQ(drawnBits(screenImage(), captionX + 16, captionY, 2, SchemeButtonText), glyphBits(U'文'));
}

TEST_F(UnicodeWidgets, TheFieldTakesUnicodeKeysAndCountsCharacters) {
    OwnedRoot root(guiCreateRoot());
    Widget* field = textFieldCreate(*root, 10, 10, 10, 6, "", 0, InputAny, 0);
    ASSERT_TRUE(field);
    widgetShow(*field);
    Player player(display());
    const auto character = [](const char* utf8) { return std::string{ExtendedKeyPrefix, scan::Character} + utf8; };
    player.click(*field);
    for (const char* typed : {"ł", "ø", "€", "ж", "λ"}) player.press(character(typed));
    player.press(std::string(1, '\x81'));  // ü, a code-page-437 key
    player.press(character("中"));        // beyond maxLength: 6 characters, not bytes
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "łø€жλü");
    EXPECT_EQ(textFieldCursor(*field), 7);
    // Backspace and Left, Delete take whole characters.
    player.press(std::string(1, KeyBackspace)).press(extendedKey(scan::Left)).press(extendedKey(scan::Left));
    player.press(extendedKey(scan::Delete));
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "łø€λ");
    EXPECT_EQ(textFieldCursor(*field), 4);
}

TEST_F(UnicodeWidgets, AFieldScrollsByCellsAndShowsWideCharactersWhole) {
    OwnedRoot root(guiCreateRoot());
    // Five cells: 中文 take four, the cursor's blank behind them the fifth.
    Widget* field = textFieldCreate(*root, 10, 10, 5, 20, u8"中文", 1, InputAny, 0);
    ASSERT_TRUE(field);
    widgetShow(*field);
    EXPECT_EQ(textFieldScroll(*field), 0);
    Player player(display());
    player.click(field->x + 3 + 8 * 4 + 2, field->y + 5);  // behind the text
    player.press(std::string{ExtendedKeyPrefix, scan::Character} + "語");
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "中文語");
    EXPECT_EQ(textFieldCursor(*field), 4);
    // 文語 and the cursor's cell: 中 scrolled out.
    EXPECT_EQ(textFieldScroll(*field), 1);
    EXPECT_EQ(drawnBits(screenImage(), field->x + 3, field->y + 3, 2, SchemeText), glyphBits(U'文'));
    // A press on the second cell of 語 puts the cursor on it.
    player.click(field->x + 3 + 8 * 3 + 2, field->y + 5);
    player.run(*root);
    EXPECT_EQ(textFieldCursor(*field), 3);
}

// A character key is never taken for the extended key of the same low byte
// (ŋ is U+014B, and 0x4B is Left's scan code), and broken bytes in one give
// U+FFFD, not a lost key.
TEST_F(UnicodeWidgets, CharacterKeysAreNeitherExtendedKeysNorLost) {
    int code = 0, extended = 0;
    ASSERT_TRUE(guiDecodeKey(std::string{ExtendedKeyPrefix, scan::Character} + "ŋ", code, extended));
    EXPECT_EQ(extended, UnicodeKey);
    EXPECT_EQ(code, 0x14B);
    EXPECT_FALSE(isExtendedKey(code, extended, scan::Left));
    OwnedRoot root(guiCreateRoot());
    Widget* field = textFieldCreate(*root, 10, 10, 10, 6, "ab", 1, InputAny, 0);
    ASSERT_TRUE(field);
    widgetShow(*field);
    Player player(display());
    player.click(field->x + 3 + 8 * 2 + 2, field->y + 5);
    player.press(std::string{ExtendedKeyPrefix, scan::Character} + "ŋ");
    player.press(std::string{ExtendedKeyPrefix, scan::Character, '\xC3'});
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "abŋ\uFFFD");
    EXPECT_EQ(textFieldCursor(*field), 5);
}

TEST_F(UnicodeWidgets, DigitFieldsRefuseOtherCharacters) {
    OwnedRoot root(guiCreateRoot());
    Widget* field = textFieldCreate(*root, 10, 10, 10, 6, "", 0, InputDigits, 0);
    ASSERT_TRUE(field);
    widgetShow(*field);
    Player player(display());
    player.click(*field);
    player.press(std::string{ExtendedKeyPrefix, scan::Character} + "٣");  // an Arabic-Indic digit
    player.press("4");
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "4");
}

TEST_F(UnicodeWidgets, ACombiningMarkTypedAfterALetterComposesWithIt) {
    OwnedRoot root(guiCreateRoot());
    Widget* field = textFieldCreate(*root, 10, 10, 10, 6, "", 0, InputAny, 0);
    ASSERT_TRUE(field);
    widgetShow(*field);
    Player player(display());
    player.click(*field);
    player.press("e").press(std::string{ExtendedKeyPrefix, scan::Character} + "\u0301");  // e + combining acute
    player.press("l").press(std::string{ExtendedKeyPrefix, scan::Character} + "\u0307");   // l + dot above: no ŀ form
    player.run(*root);
    EXPECT_EQ(textFieldTextUtf8(*field), "él\u0307");
}

TEST_F(UnicodeWidgets, CaptionsOfEveryKindDrawTheirCharacters) {
    OwnedRoot root(guiCreateRoot());
    Widget* box = checkBoxCreate(*root, 10, 100, 1, u8"Ærø €");
    Widget* toggle = toggleButtonCreate(*root, 10, 140, 120, 30, 0, u8"Łódź", u8"中");
    ASSERT_TRUE(box && toggle);
    EXPECT_EQ(box->width, 20 + 8 * 5);
    widgetShow(*box);
    widgetShow(*toggle);
    const MenuRecord title = menuSet(*root, 1, 0, MenuEnabled, u8"Файл");
    menuSet(*root, 1, 1, MenuEnabled, u8"Ελληνικά");
    menuBarShow(*root);
    ASSERT_TRUE(title.menu);
    EXPECT_EQ(testing::textAtUtf8(title.menu->x + 4, 2, 4, SchemeMenuText), "Файл");
    EXPECT_EQ(testing::textAtUtf8(box->x + 20, box->y, 5, SchemeText), "Ærø €");
}

}  // namespace
}  // namespace rgui
