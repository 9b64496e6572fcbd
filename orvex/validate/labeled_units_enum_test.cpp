/*
 * Checks Labeled_units_enum against known codes and against the units library itself. The first
 * tests fix single readings: label, description, code, length limit and the unread mark. The last
 * one gathers labels from the units tables and odd spellings, and compares the class with a direct
 * call of U_identify_units_code. It goes over the list twice, because the class keeps readings per
 * thread and a kept reading must equal a fresh one.
 */
#include "orvex/validate/labeled_units_enum.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvex/units/units_identify.h"
#include "orvex/units/units_tables.h"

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
  // A null label gives code 0 without the library being asked. It also counts as blank, so it
  // leaves the unread mark as it was.
  EXPECT_FALSE(units.set_label(nullptr));
  // "m/xyz": the denominator is not recognised.
  EXPECT_FALSE(units.is_label("m/xyz"));
}

// The code passes through int32 unchanged: 0x2000 goes in, comes back from the setter, and is then
// labelled "m".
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
  // The degree sign and the C are separate literals because a hex escape takes in all hex digits
  // that follow, and C is one of them.
  const std::pair<const char *, bool> cases[] = {{"mm", false},
                                                 {"-", false},
                                                 {"", false},
                                                 {"m3/s", true},
                                                 {"furlongs", true},
                                                 {"\xC2\xB0"
                                                  "C",
                                                  false}};
  for (const auto &[label, unread] : cases) {
    // A fresh object for each case starts with the mark off, so a mark left by one label cannot
    // reach the next.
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

// Every label of the units tables and odd spellings read as the units library
// reads them, the first time and again from what was kept.
TEST(Labeled_units_enum, LabelsReadAgainGiveTheLibrarysCodes) {
  // The list mixes blanks, unitless marks, date patterns, case variants, one- and two-byte degree
  // signs, quotients and a 300-character text, so that refused labels are read again as well as
  // accepted ones.
  std::vector<std::string> labels{"",         " ",
                                  "\t",       "-",
                                  "unitless", "xyz",
                                  "m/xyz",    "MM",
                                  "mm",       "MM/DD/YYYY",
                                  "yyyyddd",  "HH:MM",
                                  "degC",     "deg C",
                                  "degF",     "\xC2\xB0\x43",
                                  "\xBA\x43", "\xB0\x46",
                                  "mm/d",     "MJ/m2",
                                  "W m-2",    "kg.ha-1",
                                  "15min",    "2hr",
                                  "1A2B",     "FFFF",
                                  "Meter",    "METER",
                                  "mm ",      " mm",
                                  "d",        "DOY",
                                  "year",     "km/h",
                                  "m\xB2",    "%/d",
                                  "mm/mm",    std::string(300, 'x')};
  for (const auto &row : U_standard_definition_table) {
    if (row.description) labels.emplace_back(row.description);
    if (row.abbreviation) labels.emplace_back(row.abbreviation);
  }
  for (const auto &row : U_customary_units_def_table) {
    if (row.description) labels.emplace_back(row.description);
    if (row.abbreviation) labels.emplace_back(row.abbreviation);
  }
  for (const auto &row : U_other_units_def_table)
    if (row.label) labels.emplace_back(row.label);
  // Up to 25 x 128 = 3200 prefixed labels arise here. The class empties its store when it holds
  // 1024 readings, so a list longer than that also covers reading after the store was emptied.
  for (const auto &prefix : U_metric_system_label_table_pos)
    for (const auto &measure : U_generalized_measure_def_table)
      if (prefix.abbreviation && measure.abbreviation)
        labels.push_back(std::string(prefix.abbreviation) + measure.abbreviation);
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string &label : labels) {
      // The direct call goes past the kept readings and so serves as the reference on both passes.
      const ORVEX::Units_code library = U_identify_units_code(label);
      // One unrecognised 16-bit half is enough to spoil the whole code, as in "m/xyz".
      const bool recognised = (library & 0xFFFF) != 0xFFFF && (library >> 16) != 0xFFFF;
      EXPECT_EQ(Labeled_units_enum::units_code_of(label.c_str()), recognised ? library : 0u) << label;
      // Starting from percent makes a refused label prove that it clears the code: if 3 stayed,
      // set_label would answer true.
      Labeled_units_enum units(0x0003);
      // A recognised label may still have code 0, as "-" does; set_label then answers false
      // although the label is not unread.
      EXPECT_EQ(units.set_label(label.c_str()), recognised && library != 0) << label;
      const bool blank = label.find_first_not_of(" \t") == std::string::npos;
      EXPECT_EQ(units.label_unread(), !blank && !recognised) << label;
    }
  }
}
