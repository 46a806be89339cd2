/*
 * Checks the number handling of the guessing game: reading a number from typed text, writing one
 * back, adding without overflow, drawing the secret and the values a new game starts with. The
 * reading tests run from a table of texts with exact expected values, and a further test repeats a
 * few conversions under a foreign locale. The drawing tests check the mapping from a uniform value
 * to a secret separately from the random source that feeds it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <locale>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.hpp"
#include "game/number_text.hpp"

namespace numberguess {
namespace {

constexpr double Infinity = HUGE_VAL;
// A double cannot hold 2^64 - 1, so this literal rounds to 2^64, just as the largest 64-bit
// integer does when converted to double.
constexpr double Uint64Max = 18446744073709551615.0;

// A prefix, `count` copies of `fill`, and a suffix. Built by appending, because
// GCC 12 at -O3 warns (-Wrestrict) about "literal" + std::string temporaries.
std::string repeated(std::string_view prefix, std::size_t count, char fill, std::string_view suffix = {}) {
    std::string text(prefix);
    text.append(count, fill);
    text.append(suffix);
    return text;
}

struct TextCase {
    std::string text;
    double expected;
};

// Built once, on the first call. The text with an embedded null is split into two literals because
// "\02" would be read as a single octal escape, and its length of 3 keeps the null from ending the
// string. Whole numbers after '&' saturate: "&H1" with 20 zeros is 2^80 and yields Uint64Max.
// Digits and exponent count together before the range is judged: "0." with 500 zeros and "1e501"
// is 10^-501 * 10^501 = 1.
const std::vector<TextCase>& numericValueCases() {
    static const std::vector<TextCase> cases = {
        // Plain decimals and the stop at the first character that does not fit.
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"57", 57},
        {" 57xyz", 57},
        {"57.5", 57.5},
        {"-4", -4},
        {"+7", 7},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1,5", 1},
        {"12 34", 12},
        {"- 5", 0},
        {"+-5", 0},
        {"\t5", 0},
        {std::string("4\0"
                     "2",
                     3),
         4},
        // Exponents, with d/D as exponent letter; an exponent without digits is not read.
        {"1e2", 100},
        {"1d2", 100},
        {"1D-2", 0.01},
        {"2E3x", 2000},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1d", 1},
        {"-2.5E+1", -25},
        // Lone signs and points are no number.
        {".", 0},
        {"-", 0},
        {"+", 0},
        {"-.", 0},
        {".e5", 0},
        // Words and hexadecimal reals of other readers are not part of the grammar.
        {"inf", 0},
        {"-infinity", 0},
        {"nan", 0},
        {"NaN(123)", 0},
        {"0x1p3", 0},
        {"0x10", 0},
        // Whole numbers after '&'.
        {"&H1F", 31},
        {"&h1f", 31},
        {"&B101", 5},
        {"&b2", 0},
        {"&17", 15},
        {"&O17", 15},
        {"&o777", 511},
        {"&8", 0},
        {"&H", 0},
        {"&", 0},
        {" &H1Fz", 31},
        {"&-5", 0},
        {"&HFFFFFFFFFFFFFFFF", Uint64Max},
        {repeated("&H1", 20, '0'), Uint64Max},
        {repeated("&B", 70, '1'), Uint64Max},
        {repeated("&7", 30, '7'), Uint64Max},
        // Magnitudes at and beyond the range of a double.
        {std::string(40, '9'), 1e40},
        {"1e999", Infinity},
        {"-1e999", -Infinity},
        {"1e-999", 0},
        {"1e99999999999999999999999999", Infinity},
        {"1e-99999999999999999999999999", 0},
        {"0e99999999999", 0},
        {"1.7976931348623157e308", DBL_MAX},
        {"1.8e308", Infinity},
        {"4.9406564584124654e-324", DBL_TRUE_MIN},
        {"2e-324", 0},
        {repeated("0.", 500, '0', "1e501"), 1},
        {repeated("1", 400, '0', "e-400"), 1},
        {std::string(100000, '9'), Infinity},
        {repeated("-", 5000, '0', "3"), -3},
    };
    return cases;
}

TEST(NumericValue, ReadsTheLongestNumberAtTheStart) {
    // The comparison is exact, with no tolerance. Only the first 60 characters are printed, as one
    // case is 100000 digits long.
    for (const auto& c : numericValueCases())
        EXPECT_EQ(numericValue(c.text), c.expected) << "text: \"" << c.text.substr(0, 60) << '"';
}

TEST(NumericValue, NeverGivesNaN) {
    // "1e999e-999" stops at the second 'e' and so stays infinite.
    for (const char* text : {"nan", "-nan", "inf-inf", "1e999e-999", "&Hnan"})
        EXPECT_FALSE(std::isnan(numericValue(text))) << text;
}

// Under this facet a stream would write -1234567 as -1.234.567, so any formatting that follows the
// global C++ locale shows up.
struct CommaDecimalPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumericValue, IgnoresTheProcessLocale) {
    // The locale owns the new facet and deletes it. Having no name, this locale leaves the C
    // locale alone, which is why setlocale is called separately.
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The first installed name wins. If none is installed, the C locale stays as it was and only
    // the C++ locale is put to the test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;

    // Results are gathered first and checked after both locales are restored, so a failing check
    // cannot leave the foreign locale to later tests.
    const double dotted = numericValue("57.5");
    const double comma = numericValue("57,5");
    const std::string formatted = formatNumber(-1234567);

    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);
    EXPECT_EQ(dotted, 57.5);
    EXPECT_EQ(comma, 57);
    EXPECT_EQ(formatted, "-1234567");
}

TEST(FormatNumber, WritesPlainDecimal) {
    EXPECT_EQ(formatNumber(0), "0");
    EXPECT_EQ(formatNumber(12), "12");
    EXPECT_EQ(formatNumber(-3), "-3");
    EXPECT_EQ(formatNumber(INT_MAX), "2147483647");
    // The magnitude of INT_MIN does not fit an int, so negating it before writing the digits would
    // overflow.
    EXPECT_EQ(formatNumber(INT_MIN), "-2147483648");
}

TEST(SaturatingAdd, ClampsToTheIntRange) {
    EXPECT_EQ(saturatingAdd(199, 1), 200);
    EXPECT_EQ(saturatingAdd(-5, -3), -8);
    EXPECT_EQ(saturatingAdd(INT_MAX, 200), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    // Operands of opposite sign cannot overflow, so this sum is exact and not clamped.
    EXPECT_EQ(saturatingAdd(INT_MAX, INT_MIN), -1);
}

TEST(DrawSecret, MapsTheWholeUnitIntervalOntoOneToBound) {
    // The largest double below 1, which is the highest value a draw from [0, 1) can give.
    const double justBelowOne = std::nextafter(1.0, 0.0);
    EXPECT_EQ(secretFromUniform(0.0, 200), 1);
    // 0.5 * 200 = 100, and counting from 1 makes it 101.
    EXPECT_EQ(secretFromUniform(0.5, 200), 101);
    EXPECT_EQ(secretFromUniform(justBelowOne, 200), 200);
    EXPECT_EQ(secretFromUniform(justBelowOne, INT_MAX), INT_MAX);
    EXPECT_EQ(secretFromUniform(0.0, INT_MAX), 1);
    // A bound below 1 still gives 1, so there is a secret for any bound. Values outside [0, 1) are
    // held to the ends of the range, and NaN gives 1.
    EXPECT_EQ(secretFromUniform(0.3, 0), 1);
    EXPECT_EQ(secretFromUniform(0.3, INT_MIN), 1);
    EXPECT_EQ(secretFromUniform(1.0, 200), 200);
    EXPECT_EQ(secretFromUniform(-0.5, 200), 1);
    EXPECT_EQ(secretFromUniform(std::nan(""), 200), 1);
}

TEST(DrawSecret, SeededDrawsStayInRangeAndReachEveryValue) {
    // The fixed seed makes the run repeatable, and with 2000 draws over six values each one is
    // expected to turn up.
    RandomSource random(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const double r = random.nextUniform();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const int secret = drawSecret(random, 6);
        ASSERT_GE(secret, 1);
        ASSERT_LE(secret, 6);
        seen.insert(secret);
    }
    EXPECT_EQ(seen.size(), 6u);

    // Equal seeds must give equal secrets; the large bound makes a chance match unlikely.
    RandomSource first(7), second(7);
    EXPECT_EQ(drawSecret(first, 1'000'000), drawSecret(second, 1'000'000));
}

TEST(GameState, StartsAsAFreshProgramRun) {
    // Nothing is set here, so the checks pin the default member values; changing a start value
    // means changing it here too.
    const GameState state;
    EXPECT_EQ(state.upperBound, 200);
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.points, 12);
    EXPECT_EQ(state.levelMoves, 0);
    EXPECT_EQ(state.totalMoves, 0);
    EXPECT_TRUE(state.guessText.empty());
    EXPECT_EQ(PointsPerLevel, 8);
}

}  // namespace
}  // namespace numberguess
