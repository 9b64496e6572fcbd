// The parameter properties and table columns of the older library
// generation (the report format editor's build).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/parameter_properties.h"
#include "orvex/tabular/tabular_column.h"
#include "orvex/units/units_identify.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// The key=value lines of a written file's section, in order.
std::vector<std::string> lines_of(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  // The empty check comes first because front() needs at least one character. Section headings
  // start with '[' and drop out, so positions in the result count entries only. A file that cannot
  // be opened gives an empty list.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '[') lines.push_back(line);
  return lines;
}

// A line without '=' is kept whole, because find then answers npos and substr runs to the end;
// "name=Tmax" gives "name".
std::vector<std::string> keys_of(const std::vector<std::string> &lines) {
  std::vector<std::string> keys;
  for (const std::string &line : lines) keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

// A record with the single section "column", whose entries come from the Properties type under
// test. That type needs a default constructor and a setup_structure taking the record and the
// direction. The same record type serves for writing and for reading back.
template <typename Properties>
class One_section_record : public ORVEX::Data_record {
public:
  One_section_record() : ORVEX::Data_record("column") {}
  // The base class runs first, because the properties declare their entries in whatever section is
  // current at that moment.
  bool expect_structure(bool for_write) override {
    ORVEX::Data_record::expect_structure(for_write);
    properties.setup_structure(*this, for_write);
    set_has_structure(true);
    return true;
  }
  Properties properties;
};

TEST(Parameter_properties_string, OlderGenerationKeysAndAnswers) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "properties.TDF";
  One_section_record<legacy::ORVEX::Parameter_properties_string> record;
  // Only three of the nine values are set, yet all nine keys are expected below, so entries with
  // empty values are written too.
  record.properties.name = "Tmax";
  record.properties.width = 8;
  record.properties.description_URL = "https://example.org/tmax";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  EXPECT_EQ(keys_of(lines_of(path)),
            (std::vector<std::string>{"name", "name_short", "name_subsection", "width", "caption", "hint",
                                      "description_URL", "units", "units_caption"}));
  One_section_record<legacy::ORVEX::Parameter_properties_string> read;
  ASSERT_TRUE(ORVEX::VV_File(path.c_str()).get(read));
  EXPECT_EQ(read.properties.get_width(), 8);
  EXPECT_STREQ(read.properties.get_description_URL(), "https://example.org/tmax");
  // No subsection name was set, so the answer falls back to the name that was read.
  EXPECT_STREQ(read.properties.get_name_subsection(), "Tmax");

  struct Case {
    const char *name, *name_short, *caption;
    const char *got_name, *got_short, *label;
  };
  // In the first row the label is "T" because get_name already falls back to the short name; the
  // caption is reached only when both names are empty, as in the third row. The fourth row shows
  // that a caption never displaces a name.
  const Case cases[] = {
      {"", "T", "", "T", "T", "T"},
      {"", "", "", "", "", ""},
      {"", "", "Maximum", "", "", "Maximum"},
      {"Tmax", "", "Maximum", "Tmax", "Tmax", "Tmax"},
  };
  for (const Case &c : cases) {
    legacy::ORVEX::Parameter_properties_string properties;
    properties.name = c.name;
    properties.name_short = c.name_short;
    properties.caption = c.caption;
    // The questions go through the interface, so they check that the overrides answer for this
    // base as well as for the newer properties class, and that get_label works on those overrides.
    const legacy::ORVEX::Parameter_properties_interface &asked = properties;
    EXPECT_STREQ(asked.get_name(), c.got_name) << c.name << "/" << c.name_short;
    EXPECT_STREQ(asked.get_name_short(), c.got_short) << c.name << "/" << c.name_short;
    EXPECT_STREQ(asked.get_label(), c.label) << c.name << "/" << c.name_short;
  }

  // The units come from the caption by this generation's labels, once.
  legacy::ORVEX::Parameter_properties_string pressure;
  pressure.units_caption = "mbar";
  EXPECT_EQ(pressure.get_units_code(), 0x00005802u);
  // The code is no longer 0, so the new caption is not read and the code found for "mbar" stays.
  pressure.units_caption = "kg/ha";
  EXPECT_EQ(pressure.get_units_code(), 0x00005802u);
}

