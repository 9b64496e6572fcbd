/*
 * Pins down how integer quality codes are classified, labelled, compared, invalidated and derived.
 * Quality_cowl works on a variable of its owner, whereas Quality_clad carries a code of its own,
 * so the table tests can build a temporary Quality_clad from a bare number. Lower codes rank as
 * better: 0 to 3 are the real ones, and a forced invalidate leaves 128. The closing tests cover
 * the free functions that raise a code by steps of derivation or choose the worse of two
 * qualities.
 */
#include "orvex/quality/quality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ORVEX::Quality_clad;
using ORVEX::Quality_cowl;

TEST(Quality_cowl, ClassifiesCodesByGroup) {
  struct Case {
    int32_t code;
    bool valid, real, zero, unknown;
  };
  // The rows sit on the edges of the groups: 3 and 4 part real from merely valid codes, 127 and
  // 128 part valid from invalid ones. 191 is both invalid and unknown, while 130 is invalid but
  // not unknown.
  const std::vector<Case> cases = {
      {0, true, true, true, false},      {1, true, true, false, false},    {3, true, true, false, false},
      {4, true, false, false, false},    {7, true, false, false, false},   {8, true, false, false, false},
      {33, true, false, false, false},   {127, true, false, false, false}, {128, false, false, false, false},
      {130, false, false, false, false}, {191, false, false, false, true},
  };
  for (const Case &c : cases) {
    // The case is const and Quality_cowl needs a variable it may write to, hence the local copy.
    int32_t variable = c.code;
    Quality_cowl quality(variable);
    EXPECT_EQ(quality.is_valid(), c.valid) << c.code;
    EXPECT_EQ(quality.is_real(), c.real) << c.code;
    EXPECT_EQ(quality.is_usable(), c.real) << c.code;
    EXPECT_EQ(quality.is_zero_code(), c.zero) << c.code;
    EXPECT_EQ(quality.is_unknown(), c.unknown) << c.code;
  }
  // Covers each code from 8 to 127, of which the table holds only three.
  for (int32_t code = 8; code < 128; ++code) EXPECT_FALSE(Quality_clad(code).is_real()) << code;
}

TEST(Quality_cowl, WritesThroughToTheOwnersVariable) {
  int32_t variable = 130;
  Quality_cowl quality(variable);
  quality.set_code(2);
  EXPECT_EQ(variable, 2);
  // Assigning a quality copies its code into the bound variable; the binding to that variable
  // stays.
  quality.assign_quality(Quality_clad(5));
  EXPECT_EQ(variable, 5);
  EXPECT_EQ(quality.set_int32(6), 6);
  EXPECT_EQ(variable, 6);
  // Comparing addresses shows that ref_quality hands back the object itself and not a copy.
  EXPECT_EQ(&quality.ref_quality(), static_cast<ORVEX::Quality *>(&quality));
}

// invalidate returns the code that results from the call: unforced it leaves 0 to 3 alone, forced
// it turns them into 128.
TEST(Quality_cowl, InvalidateKeepsRealCodesUnlessForced) {
  for (int32_t code : {0, 1, 2, 3}) {
    Quality_clad quality(code);
    EXPECT_EQ(quality.invalidate(false), code);
    EXPECT_EQ(quality.get_code(), code);
    EXPECT_EQ(quality.invalidate(true), 128);
  }
  // Codes that are invalid already are replaced too: 129 and 191 become 128, so their more
  // specific meaning is lost.
  for (int32_t code : {4, 5, 6, 7, 33, 129, 191}) {
    Quality_clad quality(code);
    EXPECT_EQ(quality.invalidate(false), 128) << code;
    EXPECT_EQ(quality.get_code(), 128) << code;
  }
}

