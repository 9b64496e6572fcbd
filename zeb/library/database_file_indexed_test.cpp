#include "zeb/library/database_file_indexed.h"

#include "orvex/format/record_frames.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t tmax = 0x02870001, tmin = 0x03870001, precip = 0x05820001;

std::uint32_t float_bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct Dumped_record {
  std::uint32_t variable = 0, units = 0, year = 0, step = 0;
  std::vector<std::uint32_t> bits;
  std::vector<int> qualities;
};

// The data records as the independent reader sees them.
std::vector<Dumped_record> python_dump(const Temp_path &path) {
  std::istringstream lines(zeb_test::run_struct_script({"dump", path.str()}));
  std::vector<Dumped_record> records;
  std::string word;
  while (lines >> word) {
    if (word == "record") {
      records.emplace_back();
      std::string line;
      std::getline(lines, line);
      unsigned count = 0;
      std::sscanf(line.c_str(), " variable=%x units=%x year=%u step=%x count=%u", &records.back().variable,
                  &records.back().units, &records.back().year, &records.back().step, &count);
    } else {
      std::string bits;
      int quality = 0;
      lines >> bits >> quality;
      records.back().bits.push_back(static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16)));
      records.back().qualities.push_back(quality);
    }
  }
  return records;
}

// Reads every value of the dumped records through the index and compares.
void expect_reads_as_dumped(Database_file_indexed &file, const std::vector<Dumped_record> &records) {
  for (const auto &record : records) {
    for (std::size_t i = 0; i < record.bits.size(); ++i) {
      const double date = add_days(record.year * 1000.0 + 1, static_cast<std::int32_t>(i));
      const Time_query_single_date query(date, UT_day, Time_query::at);
      std::uint32_t units = 0;
      ORVEX::Quality_clad quality(191);
      const float value = file.get_value(0x20, record.variable, query, units, quality);
      EXPECT_EQ(float_bits(value), record.bits[i]) << std::hex << record.variable << " " << std::dec << i;
      EXPECT_EQ(quality.get_code(), record.qualities[i]) << std::hex << record.variable << " " << std::dec << i;
      EXPECT_EQ(units, record.units);
    }
  }
}

TEST(Time_stamped_record_list, KeepsDateOrderEnteredOrderAndEachEntrysPlace) {
  Time_stamped_record_list list;
  const Record_span span(0x20, UT_day, 2001001.0, 365);
  // The time step tells the entries apart: the order they were entered in.
  const std::vector<double> earliest{2005001, 2001001, 2003001, 2003001, 2009001, 2001001, 2003001};
  std::vector<ORVEX::Binary_record_index_node_dynamic> nodes;
  for (std::uint32_t i = 0; i < earliest.size(); ++i) nodes.emplace_back(std::uint16_t(0x20), 100u, 1000u * i);
  std::vector<const Time_stamped_record_item *> places;
  for (std::size_t i = 0; i < earliest.size(); ++i)
    places.push_back(&list.emplace(earliest[i], earliest[i], std::uint32_t(i), &nodes[i], span)->second);
  const auto order = [&] {
    std::vector<std::uint32_t> steps;
    for (const auto &[first, entry] : list) {
      EXPECT_EQ(first, entry.earliest_date_time);
      steps.push_back(entry.time_step);
    }
    return steps;
  };
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 5, 2, 3, 6, 0, 4}));
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i]->time_step, i);
  EXPECT_EQ(list.lower_bound(2003001)->second.time_step, 2u);
  EXPECT_EQ(list.upper_bound(2003001)->second.time_step, 0u);
  EXPECT_EQ(list.lower_bound(2002001)->second.time_step, 2u);
  EXPECT_TRUE(list.upper_bound(2009001) == list.end());
  const auto [from, to] = list.equal_range(2003001);
  EXPECT_EQ(std::distance(from, to), 3);
  EXPECT_EQ(std::prev(list.end())->second.time_step, 4u);

  std::size_t gone = 0;
  for (std::size_t odd : {1, 3, 5}) gone += list.erase_of_node(&nodes[odd]);
  EXPECT_EQ(gone, 3u);
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 6, 0, 4}));
  for (std::uint32_t kept : {0u, 2u, 4u, 6u}) EXPECT_EQ(places[kept]->time_step, kept);
  // Moved, the entries stay where they were.
  Time_stamped_record_list moved = std::move(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(&moved.begin()->second, places[2]);
}

// Entries over several of the list's blocks keep their places while others
// go and come (taking the places of those gone) and while lists are moved.
TEST(Time_stamped_record_list, KeepsEachEntrysPlaceOverManyEntries) {
  Time_stamped_record_list list;
  const Record_span span(0x20, UT_day, 2001001.0, 365);
  // A node an entry: entries go by their nodes.
  std::vector<ORVEX::Binary_record_index_node_dynamic> nodes;
  for (std::uint32_t i = 0; i < 6040; ++i) nodes.emplace_back(std::uint16_t(0x20), 100u, i);
  std::map<std::uint32_t, const Time_stamped_record_item *> places;
  const auto enter = [&](Time_stamped_record_list &into, std::uint32_t from, std::uint32_t to) {
    // Out of order now and then: some entries go before others.
    for (std::uint32_t i = from; i < to; ++i) {
      const double earliest = 1000001.0 + (i % 7 == 3 ? i / 2 : i) * 1000.0;
      places[i] = &into.emplace(earliest, earliest, i, &nodes[i], span)->second;
    }
  };
  const auto expect_places = [&](const Time_stamped_record_list &held) {
    std::size_t count = 0;
    double previous = 0;
    for (const auto &[first, entry] : held) {
      EXPECT_EQ(places.at(entry.time_step), &entry);
      EXPECT_LE(previous, first);
      previous = first;
      ++count;
    }
    EXPECT_EQ(count, places.size());
  };
  enter(list, 0, 3000);
  expect_places(list);
  std::size_t gone = 0;
  for (std::uint32_t i = 0; i < 3000; ++i)
    if (i % 3 != 0) gone += list.erase_of_node(&nodes[i]);
  EXPECT_EQ(gone, 2000u);
  std::erase_if(places, [](const auto &place) { return place.first % 3 != 0; });
  expect_places(list);
  enter(list, 3000, 5000);
  expect_places(list);
  // Moved into a list that holds entries of its own: those go, these stay.
  Time_stamped_record_list other;
  other.emplace(1.0, 1.0, 99999u, nullptr, span);
  other = std::move(list);
  EXPECT_TRUE(list.empty());
  expect_places(other);
  // The list moved from takes entries again, and so does a cleared one.
  places.clear();
  enter(list, 5000, 5100);
  expect_places(list);
  other.clear();
  EXPECT_TRUE(other.empty());
  places.clear();
  enter(other, 6000, 6040);
  expect_places(other);
}

