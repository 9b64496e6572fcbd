// The value path (set_value, get_value) against whole records and against a
// plain model of what every value holds.

#include "zeb/library/database_file_indexed.h"

#include "orvex/format/binary_file_fstream.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <random>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t variable = 0x02870001;

// One value to store: where, what and how good.
struct Stored {
  double date_time;
  float value;
  std::uint8_t quality;
};

// A layout with the time step's length in seconds (0: daily).
struct Series_kind {
  const char *name;
  Data_record_creation_layout layout;
  std::int64_t step_seconds;
};

const Series_kind daily{"daily", Data_record_creation_layout(0x20, variable, 0x0100, UT_day, UT_year, 0), 0};
const Series_kind hourly{"hourly", Data_record_creation_layout(0x2C, variable, 0x0100, UT_hour, UT_day, 0), 3600};
const Series_kind quarter_hours{"15 minutes", Data_record_creation_layout(0x2C, variable, 0x0100, 0x140F, UT_day, 0),
                                900};

double step_date_time(const Series_kind &kind, double first, std::int64_t steps) {
  return kind.step_seconds ? add_seconds(first, steps * kind.step_seconds)
                           : add_days(first, static_cast<std::int32_t>(steps));
}

// Daily values over 30 years with gaps (a missing year, missing days) and mixed qualities.
std::vector<Stored> thirty_years() {
  std::vector<Stored> values;
  for (double date = 1981001.0; date < 2011001.0; date = add_days(date, 1)) {
    const std::int32_t n = date_part(date);
    if (year_of(date) == 1995 || n % 17 == 0) continue;
    values.push_back(
        {date, static_cast<float>(n % 1000) * 0.25f, static_cast<std::uint8_t>((n % 5 == 0) * 4 + (n % 3 == 0))});
  }
  return values;
}

std::vector<Stored> sixty_days_hourly() {
  std::vector<Stored> values;
  for (std::int64_t h = 0; h < 60 * 24; ++h)
    values.push_back({step_date_time(hourly, 2020340.0, h), static_cast<float>(h % 97) - 20.0f,
                      static_cast<std::uint8_t>(h % 7 == 0 ? 2 : 0)});
  return values;
}

void write_value_by_value(const Temp_path &path, const Series_kind &kind, const std::vector<Stored> &values) {
  zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  for (const auto &v : values) {
    ORVEX::Quality_clad quality(v.quality);
    bool created = false;
    file.set_value(v.value, Time_query_single_date(v.date_time, kind.layout.time_step_units_code, Time_query::at),
                   0x0100, quality, kind.layout, created, false);
  }
  ASSERT_TRUE(file.finish());
}

// The same values stored through the record that each lands in, by index.
void write_record_by_record(const Temp_path &path, const Series_kind &kind, const std::vector<Stored> &values) {
  zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  for (const auto &v : values) {
    const Time_query_single_date query(v.date_time, kind.layout.time_step_units_code, Time_query::at);
    bool created = false;
    Binary_data_record_cowl *record = file.locate_or_create_data_record(query, kind.layout, created);
    ORVEX::Quality_clad quality(v.quality);
    record->set_at(record->time_step_index(v.date_time), v.value, quality, false);
  }
  ASSERT_TRUE(file.finish());
}

void expect_reads(const Temp_path &path, const Series_kind &kind, const std::vector<Stored> &values) {
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  for (const auto &v : values) {
    const Time_query_single_date query(v.date_time, kind.layout.time_step_units_code, Time_query::at);
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    ASSERT_EQ(file.get_value(0x20, variable, query, units, quality) == v.value && quality.get_code() == v.quality,
              kind.layout.get_code() == 0x20)
        << "by record code 0x20 " << v.date_time;
    ASSERT_EQ(file.get_value(kind.layout.get_code(), variable, query, units, quality), v.value) << v.date_time;
    ASSERT_EQ(quality.get_code(), v.quality) << v.date_time;
    Binary_data_record_cowl *record = file.locate_data_record(kind.layout.get_code(), variable, query);
    ASSERT_NE(record, nullptr) << v.date_time;
    ASSERT_EQ(record->get_at(record->time_step_index(v.date_time), quality), v.value) << v.date_time;
    ASSERT_EQ(quality.get_code(), v.quality) << v.date_time;
  }
}

TEST(Database_file_indexed, ValueByValueAndRecordByRecordWriteTheSameBytes) {
  const std::vector<std::pair<const Series_kind *, std::vector<Stored>>> cases = {{&daily, thirty_years()},
                                                                                  {&hourly, sixty_days_hourly()}};
  for (const auto &[kind, values] : cases) {
    const Temp_path by_value("by_value"), by_record("by_record");
    write_value_by_value(by_value, *kind, values);
    write_record_by_record(by_record, *kind, values);
    const auto bytes = zeb_test::file_bytes(by_value.path);
    EXPECT_GT(bytes.size(), values.size() * 4) << kind->name;
    EXPECT_EQ(bytes, zeb_test::file_bytes(by_record.path)) << kind->name;
    expect_reads(by_value, *kind, values);
    expect_reads(by_record, *kind, values);
  }
}