TEST(Quality_cowl, ComposesLabels) {
  // From 16 to 113 the label joins two parts: code / 16 picks the source and code % 16 the
  // derivation. 33 is 2 * 16 + 1, hence "calc. from intrp.". Kind 7 has an empty label, so 113 = 7
  // * 16 + 1 ends after "from ". Codes such as 135 and 255, which have no text of their own, read
  // "invalid".
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "measured"},
      {6, "generated"},
      {7, ""},
      {16, "msrd. from calc."},
      {24, "derived from calc."},
      {33, "calc. from intrp."},
      {64, "msrd. from est."},
      {113, "calc. from "},
      {128, "invalid"},
      {129, "out of range"},
      {130, "missing (may be optional)"},
      {131, "warning: out of range"},
      {132, "warning: out of range (low)"},
      {133, "warning: out of range (high)"},
      {137, "error: out of range"},
      {138, "error: out of range (low)"},
      {139, "error: out of range (high)"},
      {191, "unknown"},
      {135, "invalid"},
      {255, "invalid"},
  };
  for (const auto &[code, label] : cases) {
    EXPECT_EQ(Quality_clad(code).compose_label(), label) << code;
    EXPECT_EQ(Quality_clad(code).get_label(), label) << code;
  }
}

TEST(Quality_cowl, LabelsOfOneCallSurviveTheNext) {
  const std::string first = Quality_clad(130).compose_label();
  const std::string second = Quality_clad(0).compose_label();
  EXPECT_EQ(first, "missing (may be optional)");
  EXPECT_EQ(second, "measured");
}

TEST(Quality_cowl, ReadsAndWritesKindLabels) {
  Quality_clad quality(191);
  EXPECT_TRUE(quality.set_label("interpolated"));
  EXPECT_EQ(quality.get_code(), 2);
  // The capital M shows that the case of the letters does not matter here.
  EXPECT_TRUE(quality.set_label("Measured"));
  EXPECT_EQ(quality.get_code(), 0);
  // Starting from 4 shows that a label naming no kind does more than return false: the code ends
  // up as 0, not as the 4 it was before.
  quality.set_code(4);
  EXPECT_FALSE(quality.set_label("missing (may be optional)"));
  EXPECT_EQ(quality.get_code(), 0);
  quality.set_code(5);
  std::string text = "q=";
  // The returned C string is the whole text including what stood there before, not just the part
  // appended.
  EXPECT_STREQ(quality.append_label_to(text), "q=forecasted");
  EXPECT_FALSE(quality.has_descriptions());
  EXPECT_EQ(quality.max_label_length(), 50);
}

// Equal codes count as "same or better" but as neither better nor worse. The comparisons take a
// bare code or another quality.
TEST(Quality, ComparesLowerCodesAsBetter) {
  EXPECT_TRUE(Quality_clad(0).is_same_or_better_than(130));
  EXPECT_TRUE(Quality_clad(130).is_same_or_better_than(130));
  EXPECT_FALSE(Quality_clad(191).is_same_or_better_than(130));
  EXPECT_TRUE(Quality_clad(1).is_worse_than(0));
  EXPECT_FALSE(Quality_clad(0).is_worse_than(0));
  EXPECT_TRUE(Quality_clad(0).is_better_than(Quality_clad(1)));
  EXPECT_FALSE(Quality_clad(1).is_better_than(Quality_clad(1)));
  EXPECT_TRUE(Quality_clad(1).is_same_or_better_than(Quality_clad(1)));
  EXPECT_FALSE(Quality_clad(2).is_same_or_better_than(Quality_clad(1)));
}

// Covers the copy constructor and the assignment separately. If either left the two objects
// sharing a code, the later set_code on one would show up in the other.
TEST(Quality_clad, CopyOwnsItsOwnCode) {
  Quality_clad original(2);
  Quality_clad copy(original);
  copy.set_code(130);
  EXPECT_EQ(original.get_code(), 2);
  EXPECT_EQ(copy.get_code(), 130);
  original = copy;
  original.set_code(4);
  EXPECT_EQ(copy.get_code(), 130);
  EXPECT_EQ(original.get_code(), 4);
}

