// The rules of the weather-generator converter's record generation that
// differ from the newest build: units entries appended to a list, the count
// of numbered sections and the labelled enumeration's constructors.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/data_record_weather_generator.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/labeled_enum_weather_generator.h"
#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/vv_enumerated_section_weather_generator.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/validate/labeled_units_enum.h"
#include "orvex/validate/valid_number.h"

namespace {

using weather_generator::ORVEX::Data_record;

std::vector<std::string> keys_of(ORVEX::Bidirectional_list &entries) {
  std::vector<std::string> keys;
  ORVEX::for_each_item(entries, [&](ORVEX::Item *item) {
    // A fresh buffer for each entry; the key is stored as a string of its own in the vector before
    // the buffer goes out of scope.
    std::string key;
    keys.push_back(static_cast<ORVEX::VV_abstract_entry *>(item)->get_key(key));
  });
  return keys;
}

TEST(weather_generator_Data_record, ShownUnitsAreAppendedToTheListWithoutALookUp) {
  float awc = 0.2f;
  static const uint32_t alternatives[] = {0x2043, 0};
  ORVEX::Valid_float32 number(awc, 0x2043, "awc", 3, 0.2f, 0.0f, 1.0f, 0.0f, 1.0f, "mm", "Water capacity", "");
  Data_record record("soil");
  record.expect_structure(false);
  ORVEX::Bidirectional_list entries;

  // Units that are not shown declare nothing.
  EXPECT_FALSE(record.expect_parameter_units(number, entries));
  EXPECT_EQ(entries.count(), 0u);

  number.set_alt_units_codes(alternatives);
  EXPECT_TRUE(record.expect_parameter_units(number, entries));
  // The order matters below: index 0 is the entry for the stored units and index 1 the one for the
  // shown units.
  EXPECT_EQ(keys_of(entries), (std::vector<std::string>{"awc_units", "awc_units_shown"}));
  // Bound to the stored and to the shown units.
  static_cast<ORVEX::VV_abstract_entry *>(entries.get_at(0))->set_str("cm");
  // Two different units are set so that entries bound to the same code, or bound the wrong way
  // round, would show.
  static_cast<ORVEX::VV_abstract_entry *>(entries.get_at(1))->set_str("m");
  EXPECT_EQ(number.ref_units_code().get(), ORVEX::Labeled_units_enum::units_code_of("cm"));
  EXPECT_EQ(number.ref_shown_units_code().get(), ORVEX::Labeled_units_enum::units_code_of("m"));
  // Guards the two checks above: they would prove little if both unit names led to one code.
  EXPECT_NE(number.ref_units_code().get(), number.ref_shown_units_code().get());

  // No look-up: a second call appends two more; the section is not touched.
  EXPECT_TRUE(record.expect_parameter_units(number, entries));
  // Two entries from the first successful call and two from this one, with the same keys repeated.
  EXPECT_EQ(entries.count(), 4u);
  // The entries went only to the list passed in, so the record's current section does not know the
  // key.
  EXPECT_EQ(record.get_current_section()->find_entry("awc_units"), nullptr);
}

using Older_layer_family = weather_generator::ORVEX::VV_enumerated_section<test_records::Layer_family>;

// Runs both generations of the count rule side by side. With 3 and 5, both stay at 3 when the
// count is kept and rise to 5 when it is not; 2 never lowers 3. They differ only for a kept count
// of 0 with 5 offered: the older family takes 5, the newest stays at 0.
TEST(weather_generator_VV_enumerated_section, AKeptCountGrowsOnlyWhileItIs0) {
  struct Case {
    uint16_t count;
    uint16_t new_count;
    bool keep_when_set;
    // The count each generation must hold after the call.
    uint16_t older;
    uint16_t newest;
  } cases[] = {
      {3, 5, true, 3, 3}, {3, 5, false, 5, 5}, {3, 2, false, 3, 3}, {0, 5, true, 5, 0}, {0, 0, true, 0, 0},
  };
  for (const Case &c : cases) {
    ORVEX::Bidirectional_list none;
    Older_layer_family older(none);
    test_records::Layer_family newest(none);
    // Writes the starting count directly, so that the rule under test does not already act on it.
    older.ref_count() = c.count;
    newest.ref_count() = c.count;
    older.set_count(c.new_count, c.keep_when_set);
    newest.set_count(c.new_count, c.keep_when_set);
    EXPECT_EQ(older.get_count(), c.older) << c.count << " " << c.new_count << " " << c.keep_when_set;
    EXPECT_EQ(newest.get_count(), c.newest) << c.count << " " << c.new_count << " " << c.keep_when_set;
  }
}

// Shows the effect of the differing rule on a whole read. The text announces two layers while the
// family starts empty: the older rule lets the count rise from 0 to 2 and the list gets two
// elements, the newest keeps 0 and the list stays empty.
TEST(weather_generator_VV_enumerated_section, AFileReadWithoutAssignmentGivesAnEmptyFamilyItsCount) {
  for (const bool older_rule : {true, false}) {
    ORVEX::Bidirectional_list layers;
    Data_record record("soil");
    record.expect_structure(false);
    if (older_rule)
      record.expect_enumerated_section(std::make_unique<Older_layer_family>(layers));
    else
      record.expect_enumerated_section(std::make_unique<test_records::Layer_family>(layers));
    std::istringstream in("[soil]\nlayer:count=2\n[layer:1]\nthickness=0.1\n[layer:2]\nthickness=0.2\n");
    ORVEX::VV_File file(nullptr);
    // The third argument asks for a read without assignment, the case in which a count is kept.
    file.read(in, record, true, false);
    EXPECT_EQ(layers.count(), older_rule ? 2u : 0u) << older_rule;
  }
}

// A format kind of this generation, holding its own value.
class Format_kind : public weather_generator::ORVEX::Labeled_enum {
public:
  using Labeled_enum::Labeled_enum;
  int32_t get_int32() const override { return value; }
  // Stores the value and answers what was stored. The base calls this at the end of set_label,
  // also for a text that did not match.
  int32_t set_int32(int32_t new_value) override { return value = new_value; }

private:
  int32_t value = 0;
};

TEST(weather_generator_Labeled_enum, IsMadeWithoutTablesOrWithLabelsOnly) {
  // Static because the enumeration keeps only the pointer to the table. The position is the value,
  // so "Excel" is 2, and the null ends the table.
  static const char *const labels[] = {"text", "dBase", "Excel", nullptr};
  Format_kind labelled(labels);
  EXPECT_TRUE(labelled.set_label("Excel"));
  EXPECT_EQ(labelled.get_int32(), 2);
  std::string label;
  EXPECT_STREQ(labelled.append_label_to(label), "Excel");
  EXPECT_FALSE(labelled.has_descriptions());
  std::string description;
  EXPECT_STREQ(labelled.append_description_to(description), "Excel");  // the label stands for it
  // The failed look-up also changes the value: it drops from 2 to 0.
  EXPECT_FALSE(labelled.set_label("CSV"));
  EXPECT_EQ(labelled.get_int32(), 0);

  Format_kind bare;  // no table: the value in decimal
  // Digits are accepted as a label only because no table is bound.
  EXPECT_TRUE(bare.set_label("7"));
  EXPECT_EQ(bare.get_int32(), 7);
  std::string number;
  EXPECT_STREQ(bare.append_label_to(number), "7");
  EXPECT_FALSE(bare.has_descriptions());
}

}  // namespace
