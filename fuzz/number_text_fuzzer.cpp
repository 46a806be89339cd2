// libFuzzer target: the numeric value of a text, checked against the C
// library's own readers wherever the text is in a form they share.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/number_text.hpp"

namespace {

void fail(const char* what, std::string_view text, double value, double expected) {
    std::fprintf(stderr, "%s: \"%.*s\" gave %.17g, expected %.17g\n", what, static_cast<int>(text.size()), text.data(),
                 value, expected);
    std::abort();
}

bool onlyCharacters(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The value of a text made only of the characters of a decimal real, by strtod.
double decimalByStrtod(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(copy.c_str(), nullptr);
}

// "&H1F", "&O17", "&B101", "&17": the digits after the prefix, by strtoull;
// -1 when the rest is not made only of digits of its base.
double radixByStrtoull(std::string_view text) {
    text.remove_prefix(1);
    int base = 8;
    std::string_view digits = "01234567";
    switch (text.front()) {
        case 'H':
        case 'h':
            base = 16;
            digits = "0123456789abcdefABCDEF";
            text.remove_prefix(1);
            break;
        case 'O':
        case 'o': text.remove_prefix(1); break;
        case 'B':
        case 'b':
            base = 2;
            digits = "01";
            text.remove_prefix(1);
            break;
        default: break;
    }
    if (text.empty()) return 0.0;
    if (!onlyCharacters(text, digits)) return -1.0;
    const std::string copy(text);
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), nullptr, base);
    return static_cast<double>(value);  // ULLONG_MAX on overflow, as the game saturates
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = numberguess::numericValue(text);
    if (std::isnan(value)) fail("NaN", text, value, 0.0);

    // Leading blanks never change the value.
    const std::string indented = "  " + std::string(text);
    const double indentedValue = numberguess::numericValue(indented);
    if (!(indentedValue == value) || std::signbit(indentedValue) != std::signbit(value))
        fail("leading blanks", text, indentedValue, value);

    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    if (rest.size() > 1 && rest.front() == '&') {
        const double expected = radixByStrtoull(rest);
        if (expected >= 0.0 && value != expected) fail("radix", text, value, expected);
    } else if (onlyCharacters(rest, "0123456789+-.eEdD")) {
        const double expected = decimalByStrtod(rest);
        if (!(value == expected) || std::signbit(value) != std::signbit(expected))
            fail("decimal", text, value, expected);
    }
    return 0;
}
