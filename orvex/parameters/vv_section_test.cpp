/*
 * Checks how text lines reach the variables bound to a section's entries and come back out, and
 * how a family of numbered sections keeps its count in step with a list of elements. The section,
 * naming and count tests call the objects directly. The write and read tests go through VV_File,
 * with a file in a temporary folder or a string stream as the source. A layer family is one count
 * line in the main section plus one section per element, so these tests check both parts together.
 */
#include "orvex/parameters/vv_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using Names = std::vector<std::string>;
using test_records::Layer;
using test_records::Layer_family;

Names section_names(const Data_record &record) {
  Names names;
  // Names come out in list order, which the expected lists below rely on. The cast is unchecked,
  // so the list must hold nothing but VV_Section items.
  for_each_item(record.get_sections(),
                [&](Item *item) { names.push_back(static_cast<VV_Section *>(item)->get_name()); });
  return names;
}

TEST(VV_Section, AppliesLinesToDeclaredAndUnexpectedEntries) {
  VV_Section section("soil");
  float pH = 7.0f;
  section.append_entry(std::make_unique<VV_float32_entry>("pH", pH));

  // 6.5 has an exact binary form, so the bound float can be compared with plain equality.
  VV_abstract_entry *declared = section.add_entry("pH", "6.5", false);
  EXPECT_EQ(pH, 6.5f);
  EXPECT_TRUE(declared->is_encountered());
  section.add_entry("pH", "5.0", true);  // no-assign keeps the value being saved
  EXPECT_EQ(pH, 6.5f);

  VV_abstract_entry *unexpected = section.add_entry("colour", "red", false);
  ASSERT_NE(dynamic_cast<VV_unexpected_entry *>(unexpected), nullptr);
  // A second line with the same key goes to the entry already made: the pointer from the first
  // call now shows "blue", and the written text has a single colour line.
  section.add_entry("colour", "blue", false);
  EXPECT_EQ(static_cast<VV_unexpected_entry *>(unexpected)->ref_value(), "blue");
  EXPECT_EQ(section.add_entry("", "x", false), nullptr);

  std::ostringstream out;
  EXPECT_TRUE(section.write(out));
  EXPECT_EQ(out.str(), "[soil]\npH=6.50000000\ncolour=blue\n");

  // A section without entries writes nothing, not even its "[empty]" heading, and answers false.
  std::ostringstream empty_out;
  EXPECT_FALSE(VV_Section("empty").write(empty_out));
  EXPECT_EQ(empty_out.str(), "");
}

TEST(VV_container_enumerated_section, NamesElementSectionsFromItsBase) {
  struct Case {
    bool one_based;
    Names expected;
  };
  // "main" comes first in both lists because the record's own section precedes the element
  // sections. Three elements give the numbers 1 to 3 or 0 to 2.
  for (const Case &c : {Case{true, {"main", "layer:1", "layer:2", "layer:3"}},
                        Case{false, {"main", "layer:0", "layer:1", "layer:2"}}}) {
    Bidirectional_list layers;
    for (int i = 0; i < 3; ++i) layers.append(new Layer(0.1f * static_cast<float>(i + 1)));
    Data_record record("main");
    VV_enumerated_section *family = record.expect_enumerated_section(
        std::make_unique<VV_container_enumerated_section>("layer", layers, c.one_based));
    family->setup_structure(record, true);
    EXPECT_EQ(section_names(record), c.expected);
    EXPECT_EQ(family->get_count(), 3);
    // Setting up the element sections must leave the record on the section it started from, or
    // later entries would land in the last layer.
    EXPECT_EQ(record.get_current_section()->get_name(), "main");
    ASSERT_NE(record.find_section(c.expected[1])->find_entry("thickness"), nullptr);
  }
}

// Writes a record holding a layer family of the given layers.
std::string write_layers(const std::string &path, test_records::Soil_record &record) {
  VV_File file(path.c_str());
  // The same record is written again after another one rewrote the file.
  file.set_replace_changed_file(true);
  EXPECT_TRUE(test_support::write_document(file, record));
  // An unreadable file gives an empty text. A check that a section is absent would pass on that,
  // so the callers also look for the count line.
  return test_support::read_file(path).value_or("");
}

