/*
 * Tests reading, writing and look-ups of the format description with its ZEB part, through files
 * in a temporary folder and, for the units row, on columns built in memory. Reading goes from text
 * through a VV_File into the format object, whose lists are then compared. Writing goes the other
 * way, and Python's configparser reads the result, so that the file is judged by a reader
 * independent of this code. The older description family is read too, with its worksheet key.
 */
#include "convert/tabular/kd_tabular_file_format.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using tdf_test::read_text;
using tdf_test::write_text;

// Positions count from 0, so [metadata_field:1] is position 0. The result is null when the item
// there is no KD_metadata_field.
KD_metadata_field *field_at(const KD_tabular_file_format &format, uint32_t position) {
  return dynamic_cast<KD_metadata_field *>(format.metadata_fields.get_at(position));
}

// This fits the newest family only: the older one has a Column class of its own, so its test makes
// its own cast.
KD_tabular_file_format::Column *column_at(const KD_tabular_file_format &format, uint32_t position) {
  return dynamic_cast<KD_tabular_file_format::Column *>(format.column_at(position));
}

TEST(KD_tabular_file_format, ReadsMetadataFieldsColumnsAndIdentification) {
  test_support::Temporary_folder folder;
  const std::string name = (folder.path() / "station.TDF").string();
  // Two pairs of keys in this text share a member: label with caption, and database_description
  // with database_comment. In both pairs the second line must win.
  write_text(name,
             "[format]\n"
             "description=station table\n"
             "metadata_field:count=2\n"
             "column:count=1\n"
             "[identification]\n"
             "extension_year_digits=2\n"
             "year_filename_suffix=true\n"
             "ID_column=3\n"
             "[metadata_field:1]\n"
             "description=latitude\n"
             "label=Latitude:\n"
             "caption=Lat:\n"  // the later of the two lines holds
             "row=2\n"
             "pos=10\n"
             "field=ZEB_location\n"
             "location_variable=latitude_decimal_degrees\n"
             "database_description=3\n"
             "database_comment=5\n"
             "[metadata_field:2]\n"
             "field=no such field\n"
             "[column:1]\n"
             "name=precip\n"
             "variable_code=5820001\n"
             "ZEB_units_code=mm\n"
             "ZEB_record_code=20\n"
             "statistic=sum\n"
             "period=0\n"
             "missing_is_0=true\n");
  KD_tabular_file_format format;
  ORVEX::VV_File file(name.c_str());
  ASSERT_TRUE(file.get(format));
  EXPECT_EQ(format.extension_year_digits, 4);  // the year suffix asks for four digits
  EXPECT_EQ(format.ID_column, 3);
  // The count must hold before fields are dereferenced by position. The second section counts too,
  // although its only key has an unknown label.
  ASSERT_EQ(format.metadata_fields.count(), 2u);
  const KD_metadata_field &latitude = *field_at(format, 0);
  EXPECT_EQ(latitude.caption, "Lat:");
  EXPECT_EQ(latitude.caption_row, 0);  // not given: 0
  EXPECT_EQ(latitude.caption_col, 0);
  EXPECT_EQ(latitude.row, 2);
  EXPECT_EQ(latitude.pos, 10);
  EXPECT_EQ(latitude.field.get_int32(), Field_data_clad::ZEB_location);
  EXPECT_EQ(latitude.location_variable.get_int32(), Location_var_clad::latitude_decimal_degrees);
  EXPECT_EQ(latitude.database_entry_index, 5);  // one value for both keys
  // The file gives no precision, so 3 is the default of a field.
  EXPECT_EQ(latitude.precision, 3);
  EXPECT_EQ(field_at(format, 1)->field.get_int32(), Field_data_clad::static_text);  // an unknown label: code 0
  EXPECT_EQ(format.find_metadata_field(2, 0, "Sheet 1"), &latitude);                // row 2, column not given
  // The column stays 0 when it is not given, so a search for column 1 finds nothing: a missing
  // column is no wildcard.
  EXPECT_EQ(format.find_metadata_field(2, 1, "Sheet 1"), nullptr);
  const KD_tabular_file_format::Column &precip = *column_at(format, 0);
  // The seven digits in the file are hexadecimal, with the leading zero left out.
  EXPECT_EQ(precip.variable_code, 0x05820001u);
  EXPECT_EQ(precip.ZEB_units_code.get_int32(), 0x2043);
  EXPECT_EQ(precip.ZEB_record_code, 0x20);
  EXPECT_EQ(precip.statistic.get_int32(), ORVEX::Statistic_clad::sum);
  // A period of 0 differs from the default of -1, which means none.
  EXPECT_EQ(precip.period, 0);
  EXPECT_TRUE(precip.missing_is_0);
}

