/*
 * Holds Plain_line_reader to the two-step reading it replaces. The first test writes random
 * tables, reads one copy through the reader and a second copy by splitting each line and calling
 * plain_numbers, and compares the two results line by line. The second test goes through table
 * layouts and columns and checks for which of them a reader is made at all. Both work on tables
 * held in memory, and the generator has a fixed seed, so a failing line comes back on the next
 * run.
 */
#include "convert/tabular/plain_line_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {
namespace {

// Owns column definitions and the data columns built from them. The unique_ptr elements keep their
// addresses while the vectors grow, so the raw pointers that list hands out stay good as long as
// this object lives. The values are declared last and so are destroyed before their definitions.
struct Columns {
  std::vector<std::unique_ptr<Tabular_column>> definitions;
  std::vector<std::unique_ptr<Tabular_data_column>> values;
  void add(int32_t type) {
    definitions.push_back(std::make_unique<Tabular_column>());
    definitions.back()->name = "c" + std::to_string(definitions.size());
    definitions.back()->data_type.set_int32(type);
    values.push_back(std::make_unique<Tabular_data_column>(*definitions.back()));
  }
  std::vector<Tabular_data_column *> list() const {
    std::vector<Tabular_data_column *> result;
    for (const auto &value : values) result.push_back(value.get());
    return result;
  }
};

// Fields of every form a weather table may hold, and of many it should not.
std::string random_field(std::mt19937_64 &random) {
  static const char *const odd[] = {"",     "-",   ".",    "-.5",  "5.",  ".5",  "+1",    " 1",   "1 ",
                                    "1e5",  "1,5", "NA",   "nan",  "inf", "--1", "1.2.3", "0x1F", "-0",
                                    "-0.0", "007", "-99",  "1\r",  "1\t", "\t",  ";",     "  ",   "1;2",
                                    "1 2",  "1,2", "9.9.", "1.5e", "x",   "1-",  "1..2"};
  // One draw steers the whole field: 0 and 1 give an odd text, 2 to 94 a whole part of 1 to 5
  // digits, 95 to 99 one of 0 to 17 digits, and 97 to 99 also up to 11 decimals. A draw of 98 can
  // thus give 17 + 11 = 28 digits, well past the 15 a floating-point column takes.
  const std::uint64_t pick = random() % 100;
  if (pick < 2) return odd[random() % std::size(odd)];
  std::string text = random() % 4 == 0 ? "-" : "";
  // Mostly a few digits; now and then none, or more than a column takes.
  const int whole = static_cast<int>(pick < 95 ? 1 + random() % 5 : random() % 18);
  for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
  // The mark is a point even in the layouts whose decimal mark is a comma.
  if (random() % 2) {
    text += '.';
    const int decimals = static_cast<int>(pick < 97 ? random() % 4 : random() % 12);
    for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

// A line read in one pass gives what splitting it and reading its fields as
// plain numbers give: the same lines taken, the same numbers bit for bit,
// the same field texts.
TEST(Plain_line_reader, ReadsEachLineAsSplittingAndPlainNumbersRead) {
  struct Layout {
    const char *delimiter;
    bool continuous;
    char decimal;
  };
  std::mt19937_64 random(20261228);
  // Some odd fields hold a delimiter themselves, and so change the number of fields: "1,5" is two
  // fields in the comma table, "1;2" two in the semicolon table.
  for (const Layout &layout : {Layout{"\t", false, '.'}, Layout{";", false, ','}, Layout{" ", true, '.'},
                               Layout{",", false, '.'}, Layout{"\t", true, ','}}) {
    const std::vector<int32_t> types = {Data_type_clad::int16,   Data_type_clad::int16, Data_type_clad::float32,
                                        Data_type_clad::float64, Data_type_clad::int32, Data_type_clad::float32};
    // Two sets of columns, so that neither way of reading can see values the other one left
    // behind.
    Columns split_columns, read_columns;
    for (const int32_t type : types) {
      split_columns.add(type);
      read_columns.add(type);
    }
    Table_definition format;
    format.detail_lines.tabulation.set_int32(Tabulation_clad::delimit);
    format.detail_lines.separation.delimiter = layout.delimiter;
    format.detail_lines.separation.continuous = layout.continuous;
    format.detail_lines.separation.decimal = layout.decimal;
    std::string table;
    constexpr int lines = 40000;
    for (int line = 0; line < lines; ++line) {
      // Mostly a field a column; now and then one more or one less.
      const std::uint64_t shape = random() % 20;
      // With six columns, shape 0 gives seven fields, shape 1 gives five, and the other 18 of 20
      // shapes give six.
      const std::size_t count = types.size() + (shape == 0 ? 1 : 0) - (shape == 1 ? 1 : 0);
      for (std::size_t field = 0; field < count; ++field) {
        if (field > 0)
          table += layout.continuous && random() % 3 == 0 ? std::string(2, *layout.delimiter) : layout.delimiter;
        table += random_field(random);
      }
      // A delimiter at the end adds an empty last field, or, where delimiters are continuous, may
      // end the line without one.
      if (random() % 50 == 0) table += layout.delimiter;
      // An empty line would end the table.
      if (table.back() == '\n') table += '0';
      table += '\n';
    }
    Tabular_text_file splitting(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, table);
    Tabular_text_file reading(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, table);
    Delineated_data_record split_record(split_columns.list(), "Sheet 1", 0);
    Delineated_data_record read_record(read_columns.list(), "Sheet 1", 0);
    split_record.expect_structure(false);
    read_record.expect_structure(false);
    std::optional<Plain_line_reader> reader = Plain_line_reader::of(read_record, reading);
    ASSERT_TRUE(reader);
    std::vector<Tabular_text_file::Field_in_line> fields;
    std::vector<double> numbers;
    int taken = 0, lines_read = 0;
    std::string_view text;
    // Both files advance one line a round, so the two results belong to the same text.
    while (splitting.get_fields_in_place(fields)) {
      ASSERT_TRUE(reading.get_line_in_place(text));
      ++lines_read;
      const std::string line(text);
      const bool plain = split_record.plain_numbers(fields, splitting, numbers);
      // The answer must agree in both directions: a line the reader takes but plain_numbers
      // refuses is as much a failure as the reverse.
      ASSERT_EQ(reader->read(text), plain) << "\"" << line << "\", delimiter \"" << layout.delimiter << "\"";
      if (!plain) continue;
      ++taken;
      for (std::size_t c = 0; c < numbers.size(); ++c) {
        // Bytes are compared because == would take -0.0 for 0.0 and let a lost sign pass.
        EXPECT_EQ(std::memcmp(&reader->numbers()[c], &numbers[c], sizeof(double)), 0) << "\"" << line << "\"";
        EXPECT_EQ(reader->fields()[c], std::string_view(fields[c].text, fields[c].size)) << "\"" << line << "\"";
      }
    }
    EXPECT_FALSE(reading.get_line_in_place(text));
    // The count also catches the case that both files stop early at the same line, which the
    // comparison above would not notice.
    EXPECT_EQ(lines_read, lines);
    // Both kinds of line are met often.
    EXPECT_GT(taken, lines / 20) << layout.delimiter;
    // With 40000 lines the bounds are 2000 and 38000 lines taken; outside them the comparison
    // would hardly have tried one of the two outcomes.
    EXPECT_LT(taken, lines - lines / 20) << layout.delimiter;
  }
}

// Lines that the reader could split otherwise than the file are left to the file.
TEST(Plain_line_reader, IsNoneWhereALineCouldBeSplitOtherwise) {
  Columns columns;
  columns.add(Data_type_clad::int16);
  columns.add(Data_type_clad::float32);
  Columns with_text = Columns();
  with_text.add(Data_type_clad::float32);
  with_text.add(Data_type_clad::string);
  struct Case {
    const char *delimiter;
    std::string quotation;
    char decimal;
    bool text_column;
    bool made;
  };
  // The first case is the plain layout for which a reader is made. The delimiters of two
  // characters, point, minus and digit are turned down by the reader's own check of the delimiter;
  // the quotation mark, the minus as decimal mark and the text column depend on what the file and
  // the record answer.
  for (const Case &c :
       {Case{"\t", "", '.', false, true}, Case{"\t", "\"", '.', false, false}, Case{"\t;", "", '.', false, false},
        Case{".", "", ',', false, false}, Case{"-", "", '.', false, false}, Case{"5", "", '.', false, false},
        Case{"\t", "", '-', false, false}, Case{"\t", "", '.', true, false}}) {
    Table_definition format;
    format.detail_lines.tabulation.set_int32(Tabulation_clad::delimit);
    format.detail_lines.separation.delimiter = c.delimiter;
    format.detail_lines.separation.quotation = c.quotation;
    format.detail_lines.separation.decimal = c.decimal;
    const Tabular_text_file file(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, "1\t2\n");
    Delineated_data_record record((c.text_column ? with_text : columns).list(), "Sheet 1", 0);
    record.expect_structure(false);
    EXPECT_EQ(Plain_line_reader::of(record, file).has_value(), c.made) << "\"" << c.delimiter << "\"";
  }
}

}  // namespace
}  // namespace ORVEX
