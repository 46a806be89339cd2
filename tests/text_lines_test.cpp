// Wrapping a multi-line text into rows of cells, and finding places in
// them: a table of texts and widths against the rows they give, and edits
// whose partial re-wrapping must give what wrapping the whole text gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <rgui/display/internal/utf8.hpp>
#include <rgui/gui/widgets/internal/text_lines.hpp>

namespace rgui::text_lines {
namespace {

std::string_view chars(std::u8string_view text) { return utf8::asChars(text); }

// The rows as the texts they hold.
std::vector<std::string> rowTexts(std::u8string_view text, int width) {
    const RowStarts rows = wrap(chars(text), width);
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t end = row + 1 < rows.size() ? rows[row + 1].byte : text.size();
        texts.emplace_back(chars(text.substr(rows[row].byte, end - rows[row].byte)));
    }
    return texts;
}

std::vector<std::string> strings(const std::vector<std::u8string>& texts) {
    std::vector<std::string> converted;
    for (const std::u8string& text : texts) converted.emplace_back(chars(text));
    return converted;
}

TEST(TextLines, WrapsAtSpacesBreaksLongWordsAndKeepsWideCharactersWhole) {
    const struct {
        const char* what;
        std::u8string_view text;
        int width;
        std::vector<std::u8string> rows;
    } cases[] = {
        {"empty text: one empty row", u8"", 10, {u8""}},
        {"fits", u8"Hallo Welt", 10, {u8"Hallo Welt"}},
        {"wraps at the space, which hangs", u8"Hallo Welt", 8, {u8"Hallo ", u8"Welt"}},
        {"spaces at the edge all hang", u8"abcd    efgh", 5, {u8"abcd    ", u8"efgh"}},
        {"a space exactly at the edge", u8"abcde fg", 5, {u8"abcde ", u8"fg"}},
        {"leading spaces stay with the first row", u8"  ab cd", 4, {u8"  ab ", u8"cd"}},
        {"a word longer than the row breaks at the edge", u8"Donaudampfschiff", 6,
         {u8"Donaud", u8"ampfsc", u8"hiff"}},
        {"a long word after others starts its own row", u8"ab Donaudampf", 6, {u8"ab ", u8"Donaud", u8"ampf"}},
        {"line feeds end rows; empty paragraphs have rows", u8"ab\n\ncd", 10, {u8"ab\n", u8"\n", u8"cd"}},
        {"a final line feed gives an empty last row", u8"ab\n", 10, {u8"ab\n", u8""}},
        {"only line feeds", u8"\n\n", 3, {u8"\n", u8"\n", u8""}},
        {"a wide character never splits", u8"abc漢字", 4, {u8"abc", u8"漢字"}},
        {"wide characters fill rows two cells each", u8"漢字漢字漢", 4, {u8"漢字", u8"漢字", u8"漢"}},
        {"a wide character wider than the row stands alone", u8"漢字", 1, {u8"漢", u8"字"}},
        {"width below 1 counts as 1", u8"ab", 0, {u8"a", u8"b"}},
        {"characters beyond ASCII take one cell", u8"äöü ßé", 3, {u8"äöü ", u8"ßé"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowTexts(c.text, c.width), strings(c.rows));
    }
}

TEST(TextLines, RewrappingAfterAnEditGivesWhatWrappingTheWholeTextGives) {
    const struct {
        std::u8string_view before;
        std::size_t at;
        std::size_t removed;  // characters
        std::u8string_view inserted;
    } edits[] = {
        {u8"eins zwei drei\nvier fünf\nsechs", 3, 0, u8"X"},
        {u8"eins zwei drei\nvier fünf\nsechs", 4, 1, u8""},
        {u8"eins zwei drei\nvier fünf\nsechs", 14, 1, u8""},              // joins two paragraphs
        {u8"eins zwei drei\nvier fünf\nsechs", 19, 0, u8"\n"},            // splits one
        {u8"eins zwei drei\nvier fünf\nsechs", 0, 0, u8"neu\nund mehr "},  // several paragraphs at the start
        {u8"eins zwei drei\nvier fünf\nsechs", 30, 0, u8" sieben acht"},   // at the end
        {u8"eins zwei drei\nvier fünf\nsechs", 2, 25, u8"漢字"},           // across paragraphs
        {u8"ab\n\ncd\n", 3, 0, u8"x"},                                     // into an empty paragraph
        {u8"ab\n\ncd\n", 7, 0, u8"ef"},                                    // behind the final line feed
        {u8"", 0, 0, u8"Hallo Welt, wie geht es?"},
        {u8"Hallo Welt, wie geht es?", 0, 24, u8""},
    };
    for (const auto& e : edits) {
        for (int width : {1, 4, 7, 40}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", at " << e.at);
            std::u32string characters;
            for (std::size_t at = 0; at < e.before.size();) characters += utf8::next(chars(e.before), at);
            std::u32string insertedCharacters;
            for (std::size_t at = 0; at < e.inserted.size();) insertedCharacters += utf8::next(chars(e.inserted), at);
            std::u32string after = characters;
            after.replace(e.at, e.removed, insertedCharacters);
            std::string afterText, removedText;
            for (char32_t c : after) utf8::append(afterText, c);
            for (char32_t c : characters.substr(e.at, e.removed)) utf8::append(removedText, c);

            RowStarts rows = wrap(chars(e.before), width);
            rewrap(rows, afterText, width,
                   {e.at, e.removed, removedText.size(), insertedCharacters.size(), e.inserted.size()});
            EXPECT_EQ(rows, wrap(afterText, width));
        }
    }
}

TEST(TextLines, PlacesFindTheirRowAndCellAndCellsTheirPlace) {
    // Rows "ab 漢c " (ends at the hanging space), "de\n", "" at width 6.
    const std::u8string_view text = u8"ab 漢c de\n";
    const RowStarts rows = wrap(chars(text), 6);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rowOf(rows, 0), 0U);
    EXPECT_EQ(rowOf(rows, 5), 0U);   // before the hanging space
    EXPECT_EQ(rowOf(rows, 6), 1U);   // the wrapped row's end shows at the next row's start
    EXPECT_EQ(rowOf(rows, 8), 1U);   // before the line feed
    EXPECT_EQ(rowOf(rows, 9), 2U);   // behind the final line feed
    EXPECT_EQ(rowEnd(rows, chars(text), 0).position, 5U);
    EXPECT_EQ(rowEnd(rows, chars(text), 1).position, 8U);
    EXPECT_EQ(rowEnd(rows, chars(text), 2).position, 9U);
    EXPECT_EQ(cellOf(rows, chars(text), 4), 5);  // behind the wide character
    EXPECT_EQ(cellOf(rows, chars(text), 7), 1);
    EXPECT_EQ(placeAt(rows, chars(text), 0, 3), 3U);
    EXPECT_EQ(placeAt(rows, chars(text), 0, 4), 3U);   // inside the wide character: before it
    EXPECT_EQ(placeAt(rows, chars(text), 0, 5), 4U);
    EXPECT_EQ(placeAt(rows, chars(text), 0, 99), 5U);  // never past the row's end
    EXPECT_EQ(placeAt(rows, chars(text), 1, 99), 8U);
    EXPECT_EQ(placeAt(rows, chars(text), 2, 99), 9U);
}

}  // namespace
}  // namespace rgui::text_lines