// A column mapped to a variable holds its values, dates too: only an unmapped
// column is the time stamp by its date units.
TEST(KD_tabular_file_format, AColumnMappedToAVariableIsNoTimestampByItsUnits) {
  test_support::Temporary_folder folder;
  const std::string name = (folder.path() / "season.TDF").string();
  write_text(name,
             "[format]\ncolumn:count=3\n"
             "[column:1]\nname=date\nunits=date\n"
             "[column:2]\nname=anthesis\nunits=date\nvariable_code=80210022\n"
             "[column:3]\nname=stamp\nontology=timestamp\nvariable_code=80210022\n");
  KD_tabular_file_format format;
  ORVEX::VV_File file(name.c_str());
  ASSERT_TRUE(file.get(format));
  ASSERT_NE(column_at(format, 2), nullptr);
  // The units of the second column were recognised, so the false result below comes from its
  // variable code and not from a label that failed to parse.
  EXPECT_NE(column_at(format, 1)->get_units_code(), 0u);
  // With a variable code of 0, detect_timestamp leaves the decision to the base class, which goes
  // by the date units.
  EXPECT_TRUE(column_at(format, 0)->is_timestamp());
  // The variable code is not 0 and no ontology is given, so the date units are passed over and the
  // mark stays false.
  EXPECT_FALSE(column_at(format, 1)->is_timestamp());
  // The code is the same as in the second column, but the ontology contains "timestamp", which
  // sets the mark in spite of it.
  EXPECT_TRUE(column_at(format, 2)->is_timestamp());
}

TEST(KD_tabular_file_format, WritesADescriptionBuiltInMemoryThatConfigparserReads) {
  test_support::Temporary_folder folder;
  const std::string name = (folder.path() / "written.TDF").string();
  KD_tabular_file_format format;
  format.description = "written";
  auto *field = new KD_metadata_field;
  field->description = "station";
  field->caption = "Station:";
  field->row = 1;
  field->field.set_int32(Field_data_clad::ZEB_location);
  format.metadata_fields.append(field);
  // The two values lie on either side of the condition period >= 0 that decides whether the key is
  // written.
  for (const int16_t period : {-1, 0}) {
    auto *column = new KD_tabular_file_format::Column;
    column->name = period < 0 ? "without" : "with";
    column->period = period;
    column->variable_code = 0x02870001;
    format.columns.append(column);
  }
  // setup_mapping looks at period while it declares the keys, so the members must be filled before
  // the structure is declared for writing.
  format.expect_structure(true);
  ASSERT_TRUE(test_support::write_record_as_is(name.c_str(), format));
  const std::string text = read_text(name);
  // The older name is for reading only; the caption must appear under its current name.
  EXPECT_EQ(text.find("label="), std::string::npos) << text;
  EXPECT_NE(text.find("caption=Station:"), std::string::npos) << text;

  // Only = may separate a key from its value here, since keys such as column:count hold a colon
  // and configparser splits at either sign by default. Setting optionxform to str keeps the case
  // of the keys, which would otherwise be folded to lower case.
  const test_support::Program_output parsed = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "p = configparser.ConfigParser(interpolation=None, strict=False, delimiters=(\"=\",))\n"
       "p.optionxform = str\n"
       "p.read(sys.argv[1])\n"
       "print(p['metadata_field:1']['field'], p['metadata_field:1']['database_comment'])\n"
       "print(p['column:1']['variable_code'], 'period' in p['column:1'], p['column:2']['period'])\n"
       "print(p['format']['column:count'], p['format']['metadata_field:count'])\n",
       name});
  ASSERT_EQ(parsed.status, 0) << text;
  // 0x02870001 comes out as 2870001, hexadecimal without its leading zero. The first column has no
  // period key and the second has 0; the counts are two columns and one field. The 0 after
  // ZEB_location is the database entry index, which was left at its default.
  EXPECT_EQ(parsed.output, "ZEB_location 0\n2870001 False 0\n2 1\n");
}