// Runs of consecutive days stored through store_values write what set_at
// writes value by value, a second pass of other qualities (some refused)
// included; the stored spans read what get_at reads.
TEST(Binary_data_record_cowl, StoreValuesWritesWhatSetAtWritesAndSpansReadIt) {
  std::vector<Stored> first = thirty_years(), second = thirty_years();
  for (auto &v : second) {
    v.value += 1000.0f;
    v.quality = static_cast<std::uint8_t>(date_part(v.date_time) % 4 == 0 ? 8 : 0);
  }
  const auto by_values = [](Database_file_indexed &file, const std::vector<Stored> &values) {
    for (const auto &v : values) {
      bool created = false;
      Binary_data_record_cowl *record = file.locate_or_create_data_record(
          Time_query_single_date(v.date_time, UT_day, Time_query::at), daily.layout, created);
      ORVEX::Quality_clad quality(v.quality);
      record->set_at(record->time_step_index(v.date_time), v.value, quality, false);
    }
  };
  const auto by_runs = [](Database_file_indexed &file, const std::vector<Stored> &values) {
    for (std::size_t from = 0; from < values.size();) {
      bool created = false;
      Binary_data_record_cowl *record = file.locate_or_create_data_record(
          Time_query_single_date(values[from].date_time, UT_day, Time_query::at), daily.layout, created);
      const std::int32_t start = record->time_step_index(values[from].date_time);
      std::vector<float> run_values;
      std::vector<std::uint8_t> run_qualities;
      std::size_t to = from;
      while (to < values.size() && year_of(values[to].date_time) == year_of(values[from].date_time) &&
             record->time_step_index(values[to].date_time) == start + static_cast<std::int32_t>(to - from)) {
        run_values.push_back(values[to].value);
        run_qualities.push_back(values[to].quality);
        ++to;
      }
      record->store_values(start, run_values, run_qualities, false);
      from = to;
    }
  };
  const Temp_path one_by_one("one_by_one"), in_runs("in_runs");
  for (const auto &[path, store] : {std::pair{&one_by_one, +by_values}, std::pair{&in_runs, +by_runs}}) {
    zeb_test::Written_database writing(path->c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    store(file, first);
    store(file, second);
    ASSERT_TRUE(file.finish());
  }
  EXPECT_EQ(zeb_test::file_bytes(one_by_one.path), zeb_test::file_bytes(in_runs.path));

  Database_file_indexed file(in_runs.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const Stored &v = second[i].quality <= first[i].quality ? second[i] : first[i];
    const Binary_data_record_cowl *record =
        file.locate_data_record(0x20, variable, Time_query_single_date(v.date_time, UT_day, Time_query::at));
    ASSERT_NE(record, nullptr) << v.date_time;
    const auto at = static_cast<std::size_t>(record->time_step_index(v.date_time));
    ASSERT_LT(at, record->stored_values().size()) << v.date_time;
    EXPECT_EQ(record->stored_values()[at], v.value) << v.date_time;
    const std::span<const std::uint8_t> qualities = record->stored_qualities();
    EXPECT_EQ(qualities.empty() ? record->attribute : qualities[at], v.quality) << v.date_time;
  }
}

// A row of values over many elements (more than the lookup keeps at hand),
// day by day as importers store them, writes the bytes that element by
// element writes, and reads back the same in either order.
TEST(Database_file_indexed, DayByDayOverAllElementsWritesTheBytesOfElementByElement) {
  constexpr int elements = 70;
  const auto layout_of = [](int e) {
    return Data_record_creation_layout(0x20, 0x01870001u + static_cast<std::uint32_t>(e), 0x0100, UT_day, UT_year, 0);
  };
  const auto value_of = [](int e, double date) { return static_cast<float>(e) * 100.0f + date_part(date) % 1000; };
  // Every element holds the first day of each year (records are made in the
  // same order both ways); others miss some days and vary in quality.
  const auto stored = [](int e, double date) { return date_part(date) % 1000 == 1 || (date_part(date) + e) % 11 != 0; };
  const auto quality_of = [](int e, double date) {
    return static_cast<std::uint8_t>((date_part(date) + e) % 7 == 0 ? 4 : 0);
  };
  const auto store = [&](Database_file_indexed &file, int e, double date) {
    if (!stored(e, date)) return;
    ORVEX::Quality_clad quality(quality_of(e, date));
    bool created = false;
    file.set_value(value_of(e, date), Time_query_single_date(date, UT_day, Time_query::at), 0x0100, quality,
                   layout_of(e), created, false);
  };
  const Temp_path by_day("by_day"), by_element("by_element");
  {
    zeb_test::Written_database writing(by_day.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    for (double year = 1999001.0; year < 2002001.0; year += 1000.0)
      for (double date = year; year_of(date) == year_of(year); date = add_days(date, 1))
        for (int e = 0; e < elements; ++e) store(file, e, date);
    ASSERT_TRUE(file.finish());
  }
  {
    zeb_test::Written_database writing(by_element.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    for (double year = 1999001.0; year < 2002001.0; year += 1000.0)
      for (int e = 0; e < elements; ++e)
        for (double date = year; year_of(date) == year_of(year); date = add_days(date, 1)) store(file, e, date);
    ASSERT_TRUE(file.finish());
  }
  const auto bytes = zeb_test::file_bytes(by_day.path);
  EXPECT_GT(bytes.size(), std::size_t(elements) * 3 * 365 * 5);
  EXPECT_EQ(bytes, zeb_test::file_bytes(by_element.path));

  Database_file_indexed file(by_day.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  for (double date = 1999001.0; date < 2002001.0; date = add_days(date, 1)) {
    for (int e = 0; e < elements; ++e) {
      std::uint32_t units = 0;
      ORVEX::Quality_clad quality(191);
      const float value = file.get_value(layout_of(e).get_code(), layout_of(e).variable_code,
                                         Time_query_single_date(date, UT_day, Time_query::at), units, quality);
      if (stored(e, date)) {
        ASSERT_EQ(value, value_of(e, date)) << e << " " << date;
        ASSERT_EQ(quality.get_code(), quality_of(e, date)) << e << " " << date;
      } else {
        ASSERT_GE(quality.get_code(), quality_not_valid) << e << " " << date;
      }
    }
  }
}

// What every date-time holds: a value stays unless one of the same or better
// quality replaces it; a date-time never stored reads missing.
class Value_model {
  std::map<std::int64_t, std::pair<float, int>> held;  // by step number

public:
  std::pair<float, int> get(std::int64_t step) const {
    const auto found = held.find(step);
    return found == held.end() ? std::pair<float, int>{0.0f, quality_missing} : found->second;
  }
  std::pair<float, int> set(std::int64_t step, float value, int quality) {
    auto &slot = held.try_emplace(step, 0.0f, quality_missing).first->second;
    if (quality <= slot.second) slot = {value, quality};
    return slot;
  }
  const std::map<std::int64_t, std::pair<float, int>> &all() const { return held; }
};

class Database_file_indexed_value_path : public ::testing::TestWithParam<const Series_kind *> {};

// Random gets and sets, stepping forward and back and jumping far, agree with
// the model, before and after the file is reopened.
TEST_P(Database_file_indexed_value_path, RandomGetsAndSetsAgreeWithTheModel) {
  const Series_kind &kind = *GetParam();
  const double first = 2019001.0;
  const std::int64_t steps = kind.step_seconds ? 40 * 86400 / kind.step_seconds : 5 * 365;
  std::mt19937 random(20261219);
  Value_model model;
  const Temp_path path("random");
  const std::uint32_t step_code = kind.layout.time_step_units_code;
  {
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    std::int64_t at = 0;
    for (int operation = 0; operation < 20000; ++operation) {
      switch (random() % 8) {
        case 0:
          at = static_cast<std::int64_t>(random() % steps);  // far jump
          break;
        case 1:
        case 2:
          at = std::max<std::int64_t>(0, at - 1 - static_cast<std::int64_t>(random() % 3));  // backward
          break;
        default:
          at = std::min(steps - 1, at + 1);  // forward
      }
      const double date_time = step_date_time(kind, first, at);
      const Time_query_single_date query(date_time, step_code, Time_query::at);
      if (random() % 2) {
        const float value = static_cast<float>(random() % 1000) / 8.0f;
        const int code = static_cast<int>(std::array{0, 1, 2, 4, 6}[random() % 5]);
        ORVEX::Quality_clad quality(code);
        bool created = false;
        const float held = file.set_value(value, query, 0x0100, quality, kind.layout, created, false);
        const auto expected = model.set(at, value, code);
        ASSERT_EQ(held, expected.first) << kind.name << " set " << operation;
        ASSERT_EQ(quality.get_code(), expected.second) << kind.name << " set " << operation;
      } else {
        std::uint32_t units = 0;
        ORVEX::Quality_clad quality(191);
        const float value = file.get_value(kind.layout.get_code(), variable, query, units, quality);
        const auto expected = model.get(at);
        ASSERT_EQ(value, expected.first) << kind.name << " get " << operation;
        ASSERT_EQ(quality.get_code(), expected.second) << kind.name << " get " << operation;
      }
    }
  }
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  for (const auto &[at, expected] : model.all()) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    const Time_query_single_date query(step_date_time(kind, first, at), step_code, Time_query::at);
    ASSERT_EQ(file.get_value(kind.layout.get_code(), variable, query, units, quality), expected.first) << at;
    ASSERT_EQ(quality.get_code(), expected.second) << at;
  }
}

// The value path answers what the record itself holds, also after a caller
// has changed the record it was given (its stamp, its time step).
TEST(Database_file_indexed, ValuesFollowARecordChangedByItsCaller) {
  const Temp_path path("changed");
  zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  const double first = 2019001.0;
  for (int day = 0; day < 20; ++day) {
    ORVEX::Quality_clad quality(0);
    bool created = false;
    file.set_value(static_cast<float>(day), Time_query_single_date(first + day, UT_day, Time_query::at), 0x0100,
                   quality, daily.layout, created, false);
  }
  const auto read = [&](double date_time) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    return file.get_value(0x20, variable, Time_query_single_date(date_time, UT_day, Time_query::at), units, quality);
  };
  ASSERT_EQ(read(first + 9), 9.0f);
  Binary_data_record_cowl *record =
      file.locate_data_record(0x20, variable, Time_query_single_date(first, UT_day, Time_query::at));
  ASSERT_NE(record, nullptr);
  record->set_time_stamp(first + 2);
  ORVEX::Quality_clad quality(191);
  EXPECT_EQ(read(first + 9), record->get_value(quality, first + 9)) << "the record's own stamp";
  EXPECT_EQ(read(first + 9), 7.0f);
  ORVEX::Quality_clad better(0);
  bool created = false;
  file.set_value(70.0f, Time_query_single_date(first + 9, UT_day, Time_query::at), 0x0100, better, daily.layout,
                 created, false);
  EXPECT_EQ(record->get_values()[7], 70.0f) << "stored where the record's own stamp puts it";
}

// Each change of a record's header through its setters (stamp, time step,
// variable, code), and of what a get reads beside it (its values renewed
// through a member, its body lost to a reading that failed), reaches the
// value path at once: a get and a set answer and store what they do once
// every shortcut is forgotten and the full lookup decides, and so does a
// get of the same day after them.
TEST(Database_file_indexed, ValuesFollowEveryHeaderChangeOfTheRecordItServes) {
  struct Change {
    const char *name;
    void (*make)(Binary_data_record_cowl &);
  };
  const Change changes[] = {{"stamp", [](Binary_data_record_cowl &r) { r.set_time_stamp(r.time_stamp + 2); }},
                            {"time step", [](Binary_data_record_cowl &r) { r.set_time_step(UT_hour); }},
                            {"variable", [](Binary_data_record_cowl &r) { r.set_variable_code(variable + 1); }},
                            {"code",
                             [](Binary_data_record_cowl &r) {
                               r.set_code(static_cast<std::uint16_t>(r.get_code() | record_code_float16_set));
                             }},
                            {"values emptied", [](Binary_data_record_cowl &r) { r.renew_for_reading(); }},
                            {"body lost", [](Binary_data_record_cowl &r) {
                               const Temp_path empty("empty");
                               std::ofstream{empty.c_str()};
                               ORVEX::Binary_file_fstream file(empty.c_str(), false, ORVEX::binary_mode_read);
                               r.read(file, false);
                               ASSERT_FALSE(r.in_memory());
                             }}};
  const double first = 2019001.0;
  // What the value, its quality code and the record's values are after the
  // change and a get (or a set) of day 9, with the shortcut kept before the
  // change or every shortcut forgotten after it.
  struct Outcome {
    float value;
    std::int32_t quality;
    std::vector<float> values;
    float again;  // a get of the day next
    bool operator==(const Outcome &) const = default;
  };
  const auto outcome = [&](const Change &change, bool setting, bool forgetting) {
    const Temp_path path("header");
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    EXPECT_TRUE(file.initialize());
    const auto query = [&](int day) { return Time_query_single_date(first + day, UT_day, Time_query::at); };
    for (int day = 0; day < 20; ++day) {
      ORVEX::Quality_clad quality(0);
      bool created = false;
      file.set_value(static_cast<float>(day), query(day), 0x0100, quality, daily.layout, created, false);
    }
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    EXPECT_EQ(file.get_value(0x20, variable, query(9), units, quality), 9.0f);
    Binary_data_record_cowl *record = file.locate_data_record(0x20, variable, query(0));
    EXPECT_EQ(file.get_value(0x20, variable, query(9), units, quality), 9.0f) << "the shortcut kept";
    change.make(*record);
    if (forgetting) file.set_index_policy(file.get_index_policy());
    bool created = false;
    quality.set_code(setting ? 0 : 191);
    const float value = setting ? file.set_value(90.0f, query(9), 0x0100, quality, daily.layout, created, false)
                                : file.get_value(0x20, variable, query(9), units, quality);
    const std::int32_t code = quality.get_code();
    const float again = file.get_value(0x20, variable, query(9), units, quality);
    return Outcome{value, code, {record->get_values().begin(), record->get_values().end()}, again};
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.name);
    for (const bool setting : {false, true})
      EXPECT_EQ(outcome(change, setting, false), outcome(change, setting, true)) << (setting ? "a set" : "a get");
  }
  EXPECT_EQ(outcome(changes[0], false, false).value, 7.0f) << "from the moved stamp";
}

// A quality of its own kind: its code lives behind set_code and get_code.
class Counted_quality : public ORVEX::Quality {
  std::int32_t code = ORVEX::quality_unknown;

public:
  int sets = 0;
  bool is_unknown() const override { return code == ORVEX::quality_unknown; }
  std::int32_t get_code() const override { return code; }
  Quality &ref_quality() override { return *this; }
  const Quality &ref_quality() const override { return *this; }
  Quality &set_code(std::int32_t new_code) override {
    code = new_code;
    ++sets;
    return *this;
  }
  Quality &assign_quality(const Quality &other) override { return set_code(other.get_code()); }
};

// Around the record whose shortcut is kept (its stamp, its last day, the days
// before and after it, a date-time within the day before its stamp, no
// number at all or one far out of any range), a get and a set answer and
// store what they do once every shortcut is forgotten and the full lookup
// decides; so does a get into a quality of another kind.
TEST(Database_file_indexed, ValuesAroundTheRecordItServesAreTheFullLookups) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
  const double readings[] = {2019001.0,
                             2019001.75,
                             2019100.0,
                             2019365.0,
                             2019365.9,
                             2019000.5,
                             2019000.0,
                             2018365.0,
                             2018365.5,
                             2020001.0,
                             2020001.5,
                             2019366.0,
                             nan,
                             infinity,
                             -infinity,
                             1e300,
                             -2019100.0,
                             2019000.0 + 4294967296.0 + 100.0,
                             2019000.0 - 4294967296.0 + 100.0};
  const double storings[] = {2019001.0, 2019365.0, 2019365.5, 2018365.5, 2020001.0};
  const auto query = [](double date_time) { return Time_query_single_date(date_time, UT_day, Time_query::at); };
  struct Outcome {
    float value;
    std::int32_t quality;
    std::vector<float> values;  // of the kept record
    std::size_t records;
    bool operator==(const Outcome &) const = default;
  };
  // What a get (in a quality of its own kind, or not) or a set at the
  // date-time answers, with the shortcut kept on 2019's record or forgotten.
  const auto outcome = [&](double date_time, bool setting, bool own_kind, bool forgetting) {
    const Temp_path path("around");
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    EXPECT_TRUE(file.initialize());
    for (double date = 2018001.0; date < 2020001.0; date = add_days(date, 1)) {
      ORVEX::Quality_clad quality(date_part(date) % 3);
      bool created = false;
      file.set_value(static_cast<float>(date_part(date) % 1000), query(date), 0x0100, quality, daily.layout, created,
                     false);
    }
    std::uint32_t units = 0;
    ORVEX::Quality_clad kept(191);
    EXPECT_EQ(file.get_value(0x20, variable, query(2019100.0), units, kept), 100.0f);
    Binary_data_record_cowl *record = file.locate_data_record(0x20, variable, query(2019100.0));
    EXPECT_EQ(file.get_value(0x20, variable, query(2019100.0), units, kept), 100.0f) << "the shortcut kept";
    if (forgetting) file.set_index_policy(file.get_index_policy());
    Outcome result{};
    if (setting) {
      ORVEX::Quality_clad quality(0);
      bool created = false;
      result.value = file.set_value(7.5f, query(date_time), 0x0100, quality, daily.layout, created, false);
      result.quality = quality.get_code();
    } else if (own_kind) {
      Counted_quality quality;
      result.value = file.get_value(0x20, variable, query(date_time), units, quality);
      result.quality = quality.get_code();
      EXPECT_GE(quality.sets, 1) << "the code set through set_code";
    } else {
      ORVEX::Quality_clad quality(191);
      result.value = file.get_value(0x20, variable, query(date_time), units, quality);
      result.quality = quality.get_code();
    }
    result.values.assign(record->get_values().begin(), record->get_values().end());
    const auto &items = file.get_variable_index();
    for (const auto &item : items) result.records += item.second.records.size();
    return result;
  };
  for (const double date_time : readings)
    for (const bool own_kind : {false, true})
      EXPECT_EQ(outcome(date_time, false, own_kind, false), outcome(date_time, false, own_kind, true))
          << "a get at " << date_time << (own_kind ? " into a quality of its own kind" : "");
  for (const double date_time : storings)
    EXPECT_EQ(outcome(date_time, true, false, false), outcome(date_time, true, false, true))
        << "a set at " << date_time;
  EXPECT_EQ(outcome(2019365.0, false, true, false).value, 365.0f);
  EXPECT_EQ(outcome(2019365.0, false, true, false).quality, 2019365 % 3);
  EXPECT_EQ(outcome(2019000.5, false, false, false).quality, quality_missing);
}

