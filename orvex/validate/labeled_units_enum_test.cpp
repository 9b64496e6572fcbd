#include "orvex/validate/labeled_units_enum.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using ORVEX::Labeled_units_enum;

TEST(Labeled_units_enum, LabelIsTheAbbreviationAndDescriptionTheLongName) {
  const Labeled_units_enum percent(0x0003);
  std::string label, description;
  EXPECT_STREQ(percent.append_label_to(label), "%");
  EXPECT_STREQ(percent.append_description_to(description), "percent");
  EXPECT_TRUE(percent.has_descriptions());
  EXPECT_EQ(percent.get_int32(), 3);
}

TEST(Labeled_units_enum, SetLabelReadsUnitsTextsAndRefusesOthers) {
  Labeled_units_enum units(0x0003);
  EXPECT_TRUE(units.set_label("d"));
  EXPECT_EQ(units.get(), 0x1900u);
  EXPECT_TRUE(units.is_label("meter"));

  // A text that names no units clears the code.
  EXPECT_FALSE(units.set_label("xyz"));
  EXPECT_EQ(units.get(), 0u);
  EXPECT_FALSE(units.is_label("xyz"));
  EXPECT_FALSE(units.set_label(nullptr));
  // "m/xyz": the denominator is not recognised.
  EXPECT_FALSE(units.is_label("m/xyz"));
}

TEST(Labeled_units_enum, SetInt32StoresAndAnswersTheCode) {
  Labeled_units_enum units;
  EXPECT_EQ(units.set_int32(0x2000), 0x2000);
  EXPECT_EQ(units.get(), 0x2000u);
  std::string label;
  EXPECT_STREQ(units.append_label_to(label), "m");
}

TEST(Labeled_units_enum, MaximumLabelLengthIs30WhateverTheCode) {
  for (const ORVEX::Units_code code : {0x0000u, 0x0003u, 0x1900u, 0xA08A0603u})
    EXPECT_EQ(Labeled_units_enum(code).max_label_length(), 30) << code;
}

TEST(Labeled_units_enum, MarksALabelThatNamesNoUnits) {
  const std::pair<const char *, bool> cases[] = {{"mm", false},
                                                 {"-", false},
                                                 {"", false},
                                                 {"m3/s", true},
                                                 {"furlongs", true},
                                                 {"\xC2\xB0"
                                                  "C",
                                                  false}};
  for (const auto &[label, unread] : cases) {
    ORVEX::Labeled_units_enum units;
    units.set_label(label);
    EXPECT_EQ(units.label_unread(), unread) << label;
  }
  // A blank label asked later (an empty units caption) keeps the mark; units read clear it.
  ORVEX::Labeled_units_enum units;
  units.set_label("m3/s");
  units.set_label("");
  EXPECT_TRUE(units.label_unread());
  units.set_label("mm");
  EXPECT_FALSE(units.label_unread());
}
