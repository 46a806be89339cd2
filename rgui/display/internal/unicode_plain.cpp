// Unicode without a library (the page's build): the browser hands over its
// characters in NFC already, so nothing is composed here.

#include <rgui/display/internal/unicode.hpp>

#include <rgui/display/text_encoding.hpp>

namespace rgui::unicode {

char32_t composed(char32_t, char32_t) { return 0; }

std::string normalized(std::string_view utf8Text) { return validUtf8(utf8Text); }

}  // namespace rgui::unicode