// The value path answers from the record the index holds now, after the
// record it last served was unloaded (finished with) or replaced.
TEST(Database_file_indexed, ValuesFollowARecordUnloadedOrReplaced) {
  const Temp_path path("replaced");
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  const double first = 2019001.0;
  const auto store = [&](int day, float value) {
    ORVEX::Quality_clad quality(0);
    bool created = false;
    file.set_value(value, Time_query_single_date(first + day, UT_day, Time_query::at), 0x0100, quality, daily.layout,
                   created, false);
  };
  const auto read = [&](int day) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    return file.get_value(0x20, variable, Time_query_single_date(first + day, UT_day, Time_query::at), units, quality);
  };
  const auto located = [&] {
    return file.locate_data_record(0x20, variable, Time_query_single_date(first, UT_day, Time_query::at));
  };
  for (int day = 0; day < 20; ++day) store(day, static_cast<float>(day));
  ASSERT_EQ(read(5), 5.0f);

  file.finished_with(located());
  EXPECT_EQ(read(5), 5.0f) << "read again from the file";
  store(6, 60.0f);
  EXPECT_EQ(located()->get_values()[6], 60.0f) << "stored into the record loaded again";

  std::unique_ptr<ORVEX::Binary_record> replacement = located()->clone();
  auto *copy = static_cast<Binary_data_record_cowl *>(replacement.get());
  ORVEX::Quality_clad good(0);
  copy->set_at(5, 50.0f, good, true);
  const std::unique_ptr<ORVEX::Binary_record> old = file.replace_record(located(), replacement, false);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(read(5), 50.0f) << "the replacement's value";
  store(7, 70.0f);
  EXPECT_EQ(located(), copy);
  EXPECT_EQ(copy->get_values()[7], 70.0f) << "stored into the replacement";
  EXPECT_EQ(static_cast<const Binary_data_record_cowl &>(*old).get_values()[7], 7.0f) << "the old record untouched";

  // A replacement stamped within its first day counts its days from its
  // stamp's date, as the record itself does, not from the stamp.
  std::unique_ptr<ORVEX::Binary_record> midday = located()->clone();
  auto *moved = static_cast<Binary_data_record_cowl *>(midday.get());
  moved->set_time_stamp(first + 0.5);
  ASSERT_EQ(file.replace_record(located(), midday, true), nullptr);
  ASSERT_EQ(file.locate_data_record(0x20, variable, Time_query_single_date(first + 1, UT_day, Time_query::at)), moved);
  for (int day = 1; day < 20; ++day) {
    ORVEX::Quality_clad quality(191);
    EXPECT_EQ(read(day), moved->get_value(quality, first + day)) << "day " << day;
    EXPECT_EQ(read(day), day == 5 ? 50.0f : day == 6 ? 60.0f : day == 7 ? 70.0f : static_cast<float>(day));
  }
  store(9, 90.0f);
  EXPECT_EQ(moved->get_values()[9], 90.0f) << "stored where the record's own stamp puts it";
}

