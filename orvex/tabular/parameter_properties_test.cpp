/*
 * Checks how the properties answer when values are missing, when units codes and formats are made
 * on request and kept, and which values a section leaves alone. Some tests set the public fields
 * and ask the queries directly, while Properties_record carries text and number properties through
 * a file together. The last two tests check the labels, codes and defaults of enumerations.
 */
#include "orvex/tabular/parameter_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/tabular_codes.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

// String and number properties declared in the primary section "value".
class Properties_record : public Data_record {
public:
  Properties_record() : Data_record("value") {}
  // Both sets of properties share one section, text entries before number entries. This works
  // because their keys do not overlap; "width", for instance, is declared by the number properties
  // alone.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    text.setup_structure(*this, for_write);
    number.setup_structure(*this, for_write);
    set_has_structure(true);
    return true;
  }
  Parameter_properties_string text;
  Parameter_number_properties number;
};

// Properties over a Field that overrides nothing.
class Bare_properties : public Parameter_properties_abstract {};

TEST(Parameter_properties_string, KeyIsNameElseShortNameElseCaption) {
  struct Case {
    const char *name, *name_short, *caption, *key;
  };
  // In the second row get_name answers the short name, so the caption is not consulted. In the
  // last row the key is an empty text and not null, because the caption is a string object that
  // always has a text.
  const Case cases[] = {
      {"depth", "d", "Depth", "depth"}, {"", "d", "Depth", "d"}, {"", "", "Depth", "Depth"}, {"", "", "", ""}};
  for (const Case &c : cases) {
    Parameter_properties_string properties;
    properties.name = c.name;
    properties.name_short = c.name_short;
    properties.caption = c.caption;
    EXPECT_STREQ(properties.get_key(), c.key) << c.key;
    EXPECT_TRUE(properties.is_key_string(c.key)) << c.key;
  }
}

TEST(Parameter_properties_string, KeyComparesCaseSensitivelyAndNamesStandInForEachOther) {
  Parameter_properties_string properties;
  properties.name = "Depth";
  EXPECT_FALSE(properties.is_key_string("depth"));
  EXPECT_STREQ(properties.get_name_short(), "Depth");
  // With the name emptied, the substitution is checked in the other direction.
  properties.name.clear();
  properties.name_short = "d";
  EXPECT_STREQ(properties.get_name(), "d");
}

TEST(Parameter_properties_string, FieldWithoutOverridesAnswersNothing) {
  const Bare_properties bare;
  const Field &field = bare;
  for (const char *text : {field.get_name(), field.get_name_short(), field.get_caption(), field.get_hint(),
                           field.get_reserved(), field.get_ontology(), field.get_units_caption(), field.get_format()})
    EXPECT_EQ(text, nullptr);
  EXPECT_EQ(field.get_units_code(), 0u);
  EXPECT_EQ(field.get_variable_code(), 0u);
  EXPECT_EQ(bare.get_key(), nullptr);
  // A null key matches the empty string instead of being dereferenced or matching nothing.
  EXPECT_TRUE(bare.is_key_string(""));
  EXPECT_EQ(bare.get_date_format(), nullptr);  // no format text
}

TEST(Parameter_properties_string, UnitsCodeIsReadFromTheCaptionOnlyWhileItIs0) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "value.dat";
  Properties_record record;
  record.text.units_caption = "%";
  // This query also stores the code it finds in units. The write below depends on that: the
  // "units" entry is written from the stored code and not from the caption.
  EXPECT_EQ(record.text.get_units_code(), 0x0003u);
  test_support::write_document(path.c_str(), record);
  const std::string written = test_support::read_file(path).value_or("");
  // The line breaks on both sides make this match a whole line, so only an entry with exactly this
  // key and value counts.
  EXPECT_NE(written.find("\nunits=%\n"), std::string::npos) << written;

  Parameter_properties_string given;
  // A code that is not 0 wins over the caption, although "%" alone would give 0x0003.
  given.units.set(0x2000);
  given.units_caption = "%";
  EXPECT_EQ(given.get_units_code(), 0x2000u);
  given.units.set(0);
  // A caption that names no known units leaves the code at 0, so a later query can still pick up a
  // corrected caption.
  given.units_caption = "no such units";
  EXPECT_EQ(given.get_units_code(), 0u);
}

