// Unicode composition with libutf8proc (the desktop build).

#include <rgui/display/internal/unicode.hpp>

#include <cstdlib>
#include <memory>

#include <utf8proc.h>

#include <rgui/display/internal/utf8.hpp>
#include <rgui/display/text_encoding.hpp>

namespace rgui::unicode {

namespace {

// utf8proc_map allocates its result with malloc, so std::free has to release it, not delete.
struct FreeDeleter {
    void operator()(utf8proc_uint8_t* text) const { std::free(text); }
};

// NFC of well-formed UTF-8, or nothing when utf8proc refuses it.
std::string nfcOf(const std::string& valid) {
    // This stays null when utf8proc fails before allocating; the check below covers that together
    // with a negative length, which is an error code.
    utf8proc_uint8_t* result = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()), static_cast<utf8proc_ssize_t>(valid.size()),
                     &result, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // Ownership is taken before the check, so each return below frees the buffer.
    const std::unique_ptr<utf8proc_uint8_t, FreeDeleter> owned(result);
    if (length < 0 || !result) return valid;
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

}  // namespace

// Composes the pair and accepts the result only if one character uses up all its bytes. For U+0065
// and U+0301 the result is C3 A9: next() gives U+00E9 and at is 2, the whole size. For x and
// U+0301 nothing joins: at is 1 of 3 bytes, so the answer is 0.
char32_t composed(char32_t base, char32_t mark) {
    // Only a combining mark joins the character before it.
    if (mark < 0x300 || utf8proc_get_property(static_cast<utf8proc_int32_t>(mark))->combining_class == 0) return 0;
    std::string pair;
    utf8::append(pair, base);
    utf8::append(pair, mark);
    const std::string result = nfcOf(pair);
    std::size_t at = 0;
    const char32_t first = result.empty() ? 0 : utf8::next(result, at);
    return at == result.size() && first != 0 ? first : 0;
}

std::string normalized(std::string_view utf8Text) { return nfcOf(validUtf8(utf8Text)); }

}  // namespace rgui::unicode
