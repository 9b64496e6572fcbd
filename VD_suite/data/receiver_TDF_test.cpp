#include "VD_suite/data/receiver_TDF.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "VD_suite/data/element_selection.h"
#include "orvex/units/units_codes.h"

namespace {

// A workbook that keeps its cells as text, by sheet, row and column.
class Cell_book : public ORVEX::Workbook {
public:
  class Sheet : public ORVEX::Workbook::Sheet {
  public:
    explicit Sheet(std::string name) : name_(std::move(name)) {}
    const std::string &name() const override { return name_; }
    double set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) override {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", precision, value);
      cells[{row, column}] = text;
      return value;
    }
    const std::string &set_text(std::uint16_t column, std::uint32_t row, const std::string &text) override {
      return cells[{row, column}] = text;
    }
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::string> cells;

  private:
    std::string name_;
  };

  std::string &get_name(std::string &into) const override { return into = "cells"; }
  bool save(bool) override { return true; }
  bool save_as(const std::wstring &) override { return false; }
  ORVEX::Workbook::Sheet *provide_sheet(const std::string &name) override {
    auto found = sheets.find(name);
    if (found == sheets.end()) found = sheets.emplace(name, Sheet(name)).first;
    return &found->second;
  }
  bool close_sheet(const std::string &name) override {
    closed += name + ";";
    return true;
  }
  std::string cell(const std::string &sheet, std::uint32_t row, std::uint16_t column) {
    const auto found = sheets.at(sheet).cells.find({row, column});
    return found == sheets.at(sheet).cells.end() ? "-" : found->second;
  }
  std::map<std::string, Sheet> sheets;
  std::string closed;
};

// date (time stamp), Tmax in degrees Celsius by element key, rain in mm by
// variable code, a column in a unit temperatures cannot take.
class Receiver_TDF : public ::testing::Test {
protected:
  void SetUp() override {
    format.reset();
    format.column_headers.extent.rows = 1;
    add("date", "timestamp", 0, 0);
    add("Tmax", "USBR/met/MX", 0x0100, 0);
    add("rain", "", 0x2043, 0x05820001);
    add("odd", "USBR/met/MX", 0x2043, 0);
    ASSERT_TRUE(format.get_end());
  }
  void add(const std::string &caption, const std::string &ontology, std::uint32_t units, std::uint32_t variable) {
    auto *column = new ORVEX::Table_definition::Column;
    column->caption = caption;
    column->ontology = ontology;
    column->units.set(units);
    column->variable_code = variable;
    column->precision = 2;
    format.columns.append(column);
  }
  ORVEX::Tabular_format format;
  Cell_book book;
};

TEST_F(Receiver_TDF, FillsOneRowPerDateInOrderOfArrival) {
  VD::Receiver_TDF receiver(format, book);
  ASSERT_TRUE(receiver.activate_target("AAAA"));
  EXPECT_EQ(receiver.take_value(50, 0x8100, 2020002, "USBR/met/MX", 0x02870001), 1);
  EXPECT_EQ(receiver.take_value(1, 0xA001, 2020001, "USBR/met/PP", 0x05820001), 2);
  // Within 1e-8 of a day already held: the same row.
  EXPECT_EQ(receiver.take_value(0.5, 0xA001, 2020002 + 5e-9, "USBR/met/PP", 0x05820001), 2);
  EXPECT_EQ(receiver.take_value(3, 0x0003, 2020003, "USBR/met/TA", 0x01830001), 3);
  EXPECT_EQ(book.cell("AAAA", 0, 0), "date");
  EXPECT_EQ(book.cell("AAAA", 1, 0), "2020-01-02");
  EXPECT_EQ(book.cell("AAAA", 1, 1), "10.00");
  EXPECT_EQ(book.cell("AAAA", 1, 2), "12.70");
  EXPECT_EQ(book.cell("AAAA", 2, 0), "2020-01-01");
  EXPECT_EQ(book.cell("AAAA", 2, 2), "25.40");
  EXPECT_EQ(book.cell("AAAA", 3, 0), "2020-01-03");  // a date no column asks for still has its row
  EXPECT_EQ(book.cell("AAAA", 3, 1), "-");
}