TEST(Quality, FastCodeAccessReadsAndWritesTheCodeOfGetCode) {
  // Every way a quality is made, copied or assigned: the fast access and
  // get_code/set_code work on one variable, and never on another quality's.
  int32_t variable = 7;
  Quality_cowl bound(variable);
  const Quality_cowl bound_copy(bound);  // shares the owner's variable
  Quality_clad owned(3);
  Quality_clad owned_copy(owned);
  // Starts at 9 so that the assignment has a differing code to replace.
  Quality_clad assigned(9);
  assigned = owned;
  // The case holds a reference, so the loop changes the objects above and the checks after it see
  // the results.
  struct Case {
    const char *name;
    ORVEX::Quality &quality;
  };
  const std::vector<Case> cases = {{"bound", bound},
                                   {"copy of bound", const_cast<Quality_cowl &>(bound_copy)},
                                   {"owned", owned},
                                   {"copy of owned", owned_copy},
                                   {"assigned", assigned}};
  // Each case gets its own number, 21 to 25 through the fast access and then 121 to 125 through
  // set_code, so a write that lands in another quality can be told by its value.
  int32_t code = 20;
  for (const Case &c : cases) {
    ++code;
    ASSERT_NE(c.quality.code_variable(), nullptr) << c.name;
    c.quality.set_code_fast(code);
    EXPECT_EQ(c.quality.get_code(), code) << c.name;
    c.quality.set_code(code + 100);
    EXPECT_EQ(c.quality.get_code_fast(), code + 100) << c.name;
  }
  // bound and its copy share one variable, which keeps the copy's later write, 122. The owned
  // qualities still hold the numbers of their own turns, 123 to 125.
  EXPECT_EQ(variable, bound_copy.get_code());
  EXPECT_EQ(owned.get_code(), 123);
  EXPECT_EQ(owned_copy.get_code(), 124);
  EXPECT_EQ(assigned.get_code(), 125);
}

TEST(ZEB_XXX_from_quality, RaisesTheDerivationAndKeepsTheSourceKind) {
  struct Case {
    int32_t quality;
    uint8_t increment;
    uint8_t expected;
  };
  // A plain kind moves up to the sixteens and the increment fills the low part: 2 with 1 gives 2 *
  // 16 + 1 = 33. A derived code only has its low part raised, up to 15: 72 is 4 * 16 + 8, and 8 +
  // 10 stops at 15, giving 79. Codes from 128 up stay as they are. In the row 17 with 255, 1 + 255
  // is 0 in eight bits, giving 16.
  const std::vector<Case> cases = {
      {0, 1, 1},  {2, 1, 33},  {33, 1, 34},  {47, 1, 47}, {130, 1, 130}, {191, 4, 191},
      {4, 4, 68}, {68, 4, 72}, {72, 10, 79}, {6, 0, 96},  {17, 255, 16}, {128, 0, 128},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZEB_XXX_from_quality(c.quality, c.increment), c.expected) << c.quality << " + " << int(c.increment);
  // The same results as an increment of 1 gives in the table above.
  EXPECT_EQ(ZEB_calculated_from(0), 1);
  EXPECT_EQ(ZEB_calculated_from(2), 33);
  EXPECT_EQ(ZEB_calculated_from(130), 130);
}

// The result refers to one of the arguments, so the test compares addresses and uses named
// objects; equal codes could not be told apart by value.
TEST(worse_quality, HigherCodeAndTheSecondOnEqualCodes) {
  const ORVEX::Quality_clad measured(0), estimated(4), other_measured(0);
  EXPECT_EQ(&ORVEX::worse_quality(measured, estimated), &estimated);
  EXPECT_EQ(&ORVEX::worse_quality(estimated, measured), &estimated);
  EXPECT_EQ(&ORVEX::worse_quality(measured, other_measured), &other_measured);
}

TEST(derived_quality, StepsOfDerivation) {
  const struct {
    int32_t code;
    uint8_t steps;
    int32_t expected;
  } cases[] = {{0, 1, 1}, {4, 1, 0x41}, {0x41, 2, 0x43}, {0x4E, 4, 0x4F}, {130, 1, 130}, {191, 6, 191}, {136, 2, 136}};
  for (const auto &c : cases)
    EXPECT_EQ(ORVEX::derived_quality(c.code, c.steps), c.expected) << c.code << " " << int(c.steps);
  EXPECT_EQ(ORVEX::derived_quality(ORVEX::Quality_clad(0), 6), 6);
}