// Entries entered pending (as an open's indexing pass enters its records)
// beside entries made at once: made from their model and node when first
// reached, in date order and entered order with the others, each keeping its
// place once made while others are entered before it and go.
TEST(Time_stamped_record_list, PendingEntriesAreMadeFromTheirModelWhenReached) {
  Time_stamped_record_list list;
  std::vector<ORVEX::Binary_record_index_node_dynamic> nodes;
  for (std::uint32_t i = 0; i < 9; ++i) nodes.emplace_back(std::uint16_t(0x20), 100u, 1000u * i);
  // The time step tells the entries apart; odd ones are pending, one model each.
  const std::vector<double> earliest{2005001, 2001001, 2003001, 2003001, 2009001, 2001001, 2003001, 2000001};
  std::vector<std::optional<Time_stamped_record_item>> models(earliest.size());
  std::vector<std::size_t> pending_places(earliest.size());
  std::vector<const Time_stamped_record_item *> made(earliest.size(), nullptr);
  for (std::size_t i = 0; i < earliest.size(); ++i) {
    const Record_span span(0x20, UT_day, earliest[i], 365);
    if (i % 2 == 0) {
      made[i] = &list.emplace(earliest[i], earliest[i], std::uint32_t(i), &nodes[i], span)->second;
    } else {
      models[i].emplace(earliest[i], std::uint32_t(i), nullptr, span);
      pending_places[i] = list.emplace_pending(earliest[i], *models[i], &nodes[i]);
    }
  }
  // What follows from an entry's span is told without it, as its entry then has it.
  using Told = std::tuple<std::uint32_t, double, double, bool, bool, bool>;
  const auto told_of = [](double earliest, std::uint32_t step, double earliest_date_time, double latest,
                          const auto &covers) {
    return std::tuple_cat(std::tuple(step, earliest_date_time - earliest, latest),
                          std::tuple(covers(earliest), covers(latest), covers(latest + 1)));
  };
  std::vector<Told> told, held;
  for (auto at = list.begin(); at != list.end(); ++at)
    told.push_back(told_of(at.earliest(), at.facts().time_step, at.facts().earliest_date_time,
                           at.facts().latest_date_time,
                           [&](double date_time) { return at.facts().covers(date_time); }));
  for (const auto &held_entry : list) {
    const Time_stamped_record_item &entry = held_entry.second;
    held.push_back(told_of(held_entry.first, entry.time_step, entry.earliest_date_time, entry.latest_date_time,
                           [&](double date_time) { return entry.covers(date_time); }));
  }
  EXPECT_EQ(told, held);
  ASSERT_EQ(told.size(), 8u);
  EXPECT_EQ(std::get<0>(told[0]), 7u);
  EXPECT_EQ(std::get<3>(told[0]), true);
  EXPECT_EQ(std::get<5>(told[0]), false);
  // The place given is the entry's until the list next changes: the last one entered.
  EXPECT_EQ(list.at(pending_places[7]).second.time_step, 7u);
  EXPECT_EQ(list.last_earliest(), 2009001.0);
  const auto order = [&](const Time_stamped_record_list &held) {
    std::vector<std::uint32_t> steps;
    for (const auto &[first, entry] : held) {
      EXPECT_EQ(first, entry.earliest_date_time);
      EXPECT_EQ(entry.index_node, &nodes[entry.time_step]);
      EXPECT_EQ(entry.span.time_stamp, first);
      EXPECT_EQ(entry.direct_rule, Time_stamped_record_item::Direct_rule::daily);
      EXPECT_EQ(entry.loaded, nullptr);
      steps.push_back(entry.time_step);
    }
    return steps;
  };
  EXPECT_EQ(order(list), (std::vector<std::uint32_t>{7, 1, 5, 2, 3, 6, 0, 4}));
  // Made once: reached again (through a constant list too), each is where it was.
  std::vector<const Time_stamped_record_item *> places(earliest.size());
  for (const auto &[first, entry] : list) places[entry.time_step] = &entry;
  for (std::size_t i = 0; i < made.size(); i += 2) EXPECT_EQ(places[i], made[i]);
  EXPECT_EQ(order(std::as_const(list)), (std::vector<std::uint32_t>{7, 1, 5, 2, 3, 6, 0, 4}));
  for (const auto &[first, entry] : std::as_const(list)) EXPECT_EQ(&entry, places[entry.time_step]);
  EXPECT_EQ(list.lower_bound(2003001)->second.time_step, 2u);
  EXPECT_EQ(list.upper_bound(2003001).earliest(), 2005001.0);
  // One more pending entry, before all, and then some entries go: the rest stay where they are.
  const Record_span early(0x20, UT_day, 1999001.0, 365);
  Time_stamped_record_item early_model(1999001.0, 8u, nullptr, early);
  list.emplace_pending(1999001.0, early_model, &nodes[8]);
  std::size_t gone = 0;
  for (std::size_t third : {0, 3, 6}) gone += list.erase_of_node(&nodes[third]);
  EXPECT_EQ(gone, 3u);
  for (const auto &[first, entry] : list) {
    if (entry.time_step < 8) {
      EXPECT_EQ(&entry, places[entry.time_step]);
    }
  }
  std::vector<std::uint32_t> kept;
  for (const auto &[first, entry] : list) kept.push_back(entry.time_step);
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{8, 7, 1, 5, 2, 4}));
  // The entries of a node go, made or still pending; the others stay where they are.
  Time_stamped_record_item late_model(2010001.0, 9u, nullptr, Record_span(0x20, UT_day, 2010001.0, 365));
  list.emplace_pending(2010001.0, late_model, &nodes[1]);
  const Time_stamped_record_item *fifth = &list.lower_bound(2005001)->second;
  EXPECT_EQ(list.erase_of_node(&nodes[1]), 2u);
  EXPECT_EQ(list.erase_of_node(&nodes[6]), 0u);
  kept.clear();
  for (auto at = list.begin(); at != list.end(); ++at) kept.push_back(at.facts().time_step);
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{8, 7, 5, 2, 4}));
  EXPECT_EQ(&list.lower_bound(2005001)->second, fifth);
  EXPECT_EQ(list.begin()->second.index_node, &nodes[8]);
}

TEST(Database_file_indexed, ReadsTheIndependentWriterValueForValue) {
  Temp_path path("python_year");
  zeb_test::run_struct_script({"year", path.str()});
  const auto records = python_dump(path);
  ASSERT_EQ(records.size(), 3u);
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  expect_reads_as_dumped(file, records);
  EXPECT_EQ(file.get_earliest_date_time(0x20, tmax), 2021001.0);
  EXPECT_EQ(file.get_latest_date_time(0x20, precip), 2022365.0);
}

