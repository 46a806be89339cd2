#include <rgui/display/text_encoding.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <rgui/display/font.hpp>

namespace rgui {

namespace {

// The code point of the well-formed UTF-8 sequence at `text[at]` and its
// length, or nothing when the bytes there are not one.
std::optional<char32_t> decodeOne(std::string_view text, std::size_t at, std::size_t& length) {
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

void appendUtf8(std::string& out, char32_t character) {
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


constexpr std::array<std::pair<unsigned char, unsigned char>, 7> GermanLetters{{
    {228, 132},  // ä
    {246, 148},  // ö
    {252, 129},  // ü
    {196, 142},  // Ä
    {214, 153},  // Ö
    {220, 154},  // Ü
    {223, 225},  // ß
}};

template <bool ToCodePage437>
std::string convertGermanLetters(std::string_view text) {
    std::string converted(text);
    for (char& byte : converted) {
        for (const auto& [windows1252, codePage437] : GermanLetters) {
            const unsigned char from = ToCodePage437 ? windows1252 : codePage437;
            const unsigned char to = ToCodePage437 ? codePage437 : windows1252;
            if (static_cast<unsigned char>(byte) == from) {
                byte = static_cast<char>(to);
                break;
            }
        }
    }
    return converted;
}

}  // namespace

std::string utf8ToCodePage437(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = 1;
        const std::optional<char32_t> character = decodeOne(utf8, at, length);
        if (!character) {
            text += '?';
            at += 1;  // resynchronise at the next byte
            continue;
        }
        at += length;
        if (*character < 0x20 || *character == 0x7F) {
            text += static_cast<char>(*character);
        } else if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
            text += static_cast<char>(*code);
        } else {
            text += '?';
        }
    }
    return text;
}

std::string validUtf8(std::string_view utf8) {
    std::string valid;
    valid.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = 1;
        if (decodeOne(utf8, at, length)) {
            valid.append(utf8.substr(at, length));
            at += length;
        } else {
            appendUtf8(valid, 0xFFFD);
            at += 1;  // resynchronise at the next byte
        }
    }
    return valid;
}

std::string codePage437ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (char byte : text)
        appendUtf8(utf8, unicodeFromCp437(static_cast<std::uint8_t>(byte)));
    return utf8;
}

std::string toCodePage437(std::string_view text) { return convertGermanLetters<true>(text); }
std::string fromCodePage437(std::string_view text) { return convertGermanLetters<false>(text); }

}  // namespace rgui
