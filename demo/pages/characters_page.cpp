// The gallery's fourth page: the font's 256 code page 437 characters in a
// table, and the German letters before and after their conversion from
// Windows-1252. Only drawn text, no widgets.

#include "demo/pages/pages.hpp"

#include <string>
#include <string_view>

#include <rgui/display/text_encoding.hpp>

namespace gallery {

// The page has no widgets, so it needs neither the gallery nor the root.
void buildCharactersPage(Gallery&, rgui::GuiRoot&) {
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
}

}  // namespace gallery