class Database_file_indexed_year : public ::testing::TestWithParam<bool> {};

// A year of daily values written by us, reopened, and read by us and by the independent reader.
TEST_P(Database_file_indexed_year, WritesAYearThatReadsBackIdentically) {
  const bool allow_float16 = GetParam();
  Temp_path path(allow_float16 ? "year16" : "year32");
  const Data_record_creation_layout max_layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  const Data_record_creation_layout min_layout(0x20, tmin, 0x0100, UT_day, UT_year, 0);
  std::vector<Dumped_record> expected(2);
  expected[0] = {tmax, 0x0100, 2020, UT_day, {}, {}};
  expected[1] = {tmin, 0x0100, 2020, UT_day, {}, {}};
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), allow_float16);
    file.initialize();
    double date = 2020001.0;
    for (int day = 0; day < 366; ++day, date = add_days(date, 1)) {
      const Time_query_single_date query(date, UT_day, Time_query::at);
      // Quarters are exact in 16 bits; qualities vary for the maximum only.
      const float high = static_cast<float>(day % 40) * 0.25f + 5.0f;
      ORVEX::Quality_clad high_quality(day % 9 == 0 ? 4 : 0), low_quality(0);
      bool created = false;
      file.set_value(high, query, 0x0100, high_quality, max_layout, created, false);
      EXPECT_EQ(created, day == 0);
      file.set_value(high - 10.0f, query, 0x0100, low_quality, min_layout, created, false);
      expected[0].bits.push_back(float_bits(high));
      expected[0].qualities.push_back(day % 9 == 0 ? 4 : 0);
      expected[1].bits.push_back(float_bits(high - 10.0f));
      expected[1].qualities.push_back(0);
    }
  }
  const auto dumped = python_dump(path);
  ASSERT_EQ(dumped.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(dumped[r].variable, expected[r].variable);
    EXPECT_EQ(dumped[r].units, 0x0100u);
    EXPECT_EQ(dumped[r].year, 2020u);
    EXPECT_EQ(dumped[r].bits, expected[r].bits);
    EXPECT_EQ(dumped[r].qualities, expected[r].qualities);
  }
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::vector<std::uint16_t> codes;
  for (const auto &node : file.get_index()) codes.push_back(node->get_code());
  const std::uint16_t data_code = allow_float16 ? 0x30 : 0x20;
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0x40, data_code, data_code}));
  expect_reads_as_dumped(file, expected);
}

INSTANTIATE_TEST_SUITE_P(Storage, Database_file_indexed_year, ::testing::Bool());

TEST(Database_file_indexed, LooksUpWithoutCreatingAndReportsMissing) {
  Temp_path path("lookups");
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    EXPECT_EQ(file.get_earliest_date_time(0, 0), no_earliest_date_time);
    EXPECT_EQ(file.get_latest_date_time(0, 0), no_latest_date_time);
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(0);
    EXPECT_EQ(file.get_value(0x20, tmax, Time_query_single_date(2020001.0, UT_day, Time_query::at), units, quality),
              0.0f);
    EXPECT_EQ(quality.get_code(), quality_missing);
    EXPECT_EQ(file.record_count(), 1u);
    for (double date : {2020100.0, 2021100.0}) {
      ORVEX::Quality_clad q(0);
      bool created = false;
      file.set_value(date > 2021000 ? 21.0f : 20.0f, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, q,
                     layout, created, false);
      EXPECT_TRUE(created);
    }
    // The shortcut points at 2021; 2020 is found through the time index.
    ORVEX::Quality_clad q(191);
    units = 0;
    EXPECT_EQ(file.get_value(0x20, tmax, Time_query_single_date(2020100.0, UT_day, Time_query::at), units, q), 20.0f);
    EXPECT_EQ(q.get_code(), 0);
    EXPECT_EQ(units, 0x0100u);
    EXPECT_EQ(file.get_value(0x20, tmax, Time_query_single_date(2020101.0, UT_day, Time_query::at), units, q), 0.0f);
    EXPECT_EQ(q.get_code(), quality_missing);
  }
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  EXPECT_TRUE(file.initialize());
  EXPECT_TRUE(file.initialize());
  EXPECT_EQ(file.get_variable_index().size(), 1u);
  EXPECT_EQ(file.get_earliest_date_time(0x20, tmax), 2020001.0);
  EXPECT_EQ(file.get_latest_date_time(0x20, tmax), 2021365.0);
  EXPECT_NE(file.locate_data_record(0, 0, Time_query_single_date(2021100.0, UT_day, Time_query::at)), nullptr);
  // A short lookup code does not match a variable whose low bits equal it.
  EXPECT_EQ(file.locate_data_record(0x20, 0x0001, Time_query_single_date(2021100.0, UT_day, Time_query::at)), nullptr);
  std::uint32_t units = 0x0100;
  ORVEX::Quality_clad q(191);
  EXPECT_EQ(file.get_value(0x20, tmax, Time_query_single_date(2021100.0, UT_day, Time_query::at), units, q), 21.0f);
}

TEST(Database_file_indexed, LookupForPlainSetFindsSixteenBitRecords) {
  Temp_path path("code_match");
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3_float16"));
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  const Time_query_single_date query(2021002.0, UT_day, Time_query::at);
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(191);
  EXPECT_EQ(file.get_value(0x20, tmax, query, units, quality), 2.0f);
  EXPECT_NE(file.locate_data_record(0x00, tmax, query), nullptr);
  EXPECT_EQ(file.locate_data_record(0x21, tmax, query), nullptr);
}

TEST(Database_file_indexed, SurvivesDamagedFiles) {
  const auto valid = zeb_test::python_fixture("daily_3");
  auto truncated = valid;
  truncated.resize(truncated.size() - 5);
  auto unknown = zeb_test::python_fixture("general_comment");
  unknown[8] = 0x48;  // an unknown record code before the data
  const auto data = zeb_test::python_fixture("daily_3");
  unknown.insert(unknown.end(), data.begin() + 8, data.end());
  auto long_text = zeb_test::python_fixture("general_comment");
  long_text.back() = 'x';  // text without its terminator
  long_text.insert(long_text.end(), data.begin() + 8, data.end());
  struct Case {
    const char *name;
    std::vector<unsigned char> bytes;
    bool data_readable;
    bool intact;  // every record fits in the file
  };
  const std::vector<Case> cases = {
      {"truncated", truncated, false, false},
      {"unknown code", unknown, true, true},
      {"unterminated text", long_text, true, true},
      {"header only", {0x40, 0, 2, 0}, false, false},
  };
  for (const auto &c : cases) {
    Temp_path path("damaged");
    zeb_test::write_bytes(path.path, c.bytes);
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    EXPECT_EQ(file.initialize(), c.intact) << c.name;
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    const float value =
        file.get_value(0x20, tmax, Time_query_single_date(2021002.0, UT_day, Time_query::at), units, quality);
    EXPECT_EQ(quality.get_code() == 0 && value == 2.0f, c.data_readable) << c.name;
    file.goto_BOF();
    while (file.goto_next()) {}
  }
}