// The value path serves a record straight from its arrays. Whatever a caller
// does to the record between values (grows it, gives it qualities per value,
// consolidates them, marks it written, settles its 16-bit storage, moves its
// stamp), the path stores and answers what the record's own set_value and
// get_value do: a twin of the record, given the same changes, is the model.
TEST(Database_file_indexed, ValuesFollowEveryChangeOfTheRecordItServes) {
  for (const bool allow_float16 : {false, true}) {
    const Temp_path path(allow_float16 ? "changes16" : "changes");
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), allow_float16);
    ASSERT_TRUE(file.initialize());
    const double first = 2019001.0;
    const auto query = [&](int day) { return Time_query_single_date(first + day, UT_day, Time_query::at); };
    for (int day = 0; day < 365; ++day) {
      ORVEX::Quality_clad quality(0);
      bool created = false;
      file.set_value(static_cast<float>(day) * 0.5f, query(day), 0x0100, quality, daily.layout, created, false);
    }
    Binary_data_record_cowl *record = file.locate_data_record(0x20, variable, query(0));
    ASSERT_NE(record, nullptr);
    const std::unique_ptr<Record_base> copy = record->clone();
    auto &twin = static_cast<Binary_data_record_cowl &>(*copy);
    std::mt19937 random(20261228);
    const auto any_code = [&] { return static_cast<int>(std::array{0, 0, 0, 1, 2, 4, 6, 130}[random() % 8]); };
    // Now and then a value that 16-bit storage would not keep.
    const auto any_value = [&] { return random() % 64 ? static_cast<float>(random() % 2000) * 0.25f : 70000.5f; };
    const auto same_arrays = [&] {
      return std::ranges::equal(record->stored_values(), twin.stored_values()) &&
             std::ranges::equal(record->stored_qualities(), twin.stored_qualities()) &&
             record->attribute == twin.attribute && record->is_modified() == twin.is_modified();
    };
    for (int operation = 0; operation < 6000; ++operation) {
      const int day = static_cast<int>(random() % 365);
      const std::uint32_t choice = random() % 16;
      if (choice < 5) {
        const float value = any_value();
        const int code = any_code();
        const bool override_safety = random() % 8 == 0;
        ORVEX::Quality_clad offered(code), expected(code);
        bool created = false;
        const float held = file.set_value(value, query(day), 0x0100, offered, daily.layout, created, override_safety);
        ASSERT_EQ(held, twin.set_value(value, expected, first + day, override_safety)) << operation;
        ASSERT_EQ(offered.get_code(), expected.get_code()) << operation;
        ASSERT_FALSE(created) << operation;
      } else if (choice < 10) {
        std::uint32_t units = 0;
        ORVEX::Quality_clad quality(191), expected(191);
        ASSERT_EQ(file.get_value(0x20, variable, query(day), units, quality), twin.get_value(expected, first + day))
            << operation;
        ASSERT_EQ(quality.get_code(), expected.get_code()) << operation;
        ASSERT_EQ(file.get_current_data_record(), record) << operation;
      } else {
        // The same change to the record and to its twin.
        // Now and then far beyond the stored values, so that the arrays move.
        const auto index = static_cast<std::int32_t>(random() % (random() % 4 ? 420 : 6000));
        const int code = any_code();
        const float value = any_value();
        // The stamp moved now and then, and back in place most times.
        const std::uint32_t shift = random() % 4 ? 0 : 1 + random() % 2;
        const bool written = random() % 2;
        // Now and then the whole record, of one quality (which then consolidates).
        const std::vector<float> values(random() % 4 ? random() % 40 : record->stored_values().size() + 1, value);
        const std::vector<std::uint8_t> qualities(values.size(), static_cast<std::uint8_t>(code));
        std::vector<std::uint32_t> sizes;
        for (Binary_data_record_cowl *r : {record, &twin}) {
          ORVEX::Quality_clad quality(code);
          switch (choice) {
            case 10:  // beyond the stored values the arrays grow (and move)
              r->set_at(index, value, quality, false);
              break;
            case 11:
              r->set_quality_at(index, quality);
              break;
            case 12:  // as writing does: qualities consolidated, then no longer modified
              r->identify_IO();
              if (written) r->set_modified(false);
              break;
            case 13:  // the 16-bit decision, as sizing for writing takes it
              sizes.push_back(r->compute_record_body_size());
              break;
            case 14:
              r->store_values(values.size() > 40 ? 0 : index, values, qualities, false);
              if (values.size() > 40) r->identify_IO();
              break;
            default:
              r->set_time_stamp(first + shift);
          }
        }
        ASSERT_TRUE(sizes.empty() || sizes[0] == sizes[1]) << operation << " 16-bit decision";
      }
      ASSERT_TRUE(same_arrays()) << operation << " after choice " << choice;
    }
  }
}

