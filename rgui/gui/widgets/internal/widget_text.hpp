#pragma once

// How the widgets keep their texts: as UTF-8 in their std::string fields, so
// that every character is kept. A text given as code-page-437 bytes is
// converted on the way in, a UTF-8 text has its broken bytes replaced by
// U+FFFD; the code-page-437 getters convert back ('?' for what the code page
// lacks). Not installed.

#include <string>
#include <string_view>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>
#include <rgui/display/text_encoding.hpp>

namespace rgui::widget_text {

// The control bytes (1 ... 31, 127) stay the control characters they are,
// so that a message's "\n" still breaks its line; drawn, they show the code
// page's symbols all the same (font.hpp), and toBytes gives them back.
inline std::string fromBytes(std::string_view codePage437) {
    std::string text;
    text.reserve(codePage437.size());
    for (const char byte : codePage437) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code >= 1 && code < 0x20) || code == 0x7F)
            text += byte;
        else
            utf8::append(text, unicodeFromCp437(code));
    }
    return text;
}
inline std::string fromUtf8(std::u8string_view text) { return validUtf8(utf8::asChars(text)); }
// A stored text as drawText's UTF-8 form takes it.
inline std::u8string_view drawable(std::string_view stored) { return utf8::asUtf8(stored); }
// The cells a stored text takes on the screen.
inline int cells(std::string_view stored) { return textCells(drawable(stored)); }
inline std::string toBytes(std::string_view stored) { return utf8ToCodePage437(stored); }

// The longest start of a stored text that fits in `cells` cells.
inline std::string_view cutToCells(std::string_view stored, long long cells) {
    std::size_t at = 0;
    for (long long used = 0; at < stored.size();) {
        std::size_t after = at;
        used += characterCells(utf8::next(stored, after));
        if (used > cells) break;
        at = after;
    }
    return stored.substr(0, at);
}

// The characters of a stored text, one code point each, and back.
inline std::u32string characters(std::string_view stored) {
    std::u32string decoded;
    decoded.reserve(stored.size());
    for (std::size_t at = 0; at < stored.size();) decoded += utf8::next(stored, at);
    return decoded;
}
inline std::string encoded(std::u32string_view characters) {
    std::string text;
    text.reserve(characters.size());
    for (char32_t character : characters) utf8::append(text, character);
    return text;
}

}  // namespace rgui::widget_text
