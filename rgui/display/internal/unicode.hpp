#pragma once

// What the toolkit asks of Unicode beyond the font: composing a letter and a
// combining mark into one character (NFC). On the desktop libutf8proc
// answers (unicode_utf8proc.cpp); the page has no native library and gets
// its characters already composed from the browser (String.normalize), so
// there nothing composes (unicode_plain.cpp). CMake builds one of the two.
// Not installed.

#include <string>
#include <string_view>

namespace rgui::unicode {

// The one character that `base` followed by `mark` is in NFC, or 0 when
// they stay two (or this build composes nothing).
[[gnu::visibility("hidden")]] char32_t composed(char32_t base, char32_t mark);

// The text in NFC, its broken bytes as U+FFFD (the plain build only
// replaces the broken bytes).
[[gnu::visibility("hidden")]] std::string normalized(std::string_view utf8Text);

}  // namespace rgui::unicode