TEST(VV_container_enumerated_section, WritesTheCurrentCountAfterElementsWereRemoved) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "soil.VD_soil";
  test_records::Soil_record record;
  for (int i = 0; i < 5; ++i) record.layers.append(new Layer(1.0f + static_cast<float>(i)));
  write_layers(path, record);

  test_records::Soil_record read_back;
  ASSERT_TRUE(VV_File(path.c_str()).get(read_back));
  EXPECT_EQ(read_back.layers.count(), 5u);
  // Remove three layers, save, and the file holds two.
  for (int i = 0; i < 3; ++i) read_back.layers.delete_at(2);
  // Deleting index 2 three times removes the third, fourth and fifth layers, as later elements
  // move down. Two remain, so no section 3 may survive from the five-layer file.
  const std::string written = write_layers(path, read_back);
  EXPECT_NE(written.find("layer:count=2\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("[layer:3]"), std::string::npos) << written;

  // Also when the rewrite preserves unexpected entries of the old file.
  write_layers(path, record);  // five again
  test_records::Soil_record preserving;
  // Set before the file is read, so that the read already runs with preservation on. Sections of
  // deleted layers must still not be carried over as unexpected content.
  preserving.set_preserve_unexpected_entries(true);
  ASSERT_TRUE(VV_File(path.c_str()).get(preserving));
  while (preserving.layers.count() > 1) preserving.layers.delete_at(1);
  const std::string preserved = write_layers(path, preserving);
  EXPECT_NE(preserved.find("layer:count=1\n"), std::string::npos) << preserved;
  EXPECT_EQ(preserved.find("[layer:2]"), std::string::npos) << preserved;

  // Reading the result once more shows that the count line and the remaining sections agree.
  test_records::Soil_record final_read;
  ASSERT_TRUE(VV_File(path.c_str()).get(final_read));
  EXPECT_EQ(final_read.layers.count(), 1u);
}

TEST(VV_container_enumerated_section, ReadsTheCountBeforeOrAfterTheElementSections) {
  struct Case {
    const char *text;
    uint32_t layers;
    float second_thickness;
  };
  // The last case has a count line and no element sections: four layers are still made, and the
  // second keeps a thickness of 0.
  const Case cases[] = {
      {"[soil]\nlayer:count=3\n[layer:1]\nthickness=0.1\n[layer:2]\nthickness=0.2\n[layer:3]\nthickness=0.3\n", 3,
       0.2f},
      {"[soil]\nlayer:count=0\n", 0, 0.0f},
      {"[soil]\nlayer:count=4\n", 4, 0.0f},
  };
  for (const Case &c : cases) {
    test_records::Soil_record record;
    std::istringstream in(c.text);
    VV_File file(nullptr);
    record.get_start();
    EXPECT_TRUE(file.read(in, record, false, false));
    EXPECT_EQ(record.layers.count(), c.layers) << c.text;
    // Index 1 is the second layer and exists only from a count of 2 upwards.
    if (c.layers >= 2) {
      EXPECT_EQ(static_cast<Layer *>(record.layers.get_at(1))->thickness, c.second_thickness);
    }
    for (uint32_t i = 1; i <= c.layers; ++i) EXPECT_NE(record.find_section("layer:" + std::to_string(i)), nullptr) << i;
  }
}

TEST(VV_enumerated_section, KeepsItsCountWhenTheLineIsReadWithoutAssignment) {
  Bidirectional_list none;
  // The list is empty, so the count comes from set_count alone.
  Layer_family family(none);
  family.set_count(3, false);
  family.set_count(2, false);  // never shrinks while reading
  EXPECT_EQ(family.get_count(), 3);
  // With the second argument true the count stays at 3, although 7 would raise it.
  family.set_count(7, true);
  EXPECT_EQ(family.get_count(), 3);
  // With a count of 3 the valid numbers are 1 to 3, so 4 and 0 are both outside. A different
  // prefix or a suffix that is no number does not name an element at all.
  EXPECT_TRUE(family.names_element_beyond_count("layer:4"));
  EXPECT_TRUE(family.names_element_beyond_count("layer:0"));
  EXPECT_FALSE(family.names_element_beyond_count("layer:3"));
  EXPECT_FALSE(family.names_element_beyond_count("layers:9"));
  EXPECT_FALSE(family.names_element_beyond_count("layer:x"));
}

}  // namespace
}  // namespace ORVEX