// Every prefix of a real file, and every byte of its record headers changed.
std::vector<std::vector<unsigned char>> damaged_variants() {
  Temp_path source("fuzz_source");
  zeb_test::run_struct_script({"year", source.str()});
  const auto bytes = zeb_test::file_bytes(source.path);
  EXPECT_GT(bytes.size(), 1000u);
  std::vector<std::vector<unsigned char>> variants;
  for (std::size_t length = 0; length < bytes.size(); length += 13)
    variants.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  // Record headers at 0, 8 and 28; the first data body from 34 (count, year,
  // time step, variable, units, attribute at 50).
  for (std::size_t at : {4u, 8u, 10u, 12u, 28u, 31u, 33u, 34u, 35u, 36u, 39u, 43u, 50u}) {
    for (unsigned char value : {0x00, 0x01, 0x40, 0x7F, 0xFF}) {
      auto changed = bytes;
      if (at < changed.size()) changed[at] = value;
      variants.push_back(changed);
    }
  }
  return variants;
}

// What a file answers for a value: the value's bits, its units and quality.
struct Answer {
  std::uint32_t bits = 0, units = 0;
  std::uint8_t quality = 0;
  bool operator==(const Answer &) const = default;
};

constexpr std::uint32_t read_variables[] = {tmax, tmin, precip};
constexpr double read_dates[] = {2021001.0, 2021010.0, 2021200.0, 2022100.0, 2022365.0};

Answer answer_of(Database_file_indexed &file, std::uint32_t variable, double date) {
  Answer answer;
  ORVEX::Quality_clad quality(191);
  const float value =
      file.get_value(0x20, variable, Time_query_single_date(date, UT_day, Time_query::at), answer.units, quality);
  answer.bits = float_bits(value);
  answer.quality = static_cast<std::uint8_t>(quality.get_code());
  return answer;
}

// Each variant is refused with its cause, or opens; every value it answers
// is missing, or the intact file's value with its units and quality. Only a
// change to the first data record's year, time step or variable code (bytes
// 36 to 45) may move that record's values elsewhere.
TEST(Database_file_indexed, DamagedFilesAnswerTheIntactValuesOrMissing) {
  Temp_path source("fuzz_source");
  zeb_test::run_struct_script({"year", source.str()});
  const auto intact = zeb_test::file_bytes(source.path);
  std::map<std::pair<std::uint32_t, double>, Answer> expected;
  {
    Database_file_indexed file(source.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    for (std::uint32_t variable : read_variables)
      for (double date : read_dates) expected[{variable, date}] = answer_of(file, variable, date);
  }
  ASSERT_EQ(expected[std::make_pair(tmax, 2021010.0)].quality, 4);  // every tenth day's quality is 4
  ASSERT_EQ(expected[std::make_pair(precip, 2021010.0)].quality, quality_missing);
  for (const auto &variant : damaged_variants()) {
    const bool cut = variant.size() < intact.size() && std::equal(variant.begin(), variant.end(), intact.begin());
    std::size_t changed_at = intact.size();
    if (!cut)
      changed_at = static_cast<std::size_t>(std::mismatch(variant.begin(), variant.end(), intact.begin()).first -
                                            variant.begin());
    SCOPED_TRACE((cut ? "cut at " : "changed at ") + std::to_string(cut ? variant.size() : changed_at));
    Temp_path path("fuzz");
    zeb_test::write_bytes(path.path, variant);
    const std::optional<std::string> fault = database_fault(path.str());
    if (fault) {
      EXPECT_FALSE(fault->empty());
    }
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    if (!file.initialize()) {
      EXPECT_TRUE(fault.has_value());
    }
    for (std::uint32_t variable : read_variables) {
      for (double date : read_dates) {
        const Answer answer = answer_of(file, variable, date);
        if (answer.quality == quality_missing) continue;
        if (variable == tmax && changed_at >= 36 && changed_at <= 45) continue;
        EXPECT_EQ(answer, (expected[{variable, date}]))
            << "variable 0x" << std::hex << variable << std::dec << " on " << date << ": " << answer.bits << " "
            << int(answer.quality) << " " << answer.units;
      }
    }
    for (Record_base *record = file.goto_BOF(); record; record = file.goto_next()) {}
  }
}

// A database damaged at a known place gives one specific cause, the damaged
// record answers no value, and the records before it still answer theirs.
// The file: the beginning-of-file record (8 bytes), a comment (to 28), the
// daily maximum temperature with per-value qualities (body from 34: count,
// year, time step, variable, units, attribute at 50, 1842 bytes, to 1876),
// the minimum (to 3359) and the precipitation (to 4112).
TEST(Database_file_indexed, ADatabaseDamagedAtAKnownPlaceGivesItsCause) {
  Temp_path source("known_source");
  zeb_test::run_struct_script({"year", source.str()});
  const auto intact = zeb_test::file_bytes(source.path);
  ASSERT_EQ(intact.size(), 4112u);
  const auto patched = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
    auto copy = intact;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
    return copy;
  };
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
    std::string fault;
    bool maximum_read, minimum_read;
  };
  const Case cases[] = {
      {"cut inside the maximum's values",
       {intact.begin(), intact.begin() + 1000},
       "it is damaged: the record at byte 28 (code 0x0020) announces 1842 body bytes, more than the 966 left in the "
       "file",
       false,
       false},
      {"the maximum's length beyond the file", patched(30, {0x00, 0x00, 0x01, 0x00}),
       "it is damaged: the record at byte 28 (code 0x0020) announces 65536 body bytes, more than the 4078 left in the "
       "file",
       false, false},
      {"the maximum's count beyond its values", patched(34, {0xFF, 0xFF}), "it is damaged: record 3 cannot be read",
       false, true},
      {"the maximum's count short of its values", patched(34, {0x00, 0x01}), "it is damaged: record 3 cannot be read",
       false, true},
      {"the minimum cut short",
       {intact.begin(), intact.begin() + 3000},
       "it is damaged: the record at byte 1876 (code 0x0020) announces 1477 body bytes, more than the 1118 left in the "
       "file",
       true,
       false},
      // The check refuses the file; its records, whole, still read.
      {"the beginning-of-file record missing",
       {intact.begin() + 8, intact.end()},
       "it is not a ZEB database (it does not begin with the beginning-of-file record)",
       true,
       true},
  };
  std::uint32_t maximum_bits = 0, minimum_bits = 0;
  {
    Database_file_indexed file(source.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    maximum_bits = answer_of(file, tmax, 2021200.0).bits;
    minimum_bits = answer_of(file, tmin, 2021200.0).bits;
  }
  for (const Case &c : cases) {
    Temp_path path("known");
    zeb_test::write_bytes(path.path, c.bytes);
    EXPECT_EQ(database_fault(path.str()), c.fault) << c.what;
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    const Answer maximum = answer_of(file, tmax, 2021200.0);
    const Answer minimum = answer_of(file, tmin, 2021200.0);
    EXPECT_EQ(maximum.quality != quality_missing, c.maximum_read) << c.what;
    if (c.maximum_read) {
      EXPECT_EQ(maximum.bits, maximum_bits) << c.what;
    }
    EXPECT_EQ(minimum.quality != quality_missing, c.minimum_read) << c.what;
    if (c.minimum_read) {
      EXPECT_EQ(minimum.bits, minimum_bits) << c.what;
    }
  }
}

