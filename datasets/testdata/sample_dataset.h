/*
 * Gives the tests a record whose entries are bound to plain public members, and a table that keeps
 * its rows in a vector, so a test can check the outcome of an edit directly in either. The table
 * copies x, y and z between its current row and a record; the navigation methods move that
 * position, and reading, writing and deleting act on it.
 */
#pragma once
// A sample record (x and y in a first section, z, a date, a flag and an
// enumeration in a second one), a table of such rows in memory and its
// record generator, for the datasets' tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datasets/data_table_dataset.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/dbase/data_table.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/quality/enum_abstract.h"

namespace datasets::test {

class Texture : public Enum_abstract {
public:
  Texture() : Enum_abstract(labels) {}
  int32_t get_int32() const override { return value; }
  int32_t set_int32(int32_t v) override { return value = v; }
  int32_t value = 0;

private:
  // Static, so the list already exists when the constructor hands it to the base class, before any
  // member of the object is initialized. The default value 0 shows as "sand".
  static constexpr const char *labels[] = {"sand", "loam", "clay_loam", nullptr};
};

// Keys x and y in a first section, z and the rest in a second one.
class Sample_record : public ORVEX::Data_record {
public:
  Sample_record() : Data_record("first") {}
  // The order of the calls fixes the order of the fields: x, y, z, sown, irrigated, texture are
  // columns 0 to 5, and the tests address them by these numbers. Each entry must follow the call
  // that selects its section.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    set_current_section("first");
    expect_float32("x", x);
    expect_int16("y", y);
    set_current_section("second");
    expect_string("z", z, 40);
    expect_date("sown", sown);
    expect_bool("irrigated", irrigated, ORVEX::VV_bool_entry::form_true_false);
    expect_enum("texture", texture);
    // Marks the structure as declared, so that callers testing has_structure do not declare the
    // entries again.
    set_has_structure(true);
    return true;
  }
  float x = 1.25f;
  int16_t y = 7;
  std::string z = "plot";
  ORVEX::Date_clad_32 sown{2021032};
  bool irrigated = false;
  Texture texture;
};

// A table of sample rows in memory.
class Sample_table : public ORVEX::Data_table {
public:
  struct Row {
    float x;
    int16_t y;
    std::string z;
  };
  std::vector<Row> rows;
  std::uint32_t at = 0;

  bool goto_first() override { return goto_index(0); }
  // A refused index leaves the position where it was. With three rows and the position at 2,
  // goto_next(1) asks for index 3, gets false and stays at 2.
  bool goto_index(std::uint32_t index) override {
    if (index >= rows.size()) return false;
    at = index;
    return true;
  }
  bool goto_last() override { return !rows.empty() && goto_index(std::uint32_t(rows.size() - 1)); }
  bool goto_next(std::uint32_t count) override { return goto_index(at + count); }
  std::uint32_t get_current_index_0_based() override { return at; }
  std::int32_t get_record_count() override { return std::int32_t(rows.size()); }
  // The new row becomes the current one. The result is the new row count, hence at least 1, which
  // write_record relies on when it tests for more than 0.
  std::int32_t append(ORVEX::Data_record &record) override {
    rows.push_back(row_of(record));
    at = std::uint32_t(rows.size() - 1);
    return std::int32_t(rows.size());
  }
  // The position stays the same and now denotes the row that followed. After the last row is
  // deleted it equals the row count, and get and write_record then return false until the position
  // is moved.
  std::int32_t delete_record() override {
    if (at >= rows.size()) return -1;
    rows.erase(rows.begin() + at);
    return std::int32_t(at);
  }
  bool reset() override { return goto_first(); }
  // Fills only x, y and z; sown, irrigated and texture keep what the record held, as a row has no
  // place for them. A record of another type makes the cast throw std::bad_cast.
  bool get(ORVEX::Data_record &record) override {
    auto &sample = dynamic_cast<Sample_record &>(record);
    if (at >= rows.size()) return false;
    sample.x = rows[at].x;
    sample.y = rows[at].y;
    sample.z = rows[at].z;
    return true;
  }
  bool write_record(ORVEX::Data_record &record, bool add) override {
    if (add) return append(record) > 0;
    if (at >= rows.size()) return false;
    rows[at] = row_of(record);
    return true;
  }
  const char *label_string(std::string &buffer) const override { return (buffer = "sample table").c_str(); }

private:
  static Row row_of(ORVEX::Data_record &record) {
    auto &sample = dynamic_cast<Sample_record &>(record);
    return {sample.x, sample.y, sample.z};
  }
};

class Sample_generator : public Data_record_generator {
public:
  std::unique_ptr<ORVEX::Data_record> render() const override { return std::make_unique<Sample_record>(); }
};

}  // namespace datasets::test
