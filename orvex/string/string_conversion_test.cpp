/*
 * Checks the conversions between numbers and text, and between narrow and wide text, against three
 * kinds of reference: literal tables, a tab-separated data file, and the standard library's
 * to_chars and from_chars run on generated values. Three tests load the data file through
 * read_table and pick their rows by the tag in the first field; from_bits turns its hexadecimal
 * fields into exact floating point values. Generated values come from fixed seeds, so a failure
 * repeats on the next run. The tests share no state and can run in any order. Where the last bit
 * or the sign of a zero matters, bits are compared, not values.
 */
#include "orvex/string/string_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvex/string/short_decimal.h"
#include "orvex/string/testdata/short_decimal_texts.h"

namespace {

// A file that cannot be opened gives no rows and no error, so the callers check for rows or count
// what they compared. An empty line would become a row without fields, which the callers'
// unchecked row[0] does not allow. An empty field after the last tab is dropped: "a", tab, "b",
// tab gives two fields.
std::vector<std::vector<std::string>> read_table(const char *name) {
  std::ifstream in(std::string(TESTDATA_DIR) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream fields_in(line);
    for (std::string field; std::getline(fields_in, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// Builds a value from its bit pattern, so the reference does not depend on reading a decimal text:
// from_bits<float, uint32_t>("3FC00000") is 1.5f. Bits must be as large as T, because sizeof value
// bytes are copied out of it. memcpy keeps to the aliasing rules, which a pointer cast would
// break.
template <typename T, typename Bits>
T from_bits(const std::string &hex) {
  const Bits bits = static_cast<Bits>(std::stoull(hex, nullptr, 16));
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// ---- Integers to text ---------------------------------------------------------

TEST(ORVEX_int32_to_str, MatchesGeneratedTableOfRadixWidthAndFill) {
  const auto rows = read_table("number_texts.tsv");
  // Without rows the loop below would compare nothing, so the test ends here with the reason.
  ASSERT_FALSE(rows.empty()) << "missing testdata/number_texts.tsv";
  int checked = 0;
  for (const auto &row : rows) {
    // The fields of an "I" (signed) or "U" (unsigned) row are tag, value, radix, width, fill and
    // expected text. The fill is stored as its character code: 48 stands for '0'.
    if (row[0] != "I" && row[0] != "U") continue;
    const auto radix = static_cast<uint8_t>(std::stoi(row[2]));
    const auto width = static_cast<uint16_t>(std::stoi(row[3]));
    const auto fill = static_cast<char>(std::stoi(row[4]));
    // The value is parsed in 64 bits and then narrowed, so 4294967295 in a "U" row arrives whole.
    const std::string text = row[0] == "I"
                                 ? ORVEX_int32_to_str(static_cast<int32_t>(std::stoll(row[1])), radix, width, fill)
                                 : ORVEX_uint32_to_str(static_cast<uint32_t>(std::stoull(row[1])), radix, width, fill);
    EXPECT_EQ(text, row[5]) << row[0] << " " << row[1] << " radix " << row[2] << " width " << row[3];
    ++checked;
  }
  // Guards against a table that loads but has lost its integer rows; the loop alone would then
  // pass without a single comparison.
  EXPECT_GT(checked, 500);
}

TEST(ORVEX_int32_to_str, WritesTheDocumentedExamples) {
  struct Case {
    // 64 bits hold both INT32_MIN and 0xFFFFFFFF, so one table serves both functions and is_signed
    // picks which is called.
    int64_t value;
    bool is_signed;
    uint8_t radix;
    uint16_t width;
    // A fill of 0 turns padding off: 42 with width 20 and fill 0 stays "42".
    char fill;
    const char *expected;
  };
  // The width is a minimum that counts the sign: -5 in width 4 gets two zeros, while 12345 in
  // width 3 is written whole. Zero has one digit of its own, so width 3 adds two.
  const Case cases[] = {
      {255, true, 16, 4, '0', "00FF"},
      {-5, true, 10, 4, '0', "-005"},  // the sign stays in front, so the text reads back as -5
      {-5, true, 10, 4, ' ', "  -5"},
      {7, true, 10, 2, 0, "7"},
      {12345, true, 10, 3, '0', "12345"},
      {0, true, 5, 3, '0', "000"},
      {-1, true, 16, 0, 0, "-1"},
      {0xFFFFFFFF, false, 16, 0, 0, "FFFFFFFF"},
      {INT32_MIN, true, 10, 0, 0, "-2147483648"},
      {0xFFFFFFFF, false, 2, 0, 0, "11111111111111111111111111111111"},
      {35, true, 36, 0, 0, "Z"},
      {42, true, 10, 20, 0, "42"},
      {42, true, 0, 0, 0, "42"},  // a radix outside 2..36 writes decimal instead of failing
      {42, true, 1, 0, 0, "42"},
      {42, true, 37, 0, 0, "42"},
  };
  for (const Case &c : cases) {
    const std::string text = c.is_signed
                                 ? ORVEX_int32_to_str(static_cast<int32_t>(c.value), c.radix, c.width, c.fill)
                                 : ORVEX_uint32_to_str(static_cast<uint32_t>(c.value), c.radix, c.width, c.fill);
    EXPECT_EQ(text, c.expected) << c.value << " radix " << int(c.radix);
  }
  // The padded negative text reads back as the value.
  EXPECT_EQ(ORVEX_str_to_int32(ORVEX_int32_to_str(-5, 10, 4, '0').c_str(), 10), -5);
}

TEST(ORVEX_int32_to_str, NarrowFormsExtendBySignedness) {
  // A negative number is written as sign and magnitude in every radix tried here, so -1 in radix
  // 16 is "-1" and not "FF". The magnitude of -32768 does not fit in int16_t, so it has to be
  // formed in a wider or an unsigned type.
  EXPECT_EQ(ORVEX_int8_to_str(-1, 16), "-1");
  EXPECT_EQ(ORVEX_int16_to_str(-32768, 10), "-32768");
  EXPECT_EQ(ORVEX_uint16_to_str(65535, 16), "FFFF");
  std::string s = "x=";
  EXPECT_EQ(ORVEX_append_uint8_to_string(200, s, 10), "x=200");
  // Carries on from the text the call before left in s.
  EXPECT_EQ(ORVEX_append_int8_to_string(-128, s, 10), "x=200-128");
  s.clear();
  ORVEX_append_int16_to_string(-7, s, 10, 3, '0');
  ORVEX_append_uint16_to_string(0xBEEF, s, 16);
  ORVEX_append_int32_to_string(-2, s, 2);
  ORVEX_append_uint32_to_string(4000000000u, s, 10, 11, ' ');
  // The four pieces are "-07" (width 3 with the sign), "BEEF", "-10" (-2 in binary) and ten digits
  // behind one blank for width 11.
  EXPECT_EQ(s, "-07BEEF-10 4000000000");
}

// ---- Floating point to text -----------------------------------------------------

TEST(ORVEX_float64_to_str, MatchesPrintfFixedFormatOfGeneratedTable) {
  const auto rows = read_table("number_texts.tsv");
  int checked = 0;
  for (const auto &row : rows) {
    // "D" and "F" rows hold the bits of a double or a float in hexadecimal, the count of decimals
    // and the expected text.
    if (row[0] == "D") {
      const double v = from_bits<double, uint64_t>(row[1]);
      EXPECT_EQ(ORVEX_float64_to_str(v, std::stoi(row[2])), row[3]) << row[1];
      ++checked;
    } else if (row[0] == "F") {
      const float v = from_bits<float, uint32_t>(row[1]);
      EXPECT_EQ(ORVEX_float32_to_str(v, std::stoi(row[2])), row[3]) << row[1];
      ++checked;
    }
  }
  // There is no earlier check for rows in this test, so a missing file shows up here as a count of
  // 0.
  EXPECT_GT(checked, 1000);
}

TEST(ORVEX_float64_to_str, RoundsAndWritesSpecialValuesLikePrintf) {
  EXPECT_EQ(ORVEX_float64_to_str(2.5, 0), "2");  // round half to even, as printf
  EXPECT_EQ(ORVEX_float64_to_str(3.5, 0), "4");
  EXPECT_EQ(ORVEX_float64_to_str(1.0, 3), "1.000");
  // The sign survives rounding to zero.
  EXPECT_EQ(ORVEX_float64_to_str(-0.004, 2), "-0.00");
  EXPECT_EQ(ORVEX_float64_to_str(1.5, -1), "1.500000");  // negative precision: printf default
  EXPECT_EQ(ORVEX_float64_to_str(INFINITY, 2), "inf");
  EXPECT_EQ(ORVEX_float64_to_str(-INFINITY, 2), "-inf");
  EXPECT_EQ(ORVEX_float64_to_str(NAN, 2), "nan");
  // One sign, 309 digits before the point, the point and 2 decimals make 313 characters, so a
  // small fixed buffer would not hold every result.
  EXPECT_EQ(ORVEX_float64_to_str(-1.7976931348623157e308, 2).size(), 313u);
  // 0.1f is really 0.10000000149..., and ten decimals show the float's own value instead of the
  // 0.1 it was written as.
  EXPECT_EQ(ORVEX_float32_to_str(0.1f, 10), "0.1000000015");
  // Each call returns its own text.
  const std::string first = ORVEX_float64_to_str(1.25, 2);
  ORVEX_float64_to_str(9.75, 2);
  EXPECT_EQ(first, "1.25");
}

TEST(ORVEX_float64_to_str, ComposedTextsEqualTheFullConversion) {
  // Values of every scale, exact ties and their neighbours, and small
  // negatives that round to zero, for each short count of decimals.
  std::mt19937_64 random(20261219);
  // 4503599627370496.5 is 2^52 + 0.5, where doubles lie 1 apart, so the literal itself becomes
  // 2^52. The float literals widen with their float error: 0.05f is about 0.0500000007 and
  // therefore lies above the tie at one decimal.
  std::vector<double> values{0.0,           -0.0,        0.5,    1.5,     2.5,
                             0.125,         0.375,       -0.125, 0.15,    0.25,
                             1e15,          9.999999e14, -0.04,  -0.0049, 4503599627370496.5,
                             123456789.125, 0.05f,       0.15f,  36.75f,  -99.0f};
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    // The exponent runs from -6 to 12, so the scales go from a millionth to 1e12.
    const double scale = std::pow(10.0, static_cast<double>(i % 19) - 6);
    values.push_back(unit(random) * scale);
    values.push_back(static_cast<float>(unit(random) * scale));
    // Dividing by 8 is exact in binary, so these are true ties: 0.125 at two decimals lies exactly
    // between 0.12 and 0.13, and round half to even gives 0.12.
    const double tie = std::round(unit(random) * scale * 8) / 8;  // ties at 1/8
    values.push_back(tie);
    // Half a unit of the last decimal, and the doubles beside it.
    const double half = (std::floor(std::fabs(unit(random)) * 1e6) + 0.5) / std::pow(10.0, i % 10);
    values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), -half});
  }
  for (const double value : values)
    for (int decimals = 0; decimals <= 10; ++decimals) {
      // The values stay below 1e16, so with ten decimals they need fewer than 30 of these
      // characters. to_chars writes no terminating zero, hence the string is cut at end.ptr.
      char expected[400];
      const auto end = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed, decimals);
      // ASSERT ends the test at the first difference; about 1.5 million comparisons could
      // otherwise flood the log.
      ASSERT_EQ(ORVEX_float64_to_str(value, decimals), std::string(expected, end.ptr)) << value << " " << decimals;
    }
}

TEST(ORVEX_float32_to_str_padded, PadsWithBlanksAndReplacesEveryPoint) {
  EXPECT_EQ(ORVEX_float32_to_str_padded(3.25f, 8, 2, ',', false), "    3,25");
  // A width smaller than the text cuts nothing off.
  EXPECT_EQ(ORVEX_float32_to_str_padded(1234.5f, 2, 1, ',', false), "1234,5");
  // With the last argument true the 2 decimals have no effect: six are written, and those 8
  // characters are padded to 10.
  EXPECT_EQ(ORVEX_float32_to_str_padded(3.25f, 10, 2, '.', true), "  3.250000");
  EXPECT_EQ(ORVEX_float64_to_str_padded(-0.5, 6, 3, ';', false), "-0;500");
  EXPECT_EQ(ORVEX_float64_to_str_padded(7.0, 0, 0, ',', false), "7");
}

TEST(ORVEX_append_float64_to_string, RightAlignsWithTheFillCharacter) {
  std::string s = "v:";
  EXPECT_EQ(ORVEX_append_float64_to_string(1.5, 2, s, 6, ' '), "v:  1.50");
  s.clear();
  // Zeros go between the sign and the digits, as in the integer functions: "-1.5" has 4
  // characters, so two are added for width 6.
  EXPECT_EQ(ORVEX_append_float64_to_string(-1.5, 1, s, 6, '0'), "-001.5");
  s.clear();
  EXPECT_EQ(ORVEX_append_float32_to_string(123.25f, 2, s, 3, '*'), "123.25");
  s.clear();
  EXPECT_EQ(ORVEX_append_float32_to_string(2.0f, 0, s, 0, '*'), "2");
}

// ---- Text to numbers --------------------------------------------------------------

TEST(ORVEX_str_to_uint32, ReadsByRadixAndPrefixRules) {
  struct Case {
    const char *text;
    uint8_t radix;
    uint32_t expected;
  };
  // Radix 0 lets the text choose. "017" is then decimal 17, but a blank before it hides the start
  // of the text from the prefix rule, and C's rule for base 0 applies: a leading 0 means octal, so
  // " 017" is 15. Values that are too large clamp to 4294967295, whereas "-1" wraps to the same
  // number. A radix of 1 or 37 reads 0 here, although the writing functions fall back to decimal.
  const Case cases[] = {
      {"0x1F", 0, 31},
      {"0X1f", 0, 31},
      {"0b101", 0, 5},
      {"0B11", 0, 3},
      {"0o17", 0, 15},
      {"017", 0, 17},
      {" 017", 0, 15},
      {" 0x1F", 0, 31},
      {" 42", 0, 42},
      {"0", 0, 0},
      {"12abc", 10, 12},
      {"abc", 10, 0},
      {"ff", 16, 255},
      {"0xff", 16, 255},
      {"  +7", 10, 7},
      {"-1", 10, 4294967295u},
      {"4294967295", 10, 4294967295u},
      {"4294967296", 10, 4294967295u},
      {"99999999999999999999", 10, 4294967295u},
      {"zz", 36, 1295},
      {"12", 1, 0},
      {"12", 37, 0},
      {"", 10, 0},
      {"0x", 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ORVEX_str_to_uint32(c.text, c.radix), c.expected) << '"' << c.text << "\" radix " << int(c.radix);
  EXPECT_EQ(ORVEX_str_to_uint32(nullptr, 10), 0u);
}

TEST(ORVEX_str_to_int32, ClampsToLimitsAndReadsWideText) {
  struct Case {
    const char *text;
    uint8_t radix;
    int32_t expected;
  };
  // A sign may stand before the prefix, as in "-0x10", or after it, as in "0b-1".
  const Case cases[] = {
      {"-2147483648", 10, INT32_MIN},
      {"-2147483649", 10, INT32_MIN},
      {"2147483647", 10, INT32_MAX},
      {"2147483648", 10, INT32_MAX},
      {"-0x10", 0, -16},
      {"\t-12 kg", 10, -12},
      {"-", 10, 0},
      {"0b-1", 0, -1},
      {"010", 0, 10},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ORVEX_str_to_int32(c.text, c.radix), c.expected) << c.text;
    // The same text goes through the wide reader, so a change to the rules of one reader must be
    // made in both.
    std::wstring wide;
    ORVEX::cstr_to_wstring(c.text, wide);
    EXPECT_EQ(ORVEX_wstr_to_int32(wide.c_str(), c.radix), c.expected) << c.text;
  }
  // A wide character whose low byte is a digit is not a digit.
  EXPECT_EQ(ORVEX_wstr_to_int32(L"1\x0132", 10), 1);
}

// A radix other than 0 comes back as given, even against the prefix. An answer of 0 means that the
// choice is still open, which is what the leading blank in " 010" causes.
TEST(ORVEX_str_radix, SelectsRadixFromPrefix) {
  EXPECT_EQ(ORVEX_str_radix("0x10", 0), 16);
  EXPECT_EQ(ORVEX_str_radix("0o10", 0), 8);
  EXPECT_EQ(ORVEX_str_radix("0b10", 0), 2);
  EXPECT_EQ(ORVEX_str_radix("010", 0), 10);
  EXPECT_EQ(ORVEX_str_radix(" 010", 0), 0);
  EXPECT_EQ(ORVEX_str_radix("0x10", 7), 7);
  EXPECT_EQ(ORVEX_wstr_radix(L"0X10", 0), 16);
}

TEST(ORVEX_str_to_float64, ReadsGeneratedShortestTextsExactly) {
  const auto rows = read_table("number_texts.tsv");
  int checked = 0;
  for (const auto &row : rows) {
    // In "R" rows the text comes first and the bits second, the reverse of the "D" and "F" rows.
    if (row[0] != "R") continue;
    const double expected = from_bits<double, uint64_t>(row[2]);
    const double read = ORVEX_str_to_float64(row[1].c_str());
    // Comparing bytes also tells -0.0 from 0.0, which == does not.
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << row[1];
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(ORVEX_str_to_float64, FollowsAtofRulesWhateverTheLocale) {
  struct Case {
    const char *text;
    double expected;
  };
  // Reading stops at the first character that cannot continue the number: "1e" is 1 because its
  // exponent has no digits, and "3,5" is 3 because the comma is no decimal point. Overflow gives
  // an infinity and underflow 0, but "0.000e999" stays 0 however large its exponent. EXPECT_EQ
  // takes -0.0 and 0.0 as equal, so the sign of a zero is not tested by this table.
  const Case cases[] = {
      {"  -1.5e3", -1500.0},
      {"+2.25xyz", 2.25},
      {".5", 0.5},
      {"1e", 1.0},
      {"3,5", 3.0},
      {"abc", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {"+-1", 0.0},
      {"1e400", INFINITY},
      {"-1e400", -INFINITY},
      {"1e-400", 0.0},
      {"0.000e999", 0.0},
      {"12 kg", 12.0},
      {"\n7", 7.0},
      // Words are no numbers, whatever their case and sign.
      {"nan", 0.0},
      {"-inf", 0.0},
      {"Infinity", 0.0},
      {"+NaN", 0.0},
      {"INF", 0.0},
      {".e5", 0.0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ORVEX_str_to_float64(c.text), c.expected) << c.text;
    std::wstring wide;
    ORVEX::cstr_to_wstring(c.text, wide);
    EXPECT_EQ(ORVEX_wstr_to_float64(wide.c_str()), c.expected) << c.text;
  }
  EXPECT_EQ(ORVEX::string_to_float64("6.25"), 6.25);
  EXPECT_EQ(ORVEX_str_to_float64(nullptr), 0.0);
}

// Short plain decimals (read on a quicker road) give the bits of a full
// conversion, for every digit count and place of the decimal point.
TEST(ORVEX_str_to_float64, ReadsPlainDecimalsAsAFullConversionDoes) {
  std::uint64_t state = 12345;
  int checked = 0;
  // Each length from 1 to 17 is tried with length + 1 places of the point and 40 texts for each,
  // 6800 texts in all.
  for (int length = 1; length <= 17; ++length) {
    for (int point = 0; point <= length; ++point) {
      for (int repeat = 0; repeat < 40; ++repeat) {
        std::string text = repeat % 2 ? "-" : "";
        for (int k = 0; k < length; ++k) {
          if (k == point) text += '.';
          // A linear congruential step: the unsigned product wraps modulo 2^64, as intended. The
          // digit is taken from the high bits, because the low bits of such a generator repeat
          // after short periods.
          state = state * 6364136223846793005u + 1442695040888963407u;
          text += static_cast<char>('0' + (state >> 33) % 10);
        }
        // At this place the loop has added no point. Two of three texts now end in one, such as
        // "12.", and the third stays a plain integer.
        if (point == length) text += repeat % 3 ? "." : "";
        // The sign is left out of the reading and put back by negation, so a negative zero is
        // expected as -0.0.
        const char *digits = text.c_str() + (text[0] == '-');
        double expected = 0;
        std::from_chars(digits, text.c_str() + text.size(), expected);
        if (text[0] == '-') expected = -expected;
        const double read = ORVEX_str_to_float64(text.c_str());
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 5000);
  // What follows the digits: an exponent is read, anything else ends the number.
  EXPECT_EQ(ORVEX_str_to_float64("1.5e2"), 150.0);
  EXPECT_EQ(ORVEX_str_to_float64("12.5.3"), 12.5);
  EXPECT_EQ(ORVEX_str_to_float64("007.25 mm"), 7.25);
  // -0.0 == 0.0 holds, so only the sign bit can show that the minus was kept.
  EXPECT_TRUE(std::signbit(ORVEX_str_to_float64("-0")));
}

TEST(is_number, ScansByTheDocumentedRules) {
  struct Case {
    const char *text;
    char mark;
    bool expected;
  };
  // A yes is no promise that a number can be read: the empty text, "." and "-" pass. Nor is a no
  // proof against one, since "1e5" fails.
  const Case cases[] = {
      {"", '.', true},     {"12", '.', true},   {"-3", '.', true},   {"12 kg", '.', true}, {"1.5", '.', true},
      {"1e5", '.', false}, {"5-", '.', false},  {"abc", '.', false}, {"x1.5", '.', true},  {".", '.', true},
      {"-", '.', true},    {"1-2", '.', false}, {"1,5", ',', true},  {"1.5", ',', true},
  };
  for (const Case &c : cases) EXPECT_EQ(is_number(c.text, c.mark), c.expected) << '"' << c.text << "\" mark " << c.mark;
}

// The older rule (the station importers' and the weather-generator
// converter's builds): no decimal mark; a blank after a digit passes at once.
TEST(is_number, TheOlderRuleTakesNoDecimalMark) {
  // The order of blank and letters decides: "12 abc" passes at the blank, while "abc 12" has met
  // its fault before any digit. A minus after a digit is no fault to this rule, unlike to the one
  // above.
  const std::pair<const char *, bool> cases[] = {
      {"", true},     {"12 abc", true}, {"abc", false}, {"abc 12", false},
      {"1e5", false}, {"-3.5", true},   {"1-2", true},  {"5-", true},
  };
  for (const auto &[text, expected] : cases)
    EXPECT_EQ(is_number(text, Number_test::station_importers), expected) << '"' << text << '"';
}

// Each build's test on the texts its callers meet: the weather editor's
// pasted cells (the newest test with the mark ".") and the agency weather
// importer's fields, where the first fault decides.
TEST(is_number, EachBuildDecidesTheTextsOfItsCallers) {
  struct Case {
    const char *text;
    bool newest, station_importers, decimal_mark_ignored, first_fault_decides;
  };
  // The rows on which the columns differ keep the four rules apart: "1-2" passes only for
  // station_importers, "1.5e3" only for newest, and "M 12 " fails only where the first fault
  // decides. Bytes above 0x7F do not count as letters in any of them, so "\xE9\xE8" passes while
  // "M" fails.
  const Case cases[] = {
      {"", true, true, true, true},          {"12", true, true, true, true},      {"12.5", true, true, true, true},
      {"-3", true, true, true, true},        {"-3.5", true, true, true, true},    {" 7 ", true, true, true, true},
      {"7 x", true, true, true, true},       {"12\tmm", true, true, true, true},  {"M", false, false, false, false},
      {"N/A", false, false, false, false},   {"abc", false, false, false, false}, {"1e5", false, false, false, false},
      {"1-2", false, true, false, false},    {"5-", false, true, false, false},   {"1.5e3", true, false, false, false},
      {"2.5E-4", true, false, false, false}, {"1.5-", true, true, false, false},  {"x1.5", true, false, false, false},
      {"1-2 3", true, true, true, false},    {"M 12 ", true, true, true, false},  {"12 M", true, true, true, true},
      {"-999.0", true, true, true, true},    {"3\xB0", true, true, true, true},   {"\xE9\xE8", true, true, true, true},
  };
  for (const Case &c : cases) {
    // Names the row for all five expectations below, with unprintable bytes escaped.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(is_number(c.text, Number_test::newest), c.newest);
    // The form that takes a mark must agree with the newest rule when the mark is a point.
    EXPECT_EQ(is_number(c.text, '.'), c.newest);
    EXPECT_EQ(is_number(c.text, Number_test::station_importers), c.station_importers);
    EXPECT_EQ(is_number(c.text, Number_test::decimal_mark_ignored), c.decimal_mark_ignored);
    EXPECT_EQ(is_number(c.text, Number_test::first_fault_decides), c.first_fault_decides);
  }
}

// ---- Narrow and wide text -----------------------------------------------------------

TEST(append_string_to_wstring, WidensByZeroExtensionAndNarrowsBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::wstring wide;
  ORVEX::string_to_wstring(all, wide);
  ASSERT_EQ(wide.size(), 255u);
  // Byte b stands at index b - 1, since 0 is left out. The upper half matters most: where char is
  // signed, plain widening would turn 0xE9 into a negative value instead of 0xE9.
  for (int b = 1; b < 256; ++b) EXPECT_EQ(static_cast<unsigned long>(wide[b - 1]), static_cast<unsigned long>(b));
  std::string back;
  EXPECT_EQ(ORVEX::wstring_to_string(wide, back), all);

  std::wstring e_acute;
  ORVEX::cstr_to_wstring("\xE9", e_acute);
  EXPECT_EQ(e_acute, std::wstring(1, L'\x00E9'));
}

TEST(append_string_to_wstring, ReplacingFormsEmptyTheTargetAndAppendingFormsAdd) {
  // The calls build on one another through the same target, so their order matters. A null source
  // still empties the target in the replacing forms.
  std::wstring w = L"old";
  EXPECT_EQ(ORVEX::cstr_to_wstring("ab", w), L"ab");
  EXPECT_EQ(ORVEX::append_cstr_to_wstring("c", w), L"abc");
  EXPECT_EQ(ORVEX::append_string_to_wstring("d", w), L"abcd");
  EXPECT_EQ(ORVEX::cstr_to_wstring(nullptr, w), L"");
  std::string s = "old";
  EXPECT_EQ(ORVEX::wcstr_to_string(L"xy", s), "xy");
  EXPECT_EQ(ORVEX::append_wstring_to_string(L"\x0141z", s), "xyAz");  // low 8 bits of 0x141 are 0x41
  EXPECT_EQ(ORVEX::wcstr_to_string(nullptr, s), "");
}

// ---- Trimming -------------------------------------------------------------------------

TEST(strip_string, RemovesTheCharacterByMode) {
  struct Case {
    const char *text;
    uint8_t mode;
    char character;
    const char *expected;
  };
  // Mode 0 strips the front, 1 the end, 2 both, and 3 leaves the text alone. Mode 1 keeps the
  // first character even if it matches, so "/" stays "/" and "xxx" becomes "x", while modes 0 and
  // 2 can empty the text.
  const Case cases[] = {
      {"  a  ", 0, ' ', "a  "}, {"  a  ", 1, ' ', "  a"}, {"  a  ", 2, ' ', "a"}, {"  a  ", 3, ' ', "  a  "},
      {"   ", 1, ' ', " "},     {"   ", 2, ' ', ""},      {"   ", 0, ' ', ""},    {"", 0, ' ', ""},
      {"", 1, ' ', ""},         {"", 2, ' ', ""},         {"/", 1, '/', "/"},     {"xxx", 1, 'x', "x"},
      {"a/b//", 1, '/', "a/b"},
  };
  for (const Case &c : cases) {
    std::string s = c.text;
    EXPECT_EQ(ORVEX::strip_string(s, c.mode, c.character), c.expected) << '"' << c.text << "\" mode " << int(c.mode);
    std::wstring w, expected;
    ORVEX::cstr_to_wstring(c.text, w);
    ORVEX::cstr_to_wstring(c.expected, expected);
    EXPECT_EQ(ORVEX::strip_wstring(w, c.mode, static_cast<wchar_t>(c.character)), expected);
  }
}

}  // namespace

namespace {

TEST(ORVEX_str_to_uint16, ReadsDigitsAndStopsAtTheLimit) {
  // 65536 clamps to 65535; plain narrowing to 16 bits would give 0.
  const struct {
    const char *text;
    uint16_t value;
  } cases[] = {{"  42x", 42},          {"", 0},     {"abc", 0}, {"65535", 65535}, {"65536", 65535},
               {"99999999999", 65535}, {nullptr, 0}};
  for (const auto &c : cases) EXPECT_EQ(ORVEX_str_to_uint16(c.text, 10), c.value) << (c.text ? c.text : "null");
}

}  // namespace

TEST(number_in_field, ReadsOnlyAWholeFiniteNumber) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes in the length; from a plain literal the view would end at
  // the first one. Blanks around the number and zero bytes after it are ignored, but anything else
  // left over, as in "12.5 mm", makes the whole field no number. An empty optional keeps that case
  // apart from a field that really holds 0.
  const std::pair<std::string_view, std::optional<double>> cases[] = {
      {"12.5", 12.5}, {" -3 ", -3.0}, {"+4", 4.0},      {"1e2", 100.0}, {"0", 0.0},      {"  250\0\0"sv, 250.0},
      {"", {}},       {"   ", {}},    {"\0\0\0"sv, {}}, {"n/a", {}},    {"12.5 mm", {}}, {"12 5", {}},
      {"nan", {}},    {"inf", {}},    {"0x10", {}},     {"--1", {}},    {"+", {}},       {"+-1", {}},
      {"1,5", {}}};
  for (const auto &[text, number] : cases) EXPECT_EQ(ORVEX::number_in_field(text), number) << '"' << text << '"';
}

// Short decimals are read by their own exact method: the double is from_chars's,
// bit for bit, at every count of digits and place of the point.
TEST(number_in_field, ReadsShortDecimalsAsFromCharsDoes) {
  // The texts have up to 17 digits, more than short_decimal takes, so the longer ones must still
  // be answered, and just as exactly.
  for (const std::string &text : test_support::random_short_decimal_texts(200000)) {
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const std::optional<double> read = ORVEX::number_in_field(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << text;
  }
}

TEST(short_decimal, TakesOnlyDigitsWithOnePointBetweenThem) {
  // The limit lies between 15 and 16 digits: any integer of 15 digits is below 2^53 and exact in a
  // double, while 9999999999999999 is above it. Unlike ORVEX_str_to_float64, this reader refuses
  // ".5", "5." and a leading plus.
  const std::pair<std::string_view, std::optional<double>> cases[] = {{"0", 0.0},
                                                                      {"-0", -0.0},
                                                                      {"12.5", 12.5},
                                                                      {"-99.00", -99.0},
                                                                      {"007", 7.0},
                                                                      {"123456789012345", 123456789012345.0},
                                                                      {"1234567890123456", {}},
                                                                      {"", {}},
                                                                      {"-", {}},
                                                                      {".5", {}},
                                                                      {"-.5", {}},
                                                                      {"5.", {}},
                                                                      {"1.2.3", {}},
                                                                      {"+5", {}},
                                                                      {"1e2", {}},
                                                                      {" 5", {}},
                                                                      {"5 ", {}},
                                                                      {"--5", {}},
                                                                      {"5-", {}},
                                                                      {"1,5", {}},
                                                                      {"0x1", {}},
                                                                      {".", {}}};
  for (const auto &[text, number] : cases) {
    const std::optional<double> read = ORVEX::short_decimal(text);
    // Must come before the dereference below: once both sides agree, number alone tells that read
    // holds a value.
    ASSERT_EQ(read.has_value(), number.has_value()) << '"' << text << '"';
    if (number) {
      // Bits are compared so that "-0" has to give a negative zero.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*number)) << text;
    }
  }
}