// The variant with a free-space record longer than one read ahead after its
// first 8 (the beginning-of-file record): a file past one read ahead, whose
// headers an open reads a window at a time.
std::vector<unsigned char> padded(const std::vector<unsigned char> &variant) {
  if (variant.size() < 8) return variant;
  constexpr std::uint32_t length = ORVEX::Binary_file_fstream::read_ahead_bytes + 4464;
  std::vector<unsigned char> result(variant.begin(), variant.begin() + 8);
  const unsigned char header[6] = {code_free_space & 0xFF, code_free_space >> 8,  length & 0xFF,
                                   (length >> 8) & 0xFF,   (length >> 16) & 0xFF, length >> 24};
  result.insert(result.end(), std::begin(header), std::end(header));
  result.resize(result.size() + length, 0);
  result.insert(result.end(), variant.begin() + 8, variant.end());
  return result;
}

// Opens the file of the bytes and checks that its index holds exactly the
// records that load, with the span the loaded record has; how many it holds.
void expect_index_holds_what_loads(const std::vector<unsigned char> &variant, std::size_t &indexed_count) {
  Temp_path path("index_fuzz");
  zeb_test::write_bytes(path.path, variant);
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::map<const ORVEX::Binary_record_index_node_dynamic *,
           std::pair<const Variable_index_item *, const Time_stamped_record_item *>>
      indexed;
  for (const auto &[key, item] : file.get_variable_index())
    for (const auto &[earliest, entry] : item.records) indexed[entry.index_node] = {&item, &entry};
  indexed_count = indexed.size();
  for (const auto &node : file.get_index()) {
    if (node->get_code() & 0x40) continue;
    const auto *record = dynamic_cast<Binary_data_record_cowl *>(node->get(file));
    const auto found = indexed.find(node);
    if (found == indexed.end()) {
      // A record that loads may only be missing when an earlier one hides it.
      if (!record) continue;
      const auto key = std::make_pair(record->get_code(), record->get_variable_code());
      const auto item = file.get_variable_index().find(key);
      ASSERT_NE(item, file.get_variable_index().end()) << "loadable record not indexed, variant of " << variant.size();
      const double earliest = data_record_coverage(*record).first;
      EXPECT_TRUE(std::any_of(item->second.records.begin(), item->second.records.end(),
                              [&](const auto &held) {
                                return held.second.time_step == record->get_time_step() && held.second.covers(earliest);
                              }))
          << "loadable record not indexed, variant of " << variant.size();
      continue;
    }
    ASSERT_NE(record, nullptr) << "indexed record does not load, variant of " << variant.size();
    const auto [item, entry] = found->second;
    const auto [first, last] = data_record_coverage(*record);
    EXPECT_EQ(item->record_type_code, record->get_code());
    EXPECT_EQ(item->variable_code, record->get_variable_code());
    EXPECT_EQ(entry->earliest_date_time, first);
    EXPECT_EQ(entry->latest_date_time, last);
    EXPECT_EQ(entry->time_step, record->get_time_step());
  }
}

// The index is built from the record headers without loading the values: it
// must hold exactly the records that load, with the span the loaded record has;
// also where the open reads the headers a window at a time.
TEST(Database_file_indexed, IndexHoldsExactlyTheRecordsThatLoad) {
  std::vector<std::vector<unsigned char>> variants = damaged_variants();
  const std::size_t unpadded = variants.size();
  for (std::size_t at = 0; at < unpadded; ++at) variants.push_back(padded(variants[at]));
  // The beginning-of-file record as written (the second variant is the file's first 13 bytes).
  ASSERT_EQ(variants[1].size(), 13u);
  const std::vector<unsigned char> beginning(variants[1].begin(), variants[1].begin() + 8);
  std::vector<std::size_t> indexed_counts;
  for (std::size_t number = 0; number < variants.size(); ++number) {
    std::size_t indexed = 0;
    expect_index_holds_what_loads(variants[number], indexed);
    // Padded behind an intact beginning-of-file record, a variant indexes the same records.
    indexed_counts.push_back(indexed);
    const std::vector<unsigned char> &source = variants[number % unpadded];
    if (number >= unpadded && source.size() >= 8 && std::equal(beginning.begin(), beginning.end(), source.begin())) {
      EXPECT_EQ(indexed, indexed_counts[number - unpadded]) << "padded variant of " << source.size();
    }
  }
}

