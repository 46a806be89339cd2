#pragma once

// The toolkit's texts are code-page-437 bytes, the 256 characters of the
// built-in font. These convert them from and to UTF-8, so a program can keep
// its texts in UTF-8 source files:
//
//     rgui::drawText(8, 8, rgui::utf8ToCodePage437("Größe: 20 °C"));

#include <string>
#include <string_view>

namespace rgui {

// UTF-8 to code-page-437 bytes. Every character the font shows becomes its
// code (the PC graphic symbols ☺ … ⌂ too); the control characters U+0000 …
// U+001F and U+007F stay the bytes they are, so "\r" or "\t" pass through.
// Any other character, and every byte that is not part of well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included), becomes
// '?'.
std::string utf8ToCodePage437(std::string_view utf8);

// Code-page-437 bytes to UTF-8: every byte becomes the character the font
// shows for it, codes 1 … 31 and 127 the PC graphic symbols (code 13 is ♪,
// not a line end); code 0 becomes U+0000. utf8ToCodePage437 gives the bytes
// back.
std::string codePage437ToUtf8(std::string_view text);

// The text with every byte that is not part of well-formed UTF-8 (as
// above) replaced by U+FFFD, the replacement character; well-formed text
// comes back as it is. What readers get passes through this, since their
// platforms refuse a text that is not UTF-8.
std::string validUtf8(std::string_view utf8);

// The seven German letters ä ö ü Ä Ö Ü ß from Windows-1252 to code page 437
// and back; every other byte stays as it is.
std::string toCodePage437(std::string_view text);
std::string fromCodePage437(std::string_view text);

// The same for texts written as u8"..." literals or kept in std::u8string:
// every toolkit function that takes a text takes one of these as well and
// converts it with this.
inline std::string_view asChars(std::u8string_view utf8) {
    return std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}
inline std::string utf8ToCodePage437(std::u8string_view utf8) { return utf8ToCodePage437(asChars(utf8)); }
// UTF-8 kept in a std::string (as the ...Utf8 getters give it) for the
// functions' UTF-8 forms: rgui::announce(rgui::asUtf8(message)).
inline std::u8string_view asUtf8(std::string_view utf8) {
    return std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size());
}

}  // namespace rgui
