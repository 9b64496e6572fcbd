/*
 * Checks how Number_keyed converts, prints and matches keys, using a small owner class that binds
 * a local variable. Most tests look at the value answered or at the variable itself, so that the
 * conversion and the store are both seen.
 */
#include "orvex/validate/number_keyed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Binds one variable of each type, as an owner does.
class Keyed : public ORVEX::Number_keyed {
public:
  template <typename T>
  Keyed(T &variable, const char *key) {
    // The type of the variable picks the bind overload and with it the type code, so no test names
    // a code.
    bind(variable);
    set_key(key);
  }
  template <typename T>
  Keyed(T &variable, const wchar_t *key) {
    bind(variable);
    set_key(key);
  }
};

}  // namespace

TEST(Number_keyed, SetsNumbersFromTextByType) {
  float f = 0;
  Keyed real(f, "r");
  EXPECT_TRUE(real.set_str("2.5"));
  EXPECT_EQ(f, 2.5f);

  int16_t i = 0;
  Keyed integer(i, "i");
  EXPECT_TRUE(integer.set_str("2.9"));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(integer.set_str("-2.9"));
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(integer.set_str("abc"));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(integer.set_str(nullptr));
  EXPECT_TRUE(integer.set_wstr(L" 17.2 kg"));
  EXPECT_EQ(i, 17);
  EXPECT_FALSE(integer.set_wstr(nullptr));
}

TEST(Number_keyed, CutsIntegersToTheirWidth) {
  int16_t i16 = 0;
  EXPECT_EQ(Keyed(i16, "k").set_value_as_float64(40000.0), -25536.0);
  EXPECT_EQ(i16, -25536);
  uint8_t u8 = 0;
  EXPECT_EQ(Keyed(u8, "k").set_value_as_float64(-1.0), 255.0);
  uint32_t u32 = 7;
  EXPECT_EQ(Keyed(u32, "k").set_value_as_float64(1099511627781.0), 5.0);  // 2^40 + 5
  // 1e300 is a multiple of 2^64, so its low bits are all 0.
  EXPECT_EQ(Keyed(u32, "k").set_value_as_float64(1e300), 0.0);
  int32_t i32 = 7;
  // The variable starts at 7, so an answer of 0 proves that NaN was stored as 0 and not skipped.
  EXPECT_EQ(Keyed(i32, "k").set_value_as_float64(std::nan("")), 0.0);
  int8_t i8 = 0;
  EXPECT_EQ(Keyed(i8, "k").set_value_as_float64(-128.7), -128.0);
  uint16_t u16 = 0;
  // The fraction is dropped before the cut; rounding would give 65536, which cuts to 0.
  EXPECT_EQ(Keyed(u16, "k").set_value_as_float64(65535.9), 65535.0);
  double f64 = 0;
  EXPECT_EQ(Keyed(f64, "k").set_value_as_float64(0.1), 0.1);
  float f32 = 0;
  // The answer is the float nearest to 0.1, widened again, which differs from the double 0.1.
  EXPECT_EQ(Keyed(f32, "k").set_value_as_float64(0.1), static_cast<double>(0.1f));
}

TEST(Number_keyed, AppendsValueInRadixOrDecimals) {
  uint8_t u8 = 255;
  std::string text = "v=";
  EXPECT_STREQ(Keyed(u8, "k").append_value_to(text, 0, 16), "v=FF");
  text.clear();
  EXPECT_STREQ(Keyed(u8, "k").append_value_to(text, 0, 0), "255");
  int32_t i32 = -42;
  text.clear();
  // The 3 decimals have no effect on an integer.
  EXPECT_STREQ(Keyed(i32, "k").append_value_to(text, 3, 10), "-42");
  double f64 = 1.25;
  text.clear();
  EXPECT_STREQ(Keyed(f64, "k").append_value_to(text, 3, 10), "1.250");
  float f32 = 2.5f;
  text.clear();
  // 2.5 lies halfway between 2 and 3, and the tie goes to the even digit.
  EXPECT_STREQ(Keyed(f32, "k").append_value_to(text, 0, 10), "2");
}

TEST(Number_keyed, MatchesWholeKeysOnly) {
  float f = 0;
  Keyed narrow(f, "depth");
  EXPECT_TRUE(narrow.is_key(std::string("depth")));
  EXPECT_FALSE(narrow.is_key(std::string("dept")));
  EXPECT_FALSE(narrow.is_key(std::string("depths")));
  Keyed wide(f, L"depth");
  EXPECT_TRUE(wide.is_key(std::wstring(L"depth")));
  EXPECT_FALSE(wide.is_key(std::wstring(L"dep")));
}

#ifndef NDEBUG
// The death checks need a live assert, hence the NDEBUG guard around this test.
TEST(Number_keyed, ComparingKeysOfTheOtherWidthStops) {
  float f = 0;
  Keyed narrow(f, "depth");
  Keyed wide(f, L"depth");
  EXPECT_DEATH(narrow.is_key(std::wstring(L"depth")), "key_is_wide");
  EXPECT_DEATH(wide.is_key(std::string("depth")), "!key_is_wide");
}
#endif
