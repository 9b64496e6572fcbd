/*
 * Checks which section of a console record is current before, during and after its structure is
 * declared, and when new sections may still appear. The record used here declares entries in two
 * sections and ends in the second, so a test can tell a section that was kept from one that was
 * reset.
 */
#include "orvex/dbase/data_record_console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ORVEX::VV_Section;

// Declares "value" in the primary section and "extra" in section "more",
// which it leaves current.
class Declared : public ORVEX::console::Data_record {
public:
  Declared() : ORVEX::console::Data_record("convert") {}
  bool expect_structure(bool for_write) override {
    // Comes first because it clears has-structure, which is set again only once the declarations
    // are finished.
    ORVEX::console::Data_record::expect_structure(for_write);
    expect_int32("value", value);
    set_current_section("more");
    expect_int32("extra", extra);
    set_has_structure(true);
    return true;
  }
  std::int32_t value = 0;
  std::int32_t extra = 0;
};

TEST(console_Data_record, NewRecordHoldsItsPrimarySectionAsCurrent) {
  Declared record;
  ASSERT_EQ(record.get_sections().count(), 1u);
  ASSERT_NE(record.get_current_section(), nullptr);
  EXPECT_EQ(record.get_current_section()->get_name(), "convert");
  EXPECT_EQ(record.set_current_section(""), record.get_current_section());
  EXPECT_EQ(record.set_current_section("")->get_name(), "convert");
}

TEST(console_Data_record, UndeclaredSectionsAfterTheStructureOnlyWhenPreserved) {
  Declared record;
  ASSERT_TRUE(record.get_start());
  EXPECT_EQ(record.get_sections().count(), 2u);
  // With the structure complete, an undeclared name gives none and adds no section, so the count
  // stays at "convert" and "more".
  EXPECT_EQ(record.set_current_section("unknown"), nullptr);
  EXPECT_EQ(record.get_sections().count(), 2u);
  record.set_preserve_unexpected_entries(true);
  VV_Section *section = record.set_current_section("unknown");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->get_name(), "unknown");
  EXPECT_EQ(record.get_sections().count(), 3u);
}

TEST(console_Data_record, DeclaringTheStructureKeepsTheCurrentSection) {
  Declared record;
  record.set_current_section("other");
  // The qualified call bypasses the override above, so no entries are declared and "other" can
  // remain current.
  record.ORVEX::console::Data_record::expect_structure(false);
  EXPECT_EQ(record.get_current_section()->get_name(), "other");
  EXPECT_FALSE(record.has_structure());
  // get_start leaves the section that the declarations made current.
  Declared started;
  ASSERT_TRUE(started.get_start());
  EXPECT_TRUE(started.has_structure());
  EXPECT_EQ(started.get_current_section()->get_name(), "more");
}

TEST(console_Data_record, DeclaringAKeyTwiceGivesOneEntry) {
  Declared record;
  std::int32_t other = 0;
  auto *first = record.expect_int32("count", record.value);
  // The second call hands back the first entry although it names another variable.
  EXPECT_EQ(record.expect_int32("count", other), first);
  EXPECT_EQ(record.get_current_section()->get_entries().count(), 1u);
}

}  // namespace