// A record whose body's start is that of the record before but for its
// variable is indexed from the one before's reading; one that differs from
// it in any other field of its start (count, year, time step, units,
// attribute) is indexed as it loads, or not at all: the python writer's year
// with a copy of its second data record under another variable, each of the
// copy's fields changed alone, read from the file and from its bytes in memory.
TEST(Database_file_indexed, IndexesARecordLikeTheOneBeforeButForAFieldAsItLoads) {
  Temp_path source("repeated_start_source");
  zeb_test::run_struct_script({"year", source.str()});
  const auto bytes = zeb_test::file_bytes(source.path);
  // The records' places: the second data record is the fourth record.
  std::vector<std::size_t> places;
  ORVEX::walk_record_frames_in(reinterpret_cast<const char *>(bytes.data()), bytes.size(), true,
                               [&](const ORVEX::Record_frame &frame, const char *) {
                                 places.push_back(static_cast<std::size_t>(frame.position));
                                 return true;
                               });
  ASSERT_GE(places.size(), 5u);
  places.push_back(bytes.size());
  const std::vector<unsigned char> second(bytes.begin() + static_cast<std::ptrdiff_t>(places[3]),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(places[4]));
  std::vector<unsigned char> copy = second;
  const std::uint32_t other_variable = 0x04870001;
  std::memcpy(copy.data() + 6 + 8, &other_variable, sizeof other_variable);
  std::vector<unsigned char> base = bytes;
  base.insert(base.begin() + static_cast<std::ptrdiff_t>(places[4]), copy.begin(), copy.end());
  std::vector<std::vector<unsigned char>> variants{base};
  for (std::size_t field : {0u, 1u, 2u, 4u, 5u, 12u, 16u}) {
    for (unsigned char value : {0x00, 0x01, 0x40, 0x7F, 0xFF}) {
      auto changed = base;
      changed[places[4] + 6 + field] = value;
      if (changed != base) variants.push_back(changed);
    }
  }
  std::size_t indexed = 0;
  expect_index_holds_what_loads(base, indexed);
  EXPECT_EQ(indexed, 4u);
  for (const auto &variant : variants) {
    expect_index_holds_what_loads(variant, indexed);
    expect_index_holds_what_loads(padded(variant), indexed);
  }
}

// A database checked as opened (after its first uses) is refused exactly as a
// file checked by name; once it passes, its values come from what the check read.
TEST(Database_file_indexed, OpenedCheckRefusesAsTheCheckByName) {
  auto variants = damaged_variants();
  variants.push_back({'n', 'o', 't', ' ', 'Z', 'E', 'B'});
  std::size_t passed = 0;
  for (const auto &variant : variants) {
    Temp_path path("opened_check");
    zeb_test::write_bytes(path.path, variant);
    const std::optional<std::string> by_name = database_fault(path.str());
    std::optional<std::string> opened = database_entry_fault(path.str());
    if (opened) {
      EXPECT_EQ(opened, by_name) << "variant of " << variant.size();
      continue;
    }
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    file.get_geolocation_record();
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    const float before =
        file.get_value(0x20, tmax, Time_query_single_date(2021200.0, UT_day, Time_query::at), units, quality);
    opened = opened_database_fault(file);
    EXPECT_EQ(opened, by_name) << "variant of " << variant.size();
    if (opened) continue;
    ++passed;
    // The file's bytes gone, the values checked are still there.
    zeb_test::write_bytes(path.path, std::vector<unsigned char>(variant.size(), 0));
    EXPECT_EQ(float_bits(file.get_value(0x20, tmax, Time_query_single_date(2021200.0, UT_day, Time_query::at), units,
                                        quality)),
              float_bits(before));
    for (const auto &node : file.get_index()) EXPECT_TRUE(node->in_memory());
  }
  EXPECT_GT(passed, 0u);
}

TEST(Database_file_indexed, ReleasedRecordsLeaveTheVariableIndex) {
  Temp_path path("release");
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  file.initialize();
  for (double date : {2020100.0, 2021100.0}) {
    ORVEX::Quality_clad q(0);
    bool created = false;
    file.set_value(1.0f, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, q, layout, created, false);
  }
  file.release_records_before(2021001.0);
  std::uint32_t units = 0;
  ORVEX::Quality_clad q(191);
  file.get_value(0x20, tmax, Time_query_single_date(2020100.0, UT_day, Time_query::at), units, q);
  EXPECT_EQ(q.get_code(), quality_missing);
  EXPECT_EQ(file.get_value(0x20, tmax, Time_query_single_date(2021100.0, UT_day, Time_query::at), units, q), 1.0f);
  EXPECT_EQ(file.get_earliest_date_time(0x20, tmax), 2021001.0);
  file.finish();
  writing.commit();
  Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
  reopened.initialize();
  EXPECT_EQ(reopened.get_earliest_date_time(0x20, tmax), 2020001.0);
}

// The records of years freed leave the variable index: a value set in such a
// year afterwards goes into a record of its own, reads back, and is on file
// after the database is closed and opened again; the other years stay.
TEST(Database_file_indexed, FreedYearsLeaveTheVariableIndexAndTakeNewValues) {
  Temp_path path("freed");
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  const auto value_at = [](Database_file_indexed &file, double date) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad q(191);
    const float value = file.get_value(0x20, tmax, Time_query_single_date(date, UT_day, Time_query::at), units, q);
    return q.get_code() == quality_missing ? -999.0f : value;
  };
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    for (double date : {2001100.0, 2002100.0, 2003100.0}) {
      ORVEX::Quality_clad q(0);
      bool created = false;
      file.set_value(1.0f, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, q, layout, created, false);
    }
    EXPECT_EQ(file.delete_data_records_of_variable_in_years(2002, 2002, tmax), 1u);
    EXPECT_EQ(value_at(file, 2002100.0), -999.0f);
    for (const auto &[date, value] : {std::pair{2002205.0, 15.0f}, std::pair{2002300.0, 4.0f}}) {
      ORVEX::Quality_clad q(0);
      bool created = false;
      file.set_value(value, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, q, layout, created, false);
      EXPECT_EQ(value_at(file, date), value) << date;
    }
    EXPECT_EQ(value_at(file, 2001100.0), 1.0f);
    EXPECT_EQ(value_at(file, 2003100.0), 1.0f);
    file.finish();
    writing.commit();
  }
  Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(reopened.initialize());
  EXPECT_EQ(value_at(reopened, 2002205.0), 15.0f);
  EXPECT_EQ(value_at(reopened, 2002300.0), 4.0f);
  EXPECT_EQ(value_at(reopened, 2002100.0), -999.0f);
  EXPECT_EQ(value_at(reopened, 2001100.0), 1.0f);
  EXPECT_EQ(value_at(reopened, 2003100.0), 1.0f);
}

TEST(Database_file_indexed, AMissingFileOpenedForReadingDoesNotInitialize) {
  Temp_path path("never_written");
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  EXPECT_FALSE(file.initialize());
  EXPECT_FALSE(std::filesystem::exists(path.path));
}

