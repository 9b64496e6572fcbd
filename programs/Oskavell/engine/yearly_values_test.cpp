// Daily values gathered a year at a time store, byte for byte, the database
// that storing each value as it is read stores.
#include "programs/Oskavell/engine/yearly_values.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Oskavell/engine/verdano_agmip.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"

namespace {

using Daily = Verdano_AgMIP::Weather::Daily;
using Verdano_AgMIP::Yearly_values;

// A daily record: its date number and its values by element, in the order of the elements.
struct Day {
  std::int32_t date;
  std::vector<std::pair<std::size_t, float>> values;
};

std::string bytes_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The database of the days, each value stored as it is read, or gathered by year.
std::string stored(const std::string &file, const std::vector<Yearly_values::Element> &elements,
                   const std::vector<Day> &days, bool by_year) {
  zeb_test::Written_database writing(file.c_str());
  ZEB::Database_file_indexed database(writing.access(), false);
  EXPECT_TRUE(database.initialize());
  Yearly_values yearly(database, elements);
  for (const Day &day : days) {
    if (by_year) yearly.take_date(day.date);
    const ZEB::Time_query_single_date query(static_cast<double>(day.date), 0x1900, ZEB::Time_query::at);
    for (const auto &[element, value] : day.values) {
      if (by_year) {
        yearly.take_value(element, value);
        continue;
      }
      ORVEX::Quality_clad quality(3);
      bool created = false;
      database.set_value(value, query, elements[element].units, quality, *elements[element].layout, created, true);
    }
  }
  yearly.store();
  EXPECT_TRUE(database.finish());
  EXPECT_TRUE(database.provide_binary_file()->close());
  writing.commit();
  return bytes_of(file);
}

}  // namespace

TEST(Yearly_values, StoresTheBytesThatStoringEachValueAsReadStores) {
  std::vector<Yearly_values::Element> elements;
  for (std::size_t i = 0; i < Daily::elements().size(); ++i)
    elements.push_back({Daily::elements()[i].units, Daily::layouts()[i]});
  // Wind given in degrees Celsius: no value of it can be converted.
  std::vector<Yearly_values::Element> unconvertible = elements;
  unconvertible[4].units = 0x0100;
  const std::vector<Day> days = {
      {1990003, {{0, 3.2f}, {4, 150}}},  // a year from its third day
      {1990004, {{0, 0}, {2, -3.5f}, {3, 12.25f}, {4, 160}}},
      {1990004, {{0, 1.5f}, {4, 170}}},            // the same day again: its values replace
      {1990120, {{1, 25}, {3, 12.25f}, {6, 60}}},  // elements first given after others
      {1988060, {{0, 7}, {4, 150}}},               // another year between
      {1988366, {{5, 2}}},                         // the last day of a leap year
      {1990365, {{0, 4}, {4, 150}, {10, 9.5f}}},   // back to the first year: its records are found
      {1990200, {{0, 5}}},                         // and a day before the last one
      {1991001, {{7, 35}, {8, 95}}},
  };
  for (const auto *layouts : {&elements, &unconvertible}) {
    const test_support::Temporary_folder folder;
    const std::string each = stored(folder / "each.zeb", *layouts, days, false);
    const std::string by_year = stored(folder / "by_year.zeb", *layouts, days, true);
    EXPECT_GT(each.size(), 9u * 365 * 4);
    EXPECT_TRUE(each == by_year) << "sizes " << each.size() << " and " << by_year.size();
  }
}