TEST(Parameter_properties_string, FormatsAreMadeOnceFromTheUnitsCaption) {
  Parameter_properties_string empty;
  // An empty units caption is still a text, not null, so a format is made here, unlike for
  // Bare_properties above. The second request must answer the same object.
  const Date_format *first = empty.get_date_format();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(empty.get_date_format(), first);
  ASSERT_NE(empty.get_time_format(), nullptr);
  EXPECT_EQ(empty.get_time_format()->ordering, Time_format::no_time);

  Parameter_properties_string dated;
  dated.units_caption = "YYYY-MM-DD";
  ASSERT_NE(dated.get_date_format(), nullptr);
  EXPECT_EQ(dated.get_date_format()->separator, '-');
  // The two formats are made separately, each at its own first request. The time format is first
  // asked for now and follows "HH:MM", while the date format keeps the '-' from the earlier
  // caption.
  dated.units_caption = "HH:MM";  // not remade
  EXPECT_EQ(dated.get_time_format()->ordering, Time_format::hours_minutes);
  EXPECT_EQ(dated.get_date_format()->separator, '-');
}

TEST(Parameter_number_properties, DefaultsAndASectionChangingOnlyItsKeys) {
  test_support::Temporary_folder folder;
  Properties_record record;
  // The reference follows the record, so the checks after reading see the changed values.
  const Parameter_number_properties &number = record.number;
  EXPECT_EQ(number.get_min_warning(), -999999.0f);
  EXPECT_EQ(number.get_max_warning(), 999999.0f);
  EXPECT_EQ(number.get_min_error(), -999999.0f);
  EXPECT_EQ(number.get_max_error(), 999999.0f);
  EXPECT_EQ(number.get_width(), 0);
  EXPECT_EQ(number.start, 0);
  EXPECT_EQ(number.get_precision(), 3);
  EXPECT_EQ(number.get_radix(), 10);

  // Only two keys are given: precision goes from 3 to 5 and width from 0 to 12, while radix and
  // the ranges must keep their defaults.
  const std::string path = folder.write("value.dat", "[value]\nprecision=5\nwidth=12\n");
  ASSERT_TRUE(VV_File(path.c_str()).get(record));
  EXPECT_EQ(number.get_precision(), 5);
  EXPECT_EQ(number.get_width(), 12);
  EXPECT_EQ(number.get_radix(), 10);
  EXPECT_EQ(number.get_max_error(), 999999.0f);
}

TEST(Data_type_clad, LabelsAndCodes) {
  Data_type_clad type;
  EXPECT_TRUE(type.is(13));
  std::string label;
  EXPECT_STREQ(type.append_label_to(label), "char");
  EXPECT_TRUE(type.set_label("float32"));
  EXPECT_EQ(type.get_int32(), 7);
  EXPECT_EQ(type.set_int32(16), 16);
  // Labels are appended, so the string is emptied to hold only the next one.
  label.clear();
  EXPECT_STREQ(type.append_label_to(label), "wstring");
}

// The same code has a different label in each enumeration, so codes cannot be carried from one to
// the other.
TEST(Tabulation_clad, CodeThreeDiffersFromRelativeTo) {
  const Tabulation_clad tabulation(3);
  const Relative_to_clad relative(3);
  std::string a, b;
  EXPECT_STREQ(tabulation.append_label_to(a), "character");
  EXPECT_STREQ(relative.append_label_to(b), "block");
  EXPECT_TRUE(Tabulation_clad().is(Tabulation_clad::delimit));
  EXPECT_TRUE(Relative_to_clad().is(Relative_to_clad::file));
}

}  // namespace
}  // namespace ORVEX