TEST(Database_file_indexed, FinishReportsAFullDisk) {
  // A file size limit refuses the bytes beyond it, as a full disk does
  // (a device such as /dev/full is no database file and is not opened).
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  {
    Temp_path full("full");
    struct rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit;
    limit.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    zeb_test::Written_database writing(full.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    for (double date = 2021001.0; date <= 2021365.0; date += 1.0) {
      ORVEX::Quality_clad q(0);
      bool created = false;
      file.set_value(20.0f, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, q, layout, created, false);
    }
    EXPECT_FALSE(file.finish());
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
  }
  Database_file_indexed device("/dev/full", ORVEX::binary_mode_read, false);
  EXPECT_FALSE(device.initialize());

  Temp_path path("written");
  zeb_test::Written_database door(path.c_str());
  Database_file_indexed written(door.access(), false);
  written.initialize();
  ORVEX::Quality_clad q(0);
  bool created = false;
  written.set_value(20.0f, Time_query_single_date(2021001.0, UT_day, Time_query::at), 0x0100, q, layout, created,
                    false);
  EXPECT_TRUE(written.finish());
}

TEST(Database_file_indexed, StoresAndReadsMeasuresInTheirUnits) {
  Temp_path path("measure");
  const Data_record_creation_layout layout(0x20, precip, 0x2043, UT_day, UT_year, 0);  // millimetres
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  file.initialize();
  const Time_query_single_date query(2021100.0, UT_day, Time_query::at);
  const VD::Parameter_float64 metres(true, 0.0125, 0x2000, 0);
  EXPECT_TRUE(file.set_measure(metres, query, layout));
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(191);
  EXPECT_NEAR(file.get_value(0x20, precip, query, units, quality), 12.5f, 1e-4f);
  EXPECT_EQ(units, 0x2043u);
  VD::Parameter_float64 read_back(true, 0.0, 0x2000, 191);
  EXPECT_TRUE(file.get_measure(read_back, precip, query, 0x20));
  EXPECT_NEAR(read_back.get_amount(), 0.0125, 1e-7);
  EXPECT_EQ(read_back.ref_quality().get_code(), 0);
  // A measure in units that do not convert is refused.
  const VD::Parameter_float64 celsius(false, 3.0, 0x0100, 0);
  EXPECT_FALSE(file.set_measure(celsius, Time_query_single_date(2021101.0, UT_day, Time_query::at), layout));
  file.get_value(0x20, precip, Time_query_single_date(2021101.0, UT_day, Time_query::at), units, quality);
  EXPECT_EQ(quality.get_code(), quality_missing);
}

TEST(Database_file_indexed, StoresAndReadsVectors) {
  Temp_path path("vector");
  const Data_record_creation_layout layout(0x10, tmax, 0x0100, UT_day, 0, 0);
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    ORVEX::Quality_clad q(0);
    bool created = false;
    EXPECT_TRUE(file.set_vector({1.0f, 2.0f, 3.0f}, 2021001.0, 0x0100, q, layout, created));
    EXPECT_TRUE(created);
  }
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::vector<float> values;
  std::uint32_t units = 0;
  ORVEX::Quality_clad q(191);
  EXPECT_EQ(file.get_vector(values, 0x10, tmax, Time_query_single_date(2021001.0, UT_day, Time_query::at), units, q),
            3u);
  EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(units, 0x0100u);
}

}  // namespace

namespace {

constexpr int days_2020 = 366;

// A year of daily maxima, 2020: value first + day, of quality 0, or with
// per-value qualities when mixed (every third day estimated), which makes
// the record larger.
std::unique_ptr<ORVEX::Binary_record> daily_record(float first, bool mixed) {
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  auto record = make_data_record(layout, 2020001.0, false);
  for (int day = 0; day < days_2020; ++day) {
    ORVEX::Quality_clad quality(mixed && day % 3 == 0 ? 4 : 0);
    record->set_value(first + static_cast<float>(day), quality, add_days(2020001.0, day), false);
  }
  return record;
}

ORVEX::Binary_record *loaded_record_of(Database_file_indexed &file, std::uint32_t variable) {
  return file.locate_data_record(0x20, variable, Time_query_single_date(2020001.0, UT_day, Time_query::at));
}

float read_back(Database_file_indexed &file, std::uint32_t variable, int day, ORVEX::Quality_clad &quality) {
  std::uint32_t units = 0;
  return file.get_value(0x20, variable, Time_query_single_date(add_days(2020001.0, day), UT_day, Time_query::at), units,
                        quality);
}

// A database of the maxima (daily_record from 20) and a year of minima.
void write_two_series(const Temp_path &path, bool mixed) {
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    const Data_record_creation_layout layout(0x20, tmin, 0x0100, UT_day, UT_year, 0);
    for (int day = 0; day < days_2020; ++day) {
      ORVEX::Quality_clad q(0);
      bool created = false;
      file.set_value(5.0f + static_cast<float>(day % 7),
                     Time_query_single_date(add_days(2020001.0, day), UT_day, Time_query::at), 0x0100, q, layout,
                     created, false);
    }
    ASSERT_TRUE(file.finish());
  }
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  file.initialize();
  file.append_record(daily_record(20.0f, mixed), true);
  ASSERT_TRUE(file.finish());
}

}  // namespace

// A record replaced by a larger, a smaller and an equal one reads back as the
// new one, through the index now and after reopening, and through the
// independent reader; the other series is untouched and the file holds no
// second copy.
TEST(Database_file_indexed, ReplacedRecordReadsBackEverywhere) {
  struct Case {
    const char *name;
    bool old_mixed, new_mixed;
  };
  for (const Case c : {Case{"larger", false, true}, Case{"smaller", true, false}, Case{"same", false, false}}) {
    SCOPED_TRACE(c.name);
    Temp_path path(std::string("replace_") + c.name);
    write_two_series(path, c.old_mixed);
    const auto length_before = std::filesystem::file_size(path.path);
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file_indexed file(writing.access(), false);
      ASSERT_TRUE(file.initialize());
      ORVEX::Binary_record *old = loaded_record_of(file, tmax);
      ASSERT_NE(old, nullptr);
      std::unique_ptr<ORVEX::Binary_record> replacement = daily_record(100.0f, c.new_mixed);
      std::unique_ptr<ORVEX::Binary_record> returned = file.replace_record(old, replacement, false);
      EXPECT_EQ(replacement, nullptr);  // taken
      EXPECT_EQ(returned.get(), old);   // the old record, kept
      ORVEX::Quality_clad q(191);
      EXPECT_EQ(read_back(file, tmax, 0, q), 100.0f);
      EXPECT_EQ(q.get_code(), c.new_mixed ? 4 : 0);
      EXPECT_EQ(read_back(file, tmax, days_2020 - 1, q), 100.0f + float(days_2020 - 1));
      EXPECT_EQ(read_back(file, tmin, 3, q), 8.0f);
      ASSERT_TRUE(file.finish());
    }
    const auto length_after = std::filesystem::file_size(path.path);
    if (c.old_mixed == c.new_mixed) {
      EXPECT_EQ(length_after, length_before);  // written over the old record
    } else {
      EXPECT_GT(length_after, length_before);  // at the end, the old place freed
    }

    Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(reopened.initialize());
    ORVEX::Quality_clad q(191);
    for (int day = 0; day < days_2020; ++day) {
      ASSERT_EQ(read_back(reopened, tmax, day, q), 100.0f + float(day)) << day;
      ASSERT_EQ(q.get_code(), c.new_mixed && day % 3 == 0 ? 4 : 0) << day;
    }
    EXPECT_EQ(read_back(reopened, tmin, 99, q), 5.0f + float(99 % 7));

    const auto dumped = python_dump(path);
    ASSERT_EQ(dumped.size(), 2u);  // the old place is free space, not a record
    const auto maxima = std::find_if(dumped.begin(), dumped.end(), [](const auto &r) { return r.variable == tmax; });
    ASSERT_NE(maxima, dumped.end());
    ASSERT_EQ(maxima->bits.size(), std::size_t(days_2020));
    EXPECT_EQ(maxima->bits.front(), float_bits(100.0f));
    EXPECT_EQ(maxima->bits.back(), float_bits(100.0f + float(days_2020 - 1)));
  }
}