TEST_F(Receiver_TDF, AValueThatCannotBeConvertedStoresNothing) {
  VD::Receiver_TDF receiver(format, book);
  receiver.activate_target("AAAA");
  receiver.take_value(50, 0x8100, 2020001, "USBR/met/MX", 0);
  EXPECT_EQ(book.cell("AAAA", 1, 1), "10.00");
  EXPECT_EQ(book.cell("AAAA", 1, 3), "-");
  EXPECT_EQ(receiver.failed_conversions, 1u);
}

TEST(Receiver_TDF_units, AUnitsLabelThatNamesNoUnitsTakesNoValue) {
  // 100 ft3/s of a stream gauge into a column of each label.
  const struct {
    const char *label;
    const char *cell;  // "-": nothing written
  } cases[] = {{"m\xB3/sec", "2.832"}, {"m\xC2\xB3/sec", "2.832"}, {"cfs", "100.000"}, {"m3/s", "-"},
               {"l/s", "-"},           {"m\xB3/s", "-"},           {"furlongs", "-"}};
  for (const auto &c : cases) {
    ORVEX::Tabular_format format;
    format.reset();
    format.column_headers.extent.rows = 1;
    auto *column = new ORVEX::Table_definition::Column;
    column->caption = "flow";
    column->ontology = "USGS/00060";
    column->units.set_label(c.label);
    column->precision = 3;
    format.columns.append(column);
    ASSERT_TRUE(format.get_end());
    Cell_book book;
    VD::Receiver_TDF receiver(format, book);
    receiver.activate_target("site");
    receiver.take_value(100, 0x1680B005, 2020001, "USGS/00060", 0);
    EXPECT_EQ(book.cell("site", 1, 0), c.cell) << c.label;
    EXPECT_EQ(receiver.failed_conversions, std::string(c.cell) == "-" ? 1u : 0u) << c.label;
  }
}

TEST_F(Receiver_TDF, EachStationStartsItsOwnSheetAtTheFirstDetailRow) {
  VD::Receiver_TDF receiver(format, book);
  receiver.activate_target("AAAA");
  receiver.take_value(50, 0x8100, 2020001, "USBR/met/MX", 0);
  receiver.take_value(59, 0x8100, 2020002, "USBR/met/MX", 0);
  EXPECT_TRUE(receiver.deactivate_target("AAAA"));
  receiver.activate_target("BBBB");
  EXPECT_EQ(receiver.take_value(68, 0x8100, 2020002, "USBR/met/MX", 0), 1);
  std::string name;
  EXPECT_STREQ(receiver.get_target_name(name), "BBBB");
  EXPECT_EQ(book.closed, "AAAA;");
  EXPECT_EQ(book.cell("BBBB", 0, 1), "Tmax");
  EXPECT_EQ(book.cell("BBBB", 1, 0), "2020-01-02");
  EXPECT_EQ(book.cell("BBBB", 1, 1), "20.00");
  EXPECT_EQ(book.cell("AAAA", 2, 1), "15.00");
}

TEST_F(Receiver_TDF, VectorValuesSpreadToTheRight) {
  VD::Receiver_TDF receiver(format, book);
  receiver.activate_target("AAAA");
  ORVEX::Dynamic_array<float> values;
  values.set(0, 1.0f);
  values.set(1, 2.0f);
  EXPECT_EQ(receiver.take_values(values, 0x2043, 2020001, "", 0x05820001), 1);
  EXPECT_EQ(book.cell("AAAA", 1, 2), "1.00");
  EXPECT_EQ(book.cell("AAAA", 1, 3), "2.00");
  EXPECT_EQ(book.cell("AAAA", 1, 0), "2020-01-01");
}

TEST(Element_selection, WantsTheColumnsOfAFormatAtItsTimeStep) {
  ORVEX::Tabular_format format;
  auto *column = new ORVEX::Table_definition::Column;
  column->ontology = "USGS/NWIS/00060_00003";
  format.columns.append(column);
  const ORVEX::Element_selection selection = ORVEX::Element_selection::of_format(format);
  EXPECT_TRUE(selection.wants_key(ORVEX::units_code::day, "USGS/NWIS/00060_00003"));
  EXPECT_FALSE(selection.wants_key(ORVEX::units_code::day, "USGS/NWIS/00065_00003"));
  EXPECT_FALSE(selection.wants_key(0x1B00, "USGS/NWIS/00060_00003"));
}

}  // namespace
