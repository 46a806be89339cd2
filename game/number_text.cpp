#include "game/number_text.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace numberguess {
namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return INT_MAX;
}

double radixValue(std::string_view digits) {
    unsigned base = 8;
    switch (digits.front()) {
        case 'H':
        case 'h':
            base = 16;
            digits.remove_prefix(1);
            break;
        case 'O':
        case 'o':
            base = 8;
            digits.remove_prefix(1);
            break;
        case 'B':
        case 'b':
            base = 2;
            digits.remove_prefix(1);
            break;
        default: break;
    }
    constexpr std::uint64_t maxValue = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit >= static_cast<int>(base)) break;
        if (value > (maxValue - static_cast<unsigned>(digit)) / base) return static_cast<double>(maxValue);
        value = value * base + static_cast<unsigned>(digit);
    }
    return static_cast<double>(value);
}

std::string_view leadingDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDecimalDigit(text[n]))
        ++n;
    return text.substr(0, n);
}

// Larger exponents cannot matter: no text held in memory has enough digits
// to pull such a value back into the range of a double.
constexpr std::int64_t ExponentLimit = 100'000'000'000'000'000;

double realValue(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string_view integerDigits = leadingDigits(text);
    text.remove_prefix(integerDigits.size());
    std::string_view fractionDigits;
    if (!text.empty() && text.front() == '.') {
        fractionDigits = leadingDigits(text.substr(1));
        text.remove_prefix(1 + fractionDigits.size());
    }
    if (integerDigits.empty() && fractionDigits.empty()) return 0.0;

    std::int64_t exponent = 0;
    if (text.size() >= 2 && (text[0] == 'e' || text[0] == 'E' || text[0] == 'd' || text[0] == 'D')) {
        std::string_view rest = text.substr(1);
        bool negativeExponent = false;
        if (rest.front() == '+' || rest.front() == '-') {
            negativeExponent = rest.front() == '-';
            rest.remove_prefix(1);
        }
        for (const char c : leadingDigits(rest))
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), ExponentLimit);
        if (negativeExponent) exponent = -exponent;
    }

    // Reduce to significant digits d1 d2 ... scaled by 10^scientificExponent,
    // so the magnitude is known before conversion and the conversion only
    // ever sees a short exponent.
    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size());
    digits.append(integerDigits).append(fractionDigits);
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    const double signedZero = negative ? -0.0 : 0.0;
    if (firstSignificant == std::string::npos) return signedZero;
    digits.erase(digits.find_last_not_of('0') + 1);
    digits.erase(0, firstSignificant);

    const std::int64_t scientificExponent =
        static_cast<std::int64_t>(integerDigits.size()) - static_cast<std::int64_t>(firstSignificant) - 1 + exponent;
    const double infinity = negative ? -HUGE_VAL : HUGE_VAL;
    if (scientificExponent > 400) return infinity;
    if (scientificExponent < -400) return signedZero;

    // The whole digits with the exponent moved behind them: without a
    // decimal point, the conversion is the same in every locale. strtod
    // rounds correctly, gives infinity when the value is too large and zero
    // or a subnormal when it is too small.
    std::string canonical;
    canonical.reserve(digits.size() + 16);
    if (negative) canonical += '-';
    canonical += digits;
    canonical += 'e';
    canonical += std::to_string(scientificExponent - static_cast<std::int64_t>(digits.size() - 1));
    return std::strtod(canonical.c_str(), nullptr);
}

}  // namespace

double numericValue(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0.0;
    text.remove_prefix(start);
    if (text.size() > 1 && text.front() == '&') return radixValue(text.substr(1));
    return realValue(text);
}

}  // namespace numberguess