// The value path's shortcut to a record holds while the file's change tag
// is the one it was kept at; after 65,535 changes the tag comes round again,
// and a shortcut kept before then never serves: here one to a record since
// replaced (kept alive, its values the old ones).
TEST(Database_file_indexed, AShortcutKeptBeforeTheChangeTagCameRoundNeverServes) {
  Temp_path path("shortcut_tag_round");
  write_two_series(path, false);
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  ORVEX::Quality_clad q(191);
  ASSERT_EQ(read_back(file, tmax, 5, q), 25.0f);  // loads the record, keeps the shortcut
  ASSERT_EQ(read_back(file, tmax, 6, q), 26.0f);  // through the shortcut
  const std::uint64_t kept_changes = file.get_record_changes();
  const std::uint64_t kept_tag = file.get_change_tag();
  EXPECT_NE(kept_tag, 0u);
  EXPECT_EQ(kept_tag & ((std::uint64_t(1) << 48) - 1), 0u) << "the tag takes the top 16 bits alone";
  std::unique_ptr<ORVEX::Binary_record> replacement = daily_record(100.0f, false);
  std::unique_ptr<ORVEX::Binary_record> old = file.replace_record(loaded_record_of(file, tmax), replacement, false);
  ASSERT_NE(old, nullptr);
  // Every tag between differs from the kept one.
  while ((file.get_record_changes() - kept_changes) % 65535 != 0) {
    ASSERT_NE(file.get_change_tag(), kept_tag);
    file.note_record_change();
  }
  ASSERT_EQ(file.get_change_tag(), kept_tag);
  EXPECT_EQ(read_back(file, tmax, 6, q), 106.0f);
  EXPECT_EQ(read_back(file, tmax, 7, q), 107.0f);
  ASSERT_TRUE(file.finish());
}

// Deleting the old record, a record of another code, and the cases that
// change nothing: an old record not in the file, a file opened read only, a
// write refused (a file size limit, as a full disk).
TEST(Database_file_indexed, ReplaceRecordOutcomes) {
  Temp_path path("replace_outcomes");
  write_two_series(path, false);
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    std::unique_ptr<ORVEX::Binary_record> replacement = daily_record(1.0f, false);
    EXPECT_EQ(file.replace_record(loaded_record_of(file, tmax), replacement, true), nullptr);
    EXPECT_EQ(replacement, nullptr);

    // Not in the file: nothing taken.
    std::unique_ptr<ORVEX::Binary_record> stranger = daily_record(9.0f, false);
    std::unique_ptr<ORVEX::Binary_record> other = daily_record(3.0f, false);
    EXPECT_EQ(file.replace_record(stranger.get(), other, false), nullptr);
    EXPECT_NE(other, nullptr);

    // Another code: the minima give way to a comment.
    const std::size_t records = file.record_count();
    std::unique_ptr<ORVEX::Binary_record> comment = std::make_unique<Text_record>(code_general_comment, "replaced");
    EXPECT_EQ(file.replace_record(loaded_record_of(file, tmin), comment, false), nullptr);
    EXPECT_EQ(comment, nullptr);
    EXPECT_EQ(file.record_count(), records + 1);
    ORVEX::Quality_clad q(191);
    read_back(file, tmin, 0, q);
    EXPECT_EQ(q.get_code(), quality_missing);
    ASSERT_TRUE(file.finish());
  }
  {
    Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(reopened.initialize());
    ORVEX::Quality_clad q(191);
    EXPECT_EQ(read_back(reopened, tmax, 1, q), 2.0f);
    read_back(reopened, tmin, 0, q);
    EXPECT_EQ(q.get_code(), quality_missing);
    ORVEX::Text_list comments(true, true);
    EXPECT_EQ(reopened.list_general_comments(comments), 1);
    EXPECT_EQ(python_dump(path).size(), 1u);

    std::unique_ptr<ORVEX::Binary_record> refused = daily_record(4.0f, false);
    EXPECT_EQ(reopened.replace_record(loaded_record_of(reopened, tmax), refused, false), nullptr);
    EXPECT_NE(refused, nullptr);
  }

  // A larger record that cannot be written leaves the old one whole.
  const auto bytes_before = std::filesystem::file_size(path.path);
  {
    struct rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    ORVEX::Binary_record *old = loaded_record_of(file, tmax);
    ASSERT_NE(old, nullptr);
    struct rlimit limit = old_limit;
    limit.rlim_cur = bytes_before + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::unique_ptr<ORVEX::Binary_record> larger = daily_record(7.0f, true);
    EXPECT_EQ(file.replace_record(old, larger, false), nullptr);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_NE(larger, nullptr);
    ORVEX::Quality_clad q(191);
    EXPECT_EQ(read_back(file, tmax, 1, q), 2.0f);
  }
  EXPECT_EQ(std::filesystem::file_size(path.path), bytes_before);  // no record cut short at the end
  Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
  EXPECT_TRUE(reopened.initialize());
  ORVEX::Quality_clad q(191);
  EXPECT_EQ(read_back(reopened, tmax, 1, q), 2.0f);
}

namespace {

TEST(has_ZEB_extension, TakesTheExtensionInAnyLetterCaseAndNothingElse) {
  const struct {
    const char *name;
    bool database;
  } cases[] = {{"a.ZEB", true},   {"a.zeb", true},  {"dir/b.Zeb", true}, {".ZEB", true},  {"ZEB", false},
               {"a.ZEBX", false}, {"a_ZEB", false}, {"", false},         {"a.ZE", false}, {"a.zeb.txt", false}};
  for (const auto &c : cases) EXPECT_EQ(ZEB::has_ZEB_extension(c.name), c.database) << c.name;
}

}  // namespace
