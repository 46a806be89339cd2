// The gallery's fourth page: the font's 256 code page 437 characters in a
// table, the German letters before and after their conversion from
// Windows-1252, a line of each script the font draws beyond the code page
// (Latin, Greek, Cyrillic, CJK and Hangul in two cells, symbols) and a field
// that takes every character typed into it.

#include "demo/pages/pages.hpp"

#include <string>
#include <string_view>

#include <rgui/display/display.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/label.hpp>
#include <rgui/gui/widgets/text_field.hpp>

namespace gallery {

namespace {

// Beyond the code page: each script's line in UTF-8, on the page's
// background.
constexpr int ScriptsTop = 268;
constexpr int ScriptLines = 3;
constexpr int ScriptLineHeight = 20;

void drawScripts() {
    rgui::fillBox(0, ScriptsTop, rgui::ScreenWidth - 1, ScriptsTop + ScriptLines * ScriptLineHeight - 5,
                  rgui::backgroundColour());
    rgui::drawText(8, ScriptsTop, u8"Latin: Łódź Zoë Søren Ærø 5 €   Greek: λόγος Ωμέγα");
    rgui::drawText(8, ScriptsTop + ScriptLineHeight, u8"Cyrillic: жизнь Москва   CJK: 東京 北京 서울 かな");
    rgui::drawText(8, ScriptsTop + 2 * ScriptLineHeight, u8"Symbols: → ⇒ ∑ ∞ ≠ ★ ✓ ♞ ⌘ ☂ ① ½");
}

}  // namespace

void buildCharactersPage(Gallery& gallery, rgui::GuiRoot& root) {
    rgui::drawText(8, 24, "Code page 437, the font's 256 characters:");
    for (int code = 0; code < 256; ++code) {
        const int row = code / 32, column = code % 32;
        if (column == 0) {
            const char hex[] = "0123456789ABCDEF";
            rgui::drawText(8, 48 + 20 * row, std::string{hex[row * 2], '0'});
        }
        const char character = static_cast<char>(code);
        rgui::drawText(40 + 14 * column, 48 + 20 * row, std::string_view(&character, 1));
    }
    // The seven German letters as Windows-1252 bytes, drawn unconverted and
    // converted.
    const std::string windows1252 = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF";
    rgui::drawText(8, 224, "Windows-1252 bytes as they are: " + windows1252);
    rgui::drawText(8, 244, "after toCodePage437():          " + rgui::toCodePage437(windows1252));

    drawScripts();
    // Drawn again whenever the root is: the page in a browser shows the
    // scripts' glyphs once they have arrived.
    root.drawUnderWidgets = drawScripts;
    CharactersPage& page = gallery.characters;
    page.fieldLabel = rgui::labelCreate(root, 8, 338, u8"Eingabe:");
    page.textField = rgui::textFieldCreate(root, {.x = 88, .y = 333, .visibleChars = 50, .maxLength = 200},
                                           rgui::asUtf8(gallery.values.scriptsText));
    show(page.fieldLabel);
    show(page.textField);
    if (page.fieldLabel) rgui::labelSetFor(*page.fieldLabel, page.textField);
}

}  // namespace gallery