// Two changes whose effect shows later: a value stored after the 16-bit
// decision makes the record decide again, and qualities given per value to a
// record of one common quality are read per value.
TEST(Database_file_indexed, ValuesStoredAfterARecordsDecisionsCountInThem) {
  const Temp_path path("decisions");
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), true);
  ASSERT_TRUE(file.initialize());
  const auto query = [](int day) { return Time_query_single_date(2019001.0 + day, UT_day, Time_query::at); };
  const auto store = [&](int day, float value, int code) {
    ORVEX::Quality_clad quality(code);
    bool created = false;
    return file.set_value(value, query(day), 0x0100, quality, daily.layout, created, false);
  };
  const auto quality_read = [&](int day) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    file.get_value(0x20, variable, query(day), units, quality);
    return quality.get_code();
  };
  for (int day = 0; day < 365; ++day) store(day, 1.5f, 0);
  Binary_data_record_cowl *record = file.locate_data_record(0x20, variable, query(0));
  ASSERT_NE(record, nullptr);
  const std::uint32_t half_size = record->compute_record_body_size();
  store(7, 70000.5f, 0);
  EXPECT_GT(record->compute_record_body_size(), half_size) << "a value 16-bit storage would not keep";
  store(7, 1.5f, 0);
  record->identify_IO();
  ASSERT_TRUE(record->stored_qualities().empty()) << "one common quality";
  ORVEX::Quality_clad estimated(4);
  record->set_quality_at(9, estimated);
  EXPECT_EQ(quality_read(9), 4);
  EXPECT_EQ(quality_read(10), 0);
}