TEST(KD_tabular_file_format, MapsTheOlderDescriptionFormOntoZEBToo) {
  test_support::Temporary_folder folder;
  const std::string name = (folder.path() / "older.TDF").string();
  write_text(name,
             "[format]\nfile_type=Excel\nmetadata_field:count=1\ncolumn:count=1\n"
             "[metadata_field:1]\nworksheet=Gauges\nrow=3\ncol=2\nfield=ZEB_location\n"
             "[column:1]\nname=flow\nvariable_code=1680B005\nrecord_date=false\n");
  KD_common_tabular_file_format format;
  ORVEX::VV_File file(name.c_str());
  ASSERT_TRUE(file.get(format));
  ASSERT_EQ(format.metadata_fields.count(), 1u);
  // This base has a format_file_type, so the worksheet key is declared for its metadata fields and
  // its value takes part in the look-up.
  EXPECT_NE(format.find_metadata_field(3, 2, "Gauges"), nullptr);
  // The worksheet line replaced the default sheet name, so the default no longer matches.
  EXPECT_EQ(format.find_metadata_field(3, 2, "Sheet 1"), nullptr);
  auto *flow = dynamic_cast<KD_common_tabular_file_format::Column *>(format.column_at(0));
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->variable_code, 0x1680B005u);
}

// The units row of an export: a column's own units caption, else its code
// described, in parentheses when the headers ask; and as many copies as the
// table columns its values take (its spread for a layered or short-property
// code only).
TEST(KD_tabular_file_format, AColumnGivesItsUnitsCaptionAndItsCopies) {
  // The code is printed in decimal, so 0x2043 gives "units 8259".
  const auto describe = [](std::uint32_t code) { return "units " + std::to_string(code); };
  struct Case {
    const char *units_caption;
    std::uint32_t units_code, variable_code;
    std::uint16_t spread;
    bool parentheses;
    const char *shown;
    int copies;
  };
  // In the first row the column's own caption wins over its units code, and a spread of 3 gives 3
  // copies. 0x01123456 has neither flag, so its spread of 5 is ignored and the result is 1. A
  // flagged code with a spread of 0 also gives 1. Without a caption and with units code 0 the text
  // is empty, which in parentheses is "()".
  const Case cases[] = {
      {"mm/day", 0x2043, 0x05820001, 3, false, "mm/day", 3},  // bit 23
      {"mm/day", 0x2043, 0x05820001, 3, true, "(mm/day)", 3},
      {"", 0x2043, 0x40870101, 4, false, "units 8259", 4},   // bit 30
      {"", 0x2043, 0x40920101, 2, true, "(units 8259)", 2},  // both
      {"", 0, 0x01123456, 5, false, "", 1},                  // neither
      {"", 0, 0, 0, true, "()", 1},
      {"", 0x2043, 0x40870101, 0, false, "units 8259", 1},  // no spread
  };
  for (const Case &c : cases) {
    KD_tabular_file_format::Column column;
    column.units_caption = c.units_caption;
    column.units.set(c.units_code);
    column.variable_code = c.variable_code;
    column.spread = c.spread;
    EXPECT_EQ(column.units_caption_shown(c.parentheses, describe), c.shown) << c.units_caption << c.units_code;
    // std::hex changes only the failure message, where the variable code is then readable in the
    // form used in the table above.
    EXPECT_EQ(column.copies(), c.copies) << std::hex << c.variable_code;
  }
}

}  // namespace
