/*
 * Converts texts between UTF-8, code page 437 and Windows-1252, building a new string each time
 * and keeping no state between calls. The two functions that read UTF-8 share one loop: decodeOne
 * gives a character and its length, or nothing, and then a single byte is replaced and decoding
 * resumes after it. The German letters take a separate path, byte for byte through a small table,
 * with no UTF-8 involved.
 */
#include <rgui/display/text_encoding.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <rgui/display/font.hpp>
#include <rgui/display/internal/utf8.hpp>

namespace rgui {

namespace {

constexpr auto appendUtf8 = utf8::append;
using utf8::decodeOne;

constexpr std::array<std::pair<unsigned char, unsigned char>, 7> GermanLetters{{
    {228, 132},  // ä
    {246, 148},  // ö
    {252, 129},  // ü
    {196, 142},  // Ä
    {214, 153},  // Ö
    {220, 154},  // Ü
    {223, 225},  // ß
}};

// The length never changes. Going there and back restores a text only if it held none of the
// target codes: 228 becomes 132 and returns as 228, but so does a 132 that was there from the
// start.
template <bool ToCodePage437>
std::string convertGermanLetters(std::string_view text) {
    std::string converted(text);
    for (char& byte : converted) {
        for (const auto& [windows1252, codePage437] : GermanLetters) {
            const unsigned char from = ToCodePage437 ? windows1252 : codePage437;
            const unsigned char to = ToCodePage437 ? codePage437 : windows1252;
            // Where char is signed, byte 228 reads as -28 and would match no table entry without
            // the cast.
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
        // Tested before the font lookup, so U+000D stays byte 13, the same byte that ♪ gives.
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
    // Only a first guess: box-drawing characters take three bytes each, and the string then grows
    // by itself.
    utf8.reserve(text.size() * 2);
    for (char byte : text)
        appendUtf8(utf8, unicodeFromCp437(static_cast<std::uint8_t>(byte)));
    return utf8;
}

std::string toCodePage437(std::string_view text) { return convertGermanLetters<true>(text); }
std::string fromCodePage437(std::string_view text) { return convertGermanLetters<false>(text); }

}  // namespace rgui
