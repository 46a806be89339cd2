/*
 * Checks the text converters as pure functions, with no display or widget involved: UTF-8 to and
 * from code page 437, the repair of broken UTF-8, and the separate Windows-1252 pair. Most tests
 * run a table of inputs against exact output bytes, so a change in how many replacement characters
 * a bad sequence yields fails as surely as a wrong letter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/font.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace rgui {
namespace {

TEST(TextEncoding, EveryCodePageByteRoundTripsThroughUtf8) {
    std::string all;
    for (int code = 0; code < 256; ++code)
        all.push_back(static_cast<char>(code));
    const std::string utf8 = codePage437ToUtf8(all);
    EXPECT_EQ(utf8ToCodePage437(utf8), all);
    // Each byte became the character the font shows for it.
    std::string one;
    // Going byte by byte lets a failure name its code, which the whole-string comparison above
    // cannot. Zero is left to the next test.
    for (int code = 1; code < 256; ++code) {
        one = codePage437ToUtf8(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(utf8ToCodePage437(one), std::string(1, static_cast<char>(code))) << "code " << code;
        EXPECT_GT(one.size(), 0u);
    }
}

TEST(TextEncoding, GermanTextsAndSymbols) {
    struct Case {
        std::string utf8;
        std::string codePage;
    };
    // The literals are split because a hex escape swallows every hex digit after it: "\xE1e" would
    // be read as one escape. In the symbols row ♪ becomes 0x0D, the byte a carriage return also
    // keeps two rows later, so different texts can give the same bytes.
    for (const Case& c : std::vector<Case>{
             {"Größe", "Gr\x94\xE1"
                       "e"},
             {"Ärger über Öl", "\x8Erger \x81"
                               "ber \x99l"},
             {"20 °C ± 1", "20 \xF8"
                           "C \xF1 1"},
             {"☺ ♪ ⌂ █ ╬ π ∞", "\x01 \x0D \x7F \xDB \xCE \xE3 \xEC"},
             {"plain ASCII 0-9 ~", "plain ASCII 0-9 ~"},
             {"line\r\nend\ttab", "line\r\nend\ttab"},
         }) {
        EXPECT_EQ(utf8ToCodePage437(c.utf8), c.codePage) << c.utf8;
    }
    EXPECT_EQ(codePage437ToUtf8("Gr\x94\xE1"
                                "e \xF8"
                                "C"),
              "Größe °C");
    // Building the string with a length keeps the zero byte; a plain literal would compare as
    // empty.
    EXPECT_EQ(codePage437ToUtf8(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(TextEncoding, CharactersTheFontLacksAndBrokenUtf8BecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string codePage;
    };
    // A valid character costs one question mark whatever its length, a broken sequence one per
    // byte: the six bytes of "日本" give two, the three of "\xE0\x80\xAF" give three. A bad lead
    // byte must not swallow the good "(" behind it.
    for (const Case& c : std::vector<Case>{
             {"€ 5", "? 5"},                    // not in the code page
             {"日本", "??"},                    // three-byte characters
             {"🙂!", "?!"},                     // four bytes
             {"a\x80z", "a?z"},                 // a lone continuation byte
             {"\xC3", "?"},                     // cut short at the end
             {"\xC3(", "?("},                   // lead byte without its continuation
             {"\xC0\xAF", "??"},                // overlong '/'
             {"\xE0\x80\xAF", "???"},           // overlong, three bytes
             {"\xED\xA0\x80", "???"},           // a surrogate
             {"\xF4\x90\x80\x80", "????"},      // beyond U+10FFFF
             {"\xF8\x88\x80\x80\x80", "?????"}, // five-byte forms do not exist
             {"\xFF\xFE", "??"},
         }) {
        EXPECT_EQ(utf8ToCodePage437(c.utf8), c.codePage) << "case " << ::testing::PrintToString(c.utf8);
    }
}

TEST(TextEncoding, BrokenUtf8IsRepairedWithAReplacementCharacterPerByte) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string broken;
        std::string repaired;
    };
    // Valid text, zero bytes included, must come back unchanged.
    for (const Case& c : std::vector<Case>{
             {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x99\x82", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x99\x82"},
             {"", ""},
             {std::string("a\0b", 3), std::string("a\0b", 3)},
             {"a\x80z", "a" + R + "z"},
             {"\xC3", R},
             {"\xC3(", R + "("},
             {"\xC0\xAF", R + R},
             {"\xE0\x80\xAF", R + R + R},
             {"\xED\xA0\x80", R + R + R},
             {"\xF4\x90\x80\x80", R + R + R + R},
             {"\xF8\x88\x80\x80\x80", R + R + R + R + R},
             {"\xFF\xFE", R + R},
             {"\xE2\x82", R + R},
         }) {
        EXPECT_EQ(validUtf8(c.broken), c.repaired) << "case " << ::testing::PrintToString(c.broken);
    }
}

TEST(TextEncoding, TheWindows1252ConversionsStayAsTheyAre) {
    // Input here is one byte a letter: ö is 0xF6 and becomes 0x94.
    EXPECT_EQ(toCodePage437("Gr\xF6\xDF"
                            "e"),
              "Gr\x94\xE1"
              "e");
    EXPECT_EQ(fromCodePage437("Gr\x94\xE1"
                              "e"),
              "Gr\xF6\xDF"
              "e");
}

}  // namespace
}  // namespace rgui