TEST(Parameter_number_properties, OlderGenerationKeysAndDefaults) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "number.TDF";
  One_section_record<legacy::ORVEX::Parameter_number_properties> record;
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  const std::vector<std::string> lines = lines_of(path);
  // The newer base class also declares "width"; this generation leaves it out. With these six keys
  // in this order, precision is at index 4 and radix at index 5 of the lines.
  EXPECT_EQ(keys_of(lines),
            (std::vector<std::string>{"min_warning", "max_warning", "min_error", "max_error", "precision", "radix"}));
  EXPECT_FLOAT_EQ(record.properties.get_min_warning(), -999999.0f);
  EXPECT_FLOAT_EQ(record.properties.get_max_error(), 999999.0f);
  EXPECT_EQ(lines[4], "precision=3");
  EXPECT_EQ(lines[5], "radix=10");
}

class Column_record : public ORVEX::Data_record {
public:
  // The key set is chosen in the constructor, so it is in place before expect_structure has the
  // column declare its entries.
  Column_record() : ORVEX::Data_record("column") { column.keys = &ORVEX::Tabular_column::report_format_editor_keys; }
  bool expect_structure(bool for_write) override {
    ORVEX::Data_record::expect_structure(for_write);
    column.setup_structure(*this, for_write);
    set_has_structure(true);
    return true;
  }
  ORVEX::Tabular_column column;
};

TEST(Tabular_column, ReportFormatEditorKeys) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "daily.TDF";
  Column_record record;
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  const std::vector<std::string> lines = lines_of(path);
  // The order is part of the expectation: nine text property keys, then six number keys, then the
  // seven that belong to the column itself, 22 in all.
  EXPECT_EQ(keys_of(lines),
            (std::vector<std::string>{
                "name",  "name_short",    "name_subsection", "width",       "caption",   "hint",      "description_URL",
                "units", "units_caption", "min_warning",     "max_warning", "min_error", "max_error", "precision",
                "radix", "label",         "start",           "data_type",   "spread",    "columns",   "missing",
                "sheet"}));
  // The comparison includes the '=', so "name" does not match the line of "name_short". For
  // "start=0" the key has 5 characters and the value begins at index 6. An absent key gives
  // "(none)", which keeps it apart from a key with an empty value such as "sheet".
  const auto value = [&](const std::string &key) {
    for (const std::string &line : lines)
      if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return std::string("(none)");
  };
  EXPECT_EQ(value("data_type"), "char");
  EXPECT_EQ(value("start"), "0");
  EXPECT_EQ(value("spread"), "false");
  EXPECT_EQ(value("columns"), "0");
  EXPECT_EQ(value("missing"), "missing");
  EXPECT_EQ(value("sheet"), "");

  // This document is written to the same path as the first; the lines checked above were already
  // copied out of the file.
  Column_record without;
  without.column.without_label = true;
  ASSERT_TRUE(test_support::write_document(path.c_str(), without));
  const std::vector<std::string> keys = keys_of(lines_of(path));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "label"), 0);

  // The section gives only some of the keys, and in another order than the writer uses, so reading
  // must find entries by key and not by position.
  folder.write("read.TDF", "[column]\nname=Tmax\ncolumns=3\nmissing=-99\ndata_type=float32\nunits=mbar\n");
  Column_record read;
  ASSERT_TRUE(ORVEX::VV_File((folder / "read.TDF").c_str()).get(read));
  EXPECT_EQ(read.column.name, "Tmax");
  EXPECT_EQ(read.column.columns, 3);
  EXPECT_EQ(read.column.missing, "-99");
  EXPECT_EQ(read.column.data_type.get_int32(), ORVEX::Data_type_clad::float32);
  // The section has no units_caption, so this code comes from the "units" entry. It equals the one
  // that the first test gets from the caption "mbar".
  EXPECT_EQ(read.column.get_units_code(), 0x00005802u);
}

}  // namespace
