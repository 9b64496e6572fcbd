/*
 * Tests the wide number test against a table of texts and characters above the byte range, and the
 * appended number text with radix, width and fill.
 */
#include "orvex/string/wide_string_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(ORVEX_is_number, DecidesLikeTheNarrowTest) {
  struct Case {
    const wchar_t *text;
    bool expected;
  };
  // The mark settles the answer where it follows a digit: "1.e5" passes before its letter is met,
  // while "1e5" meets the letter first. It also lets "12-3.5" pass although "12-3" does not.
  const Case cases[] = {
      {L"12.5", true}, {L".5", true},    {L"-12", true},    {L"12 kg", true}, {L"kg 12", false},
      {L"1e5", false}, {L"12-3", false}, {L"12-3.5", true}, {L"", true},      {L"   ", true},
      {L"12", true},   {L"abc", false},  {L"5-", false},    {L"1.e5", true},  {L"12\t", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ORVEX_is_number(c.text, L'.'), c.expected) << '"' << testing::PrintToString(std::wstring(c.text)) << '"';
  EXPECT_TRUE(ORVEX_is_number(nullptr, L'.'));
}

TEST(ORVEX_is_number, LooksAtTheLowByteOnly) {
  const wchar_t high_digit[] = {static_cast<wchar_t>(0x0131), 0};  // low byte '1'
  EXPECT_TRUE(ORVEX_is_number(high_digit, L'.'));
  const wchar_t high_digits_then_mark[] = {static_cast<wchar_t>(0x0531), static_cast<wchar_t>(0x012E), 0};
  EXPECT_TRUE(ORVEX_is_number(high_digits_then_mark, L'.'));              // low bytes "1."
  const wchar_t high_letter[] = {L'1', static_cast<wchar_t>(0x0165), 0};  // low byte 'e'
  EXPECT_FALSE(ORVEX_is_number(high_letter, L'.'));
  EXPECT_FALSE(ORVEX_is_number(L"12,5x", L'.'));
  // With the comma as mark the answer is reached at "12,", before the x that fails the same text
  // above.
  EXPECT_TRUE(ORVEX_is_number(L"12,5x", L','));
}

TEST(ORVEX_append_uint32_to_wstring, AppendsWidenedDigits) {
  std::wstring text = L"n=";
  // 255 is FF in radix 16, filled to four places; comparing addresses shows that the target itself
  // comes back.
  EXPECT_EQ(&ORVEX_append_uint32_to_wstring(255, text, 16, 4, '0'), &text);
  EXPECT_EQ(text, L"n=00FF");
  ORVEX_append_uint32_to_wstring(4294967295u, text);
  EXPECT_EQ(text, L"n=00FF4294967295");
  std::wstring padded;
  EXPECT_EQ(ORVEX_append_uint32_to_wstring(7, padded, 10, 3, ' '), L"  7");
  // The width is a minimum: five digits stay whole at width 2.
  std::wstring longer;
  EXPECT_EQ(ORVEX_append_uint32_to_wstring(12345, longer, 10, 2, '0'), L"12345");
}

}  // namespace
