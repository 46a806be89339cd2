#pragma once

// Reading and writing UTF-8, shared by the display's text functions, the
// font and the widgets. Not installed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rgui::utf8 {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point of the well-formed UTF-8 sequence at `text[at]` and its
// length, or nothing when the bytes there are not one (overlong forms,
// surrogates and values beyond U+10FFFF are not).
inline std::optional<char32_t> decodeOne(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    char32_t character;
    char32_t smallest;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return std::nullopt;
        character = (character << 6) | (byte(i) & 0x3Fu);
    }
    if (character < smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    return character;
}

// The character at `text[at]`, moving `at` behind it: a byte that does not
// begin a well-formed sequence is U+FFFD and moves `at` by one, so that the
// next character after a break is read whole.
inline char32_t next(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 1;
    const std::optional<char32_t> character = decodeOne(text, at, length);
    if (!character) {
        ++at;
        return ReplacementCharacter;
    }
    at += length;
    return *character;
}

inline void append(std::string& out, char32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

inline std::string_view asChars(std::u8string_view text) {
    return std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
}
inline std::u8string_view asUtf8(std::string_view text) {
    return std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size());
}

}  // namespace rgui::utf8
