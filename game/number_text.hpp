#pragma once

#include <string_view>

namespace numberguess {

// The numeric value of a typed guess or of a save-file line.
//
// Leading blanks (only the space character) are skipped. A rest longer than
// one character that starts with '&' is a whole number: "&H"/"&h" hex,
// "&O"/"&o" octal, "&B"/"&b" binary, '&' followed by anything else octal
// digits at once; digits are read up to the first non-digit of the base,
// no digit gives 0. More digits than 64 bits hold saturate at 2^64 - 1
// (the accumulator is unsigned, so "&HFFFFFFFFFFFFFFFF" is 2^64 - 1, not -1).
//
// Anything else is a decimal real: optional '+'/'-', digits with an optional
// '.' and fraction (at least one digit in all), then an optional exponent
// e/E/d/D with optional sign, taken only when at least one exponent digit
// follows. Reading stops at the first character that does not fit; no
// number at the start gives 0. There are no words such as "inf" or "nan"
// and no hexadecimal reals, the decimal point is always '.', and the
// process locale plays no part.
//
// Out of range: a magnitude too large for a double gives +/-infinity
// (HUGE_VAL), one too small gives a zero of the same sign. The result is
// never NaN.
double numericValue(std::string_view text);

}  // namespace numberguess