// The bounds within which the value path reads and stores are the record's:
// every shortcut that holds the record (one per code it is asked by: the
// 16-bit code's own and the float32 code's, which also finds it) follows a
// change of its values at once; and a database open beside it, of the same
// variable and days, answers and stores its own values.
TEST(Database_file_indexed, EveryShortcutOfARecordFollowsItAndNoneOfAnotherDatabase) {
  const double first = 2019001.0;
  const auto query = [&](int day) { return Time_query_single_date(first + day, UT_day, Time_query::at); };
  const auto get = [&](Database_file_indexed &file, std::uint16_t code, int day, std::int32_t &quality_code) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    const float value = file.get_value(code, variable, query(day), units, quality);
    quality_code = quality.get_code();
    return value;
  };
  const Temp_path path_a("shortcuts_a"), path_b("shortcuts_b");
  {
    // Written side by side, a value at a time each (the second's 100 more),
    // then read and stored again day by day, one database after the other.
    zeb_test::Written_database writing_a(path_a.c_str(), zeb_test::Written_database::Start::empty);
    zeb_test::Written_database writing_b(path_b.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed a(writing_a.access(), true), b(writing_b.access(), true);
    ASSERT_TRUE(a.initialize());
    ASSERT_TRUE(b.initialize());
    const auto own = [&](const Database_file_indexed &file, int day) {
      return static_cast<float>(day) + (&file == &b ? 100.0f : 0.0f);
    };
    for (int day = 0; day < 20; ++day)
      for (Database_file_indexed *file : {&a, &b}) {
        ORVEX::Quality_clad quality(1);
        bool created = false;
        file->set_value(own(*file, day), query(day), 0x0100, quality, daily.layout, created, false);
      }
    for (int day = 0; day < 20; ++day)
      for (Database_file_indexed *file : {&a, &b}) {
        std::int32_t code = 0;
        ASSERT_EQ(get(*file, 0x20, day, code), own(*file, day)) << day;
        ORVEX::Quality_clad quality(0);
        bool created = false;
        file->set_value(own(*file, day) + 0.5f, query(day), 0x0100, quality, daily.layout, created, false);
        ASSERT_EQ(get(*file, 0x20, day, code), own(*file, day) + 0.5f) << day;
        ASSERT_EQ(code, 0) << day;
      }
    ASSERT_TRUE(a.finish());
    ASSERT_TRUE(b.finish());
  }
  Database_file_indexed a(path_a.c_str(), ORVEX::binary_mode_read, false);
  Database_file_indexed b(path_b.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(a.initialize());
  ASSERT_TRUE(b.initialize());
  const std::uint16_t code16 = 0x20 | record_code_float16_set;
  Binary_data_record_cowl *record = a.locate_data_record(code16, variable, query(0));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->get_code(), code16) << "written in 16 bits";
  std::int32_t code = 0;
  for (int day = 0; day < 20; ++day)
    for (const std::uint16_t asked : {std::uint16_t{0x20}, code16}) {
      ASSERT_EQ(get(a, asked, day, code), static_cast<float>(day) + 0.5f) << asked << " day " << day;
      ASSERT_EQ(get(b, asked, day, code), static_cast<float>(day) + 100.5f) << asked << " day " << day;
    }
  // The record's values go: each code's shortcut reads what the record answers now.
  record->renew_for_reading();
  ORVEX::Quality_clad now(191);
  const float answer = record->get_value(now, first + 9);
  for (const std::uint16_t asked : {std::uint16_t{0x20}, code16}) {
    EXPECT_EQ(get(a, asked, 9, code), answer) << asked;
    EXPECT_EQ(code, now.get_code()) << asked;
    EXPECT_EQ(get(b, asked, 9, code), 109.5f) << asked << " in the other database";
    EXPECT_EQ(code, 0) << asked << " in the other database";
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, Database_file_indexed_value_path, ::testing::Values(&daily, &hourly, &quarter_hours),
                         [](const auto &info) {
                           std::string name = info.param->name;
                           for (char &c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// A whole run stored at once refuses, as set_at does, a value whose quality is
// worse than the one held, wherever the one such value lies in the run (the
// run's qualities are compared a block at a time, the last block overlapping).
TEST(Binary_data_record_cowl, StoreValuesRefusesAWorseQualityAtEveryPlaceOfTheRun) {
  for (const std::size_t count : {1, 2, 31, 32, 33, 47, 63, 64, 65, 100, 365, 366}) {
    for (std::size_t worse_at = 0; worse_at < count; ++worse_at) {
      Binary_data_record_clad by_run(daily.layout, 2020001.0, false), by_value(daily.layout, 2020001.0, false);
      std::vector<float> values(count);
      std::vector<std::uint8_t> qualities(count, 1), later(count, 0);
      for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(i);
      by_run.store_values(0, values, qualities, false);
      later[worse_at] = 2;
      for (float &value : values) value += 1000.0f;
      by_run.store_values(0, values, later, false);
      for (const auto *offered : {&qualities, &later})
        for (std::size_t i = 0; i < count; ++i) {
          ORVEX::Quality_clad quality((*offered)[i]);
          by_value.set_at(static_cast<std::int32_t>(i), values[i] - (offered == &qualities ? 1000.0f : 0.0f), quality,
                          false);
        }
      ASSERT_TRUE(std::ranges::equal(by_run.stored_values(), by_value.stored_values()))
          << count << " values, the worse at " << worse_at;
      ASSERT_TRUE(std::ranges::equal(by_run.stored_qualities(), by_value.stored_qualities()))
          << count << " values, the worse at " << worse_at;
    }
  }
}

}  // namespace
