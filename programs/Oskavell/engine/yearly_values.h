#pragma once
// A station's daily values gathered a year at a time and stored into its
// database a record per element, as storing each value when read would
// store them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZEB {
class Database_file_indexed;
class Data_record_creation_layout;
}  // namespace ZEB

namespace Verdano_AgMIP {

class Yearly_values {
public:
  // An element stored: the units of its values and the layout of its
  // records (daily, a record per year), each of a variable of its own.
  struct Element {
    std::uint32_t units;
    const ZEB::Data_record_creation_layout *layout;
  };
  // The values of the elements go into the database, whose records of them
  // are all made from their layouts (a database of this run's own records).
  Yearly_values(ZEB::Database_file_indexed &database, std::vector<Element> elements);
  // The date (a date number) of the next daily record, whose values follow;
  // the year gathered before is stored first when the date is of another year.
  void take_date(std::int32_t date);
  // The value of the element (its place in the elements) on that date; one
  // taken again for the same date replaces the one before.
  void take_value(std::size_t element, float value) {
    Column &column = columns[element];
    const std::size_t at = day;
    column.values[at] = value;
    column.given[at] = true;
    if (column.first_record == 0) {
      column.first_record = records;
      column.first_date = date;
      column.first_value = value;
    }
  }
  // Stores the year gathered, if any, and starts none.
  void store();

private:
  static constexpr std::size_t days = 366;
  // An element's values by day of the year, and the daily record that gave
  // its first.
  struct Column {
    std::array<float, days> values{};
    std::array<bool, days> given{};
    std::uint32_t first_record = 0;  // records then (0: none given)
    std::int32_t first_date = 0;
    float first_value = 0;
  };
  // Stores the column's year into the record its first value makes or finds.
  void store_column(const Element &element, Column &column);
  ZEB::Database_file_indexed &database;
  const std::vector<Element> elements;
  std::vector<Column> columns;
  std::int32_t year = -1;                          // none gathered
  std::int32_t date = 0;                           // of the daily record taken last
  std::size_t day = 0;                             // its day of the year, from 0
  std::uint32_t records = 0;                       // daily records taken
  std::array<float, days> run_values{};            // a run of days given, in the record's units
  std::array<std::uint8_t, days> run_qualities{};  // the quality of each: all the same
};

}  // namespace Verdano_AgMIP
