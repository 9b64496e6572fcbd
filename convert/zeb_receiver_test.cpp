#include "convert/zeb_receiver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "orvex/format/binary_file_interface.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_test_support.h"

namespace fs = std::filesystem;

namespace {

std::optional<float> stored(const std::string &database, std::uint32_t variable, std::uint32_t units,
                            std::int32_t date) {
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  if (!file.initialize()) return std::nullopt;
  ORVEX::Quality_clad quality(130);
  std::uint32_t asked = units;
  const float value = file.get_value(0x20, variable, ZEB::Time_query_single_date(date, 0x1900, 0), asked, quality);
  if (!quality.is_valid()) return std::nullopt;
  return value;
}

class Zeb_receiver : public ::testing::Test {
protected:
  std::string name(const char *target) const { return folder / target; }
  test_support::Temporary_folder folder;
  std::ostringstream errors;
};

TEST_F(Zeb_receiver, StoresUnderTheLayoutOfTheCodeAndDropsOthers) {
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    ASSERT_TRUE(receiver.activate_target(name("A")));
    EXPECT_EQ(receiver.take_value(8.5f, 0x0100, 2001032, "", 0x02870001), 0);
    EXPECT_EQ(receiver.take_value(15.2f, 0x28804C06, 2001032, "", 0x01860201), 0);
    EXPECT_LT(receiver.take_value(1.0f, 0x0100, 2001032, "", 0x01234567), 0);
    EXPECT_LT(receiver.take_values(ORVEX::Dynamic_array<float>(3), 0x0100, 2001032, "", 0x02870001), 0)
        << "arrays are refused, not asserted";
    EXPECT_FALSE(fs::exists(name("A") + ".ZEB")) << "written beside it until complete";
  }
  EXPECT_NEAR(stored(name("A") + ".ZEB", 0x02870001, 0x0100, 2001032).value_or(-99), 8.5f, 1e-6);
  EXPECT_NEAR(stored(name("A") + ".ZEB", 0x05860201, 0x28804C06, 2001032).value_or(-99), 15.2f, 1e-5);
  EXPECT_FALSE(stored(name("A") + ".ZEB", 0x01860201, 0x28804C06, 2001032).has_value());
  EXPECT_FALSE(fs::exists(name("A") + ".ZEB.partial"));
}

TEST_F(Zeb_receiver, TargetsActivatedAgainAreKeptAndUpdated) {
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    ASSERT_TRUE(receiver.activate_target(name("A")));
    ZEB::Database_file_indexed *first = receiver.get_database();
    ASSERT_TRUE(receiver.activate_target(name("A")));
    EXPECT_EQ(receiver.get_database(), first) << "opened once";
    receiver.take_value(1.0f, 0x0100, 2001001, "", 0x02870001);
    ASSERT_TRUE(receiver.activate_target(name("B")));
    receiver.take_value(2.0f, 0x0100, 2001001, "", 0x02870001);
    ASSERT_TRUE(receiver.activate_target(name("A")));
    EXPECT_EQ(receiver.get_database(), first);
    std::string current;
    EXPECT_EQ(std::string(receiver.get_target_name(current)), name("A"));
    receiver.take_value(3.0f, 0x0100, 2001002, "", 0x02870001);

    EXPECT_TRUE(receiver.deactivate_target(name("A")));
    EXPECT_EQ(receiver.get_database(), nullptr);
    receiver.take_value(4.0f, 0x0100, 2001003, "", 0x02870001);
    EXPECT_NE(errors.str().find("No active target"), std::string::npos);
    EXPECT_TRUE(fs::exists(name("A") + ".ZEB")) << "closed complete";
    // A again in the same run: its values stay.
    ASSERT_TRUE(receiver.activate_target(name("A")));
    receiver.take_value(5.0f, 0x0100, 2001004, "", 0x02870001);
  }
  const std::string a = name("A") + ".ZEB";
  EXPECT_NEAR(stored(a, 0x02870001, 0x0100, 2001001).value_or(-99), 1.0f, 1e-6);
  EXPECT_NEAR(stored(a, 0x02870001, 0x0100, 2001002).value_or(-99), 3.0f, 1e-6);
  EXPECT_FALSE(stored(a, 0x02870001, 0x0100, 2001003).has_value());
  EXPECT_NEAR(stored(a, 0x02870001, 0x0100, 2001004).value_or(-99), 5.0f, 1e-6);
  EXPECT_NEAR(stored(name("B") + ".ZEB", 0x02870001, 0x0100, 2001001).value_or(-99), 2.0f, 1e-6);
}

TEST_F(Zeb_receiver, DiscardedTargetLeavesTheEarlierDatabase) {
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    receiver.activate_target(name("C"));
    receiver.take_value(1.0f, 0x0100, 2001001, "", 0x02870001);
  }
  const auto before = fs::file_size(name("C") + ".ZEB");
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    receiver.activate_target(name("C_other"));
    receiver.take_value(9.0f, 0x0100, 2001001, "", 0x02870001);
    EXPECT_TRUE(receiver.discard_target(name("C_other")));
  }
  EXPECT_FALSE(fs::exists(name("C_other") + ".ZEB"));
  EXPECT_FALSE(fs::exists(name("C_other") + ".ZEB.partial"));
  EXPECT_EQ(fs::file_size(name("C") + ".ZEB"), before);
}

// A database this run completed earlier is updated under the writer's lock,
// from its copy to its place: while another program holds the database, the
// run waits, and the file in place stays that program's until it is done.
TEST_F(Zeb_receiver, AnUpdateWaitsForAnotherWriterOfTheDatabase) {
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    receiver.activate_target(name("D"));
    receiver.take_value(1.0f, 0x0100, 2001001, "", 0x02870001);
  }
  const std::string database = name("D") + ".ZEB";
  const auto before = fs::file_size(database);
  // Another program holding the database's writer's lock until the test
  // lets it go; meanwhile a run of this program over D waits.
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(database.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &let_go) {
        std::thread run([&] {
          ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
          receiver.activate_target(name("D"));
          receiver.take_value(4.0f, 0x0100, 2001003, "", 0x02870001);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(fs::file_size(database), before) << "it took the name while another program held it";
        let_go();
        run.join();
      });
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(stored(database, 0x02870001, 0x0100, 2001003).value_or(-99), 4.0f, 1e-6);
}

// A run that holds a target and activates one another program holds puts
// the first in place and lets it go before it waits: two runs of two
// targets in opposite order never wait for each other. Activated again, the
// first is updated.
TEST_F(Zeb_receiver, ATargetIsPutInPlaceBeforeTheRunWaitsForAnother) {
  const std::string held = name("B") + ".ZEB";
  {
    ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
    receiver.activate_target(name("B"));
    receiver.take_value(2.0f, 0x0100, 2001002, "", 0x02870001);
  }
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(held.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &let_go) {
        std::thread run([&] {
          ZEB::Receiver receiver(errors, platform::os::Run_inputs::none("the test reads no file"));
          receiver.activate_target(name("A"));
          receiver.take_value(1.0f, 0x0100, 2001001, "", 0x02870001);
          receiver.activate_target(name("B"));
          receiver.take_value(3.0f, 0x0100, 2001003, "", 0x02870001);
          receiver.activate_target(name("A"));
          receiver.take_value(4.0f, 0x0100, 2001004, "", 0x02870001);
        });
        // A is in place while the run waits for B (counted, not timed: far
        // beyond a sound run's turns).
        long turns = 0;
        while (!fs::exists(name("A") + ".ZEB") && ++turns < 20'000'000) std::this_thread::yield();
        EXPECT_TRUE(fs::exists(name("A") + ".ZEB")) << "the run waited holding A";
        let_go();
        run.join();
      });
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(stored(name("A") + ".ZEB", 0x02870001, 0x0100, 2001001).value_or(-99), 1.0f, 1e-6);
  EXPECT_NEAR(stored(name("A") + ".ZEB", 0x02870001, 0x0100, 2001004).value_or(-99), 4.0f, 1e-6);
  EXPECT_NEAR(stored(held, 0x02870001, 0x0100, 2001002).value_or(-99), 2.0f, 1e-6);
  EXPECT_NEAR(stored(held, 0x02870001, 0x0100, 2001003).value_or(-99), 3.0f, 1e-6);
}

struct Taken {
  const ZEB::Data_record_creation_layout *layout;
  std::uint32_t units;
  double date_time;
  float value;
  std::uint8_t quality;
};

// Days of the layouts' variables, one day after another, each day's
// variables in the order given; a value of the variable left out on a day
// is not taken.
std::vector<Taken> days(std::vector<const ZEB::Data_record_creation_layout *> layouts, std::uint32_t units,
                        std::int32_t first, std::int32_t last, std::uint8_t quality = 0, std::uint32_t left_out = 0) {
  std::vector<Taken> taken;
  for (std::int32_t date = first; date <= last; ++date)
    for (const ZEB::Data_record_creation_layout *layout : layouts)
      if (layout->variable_code != left_out)
        taken.push_back(
            {layout, units, double(date), float(date % 1000) * 0.5f + float(layout->variable_code >> 24), quality});
  return taken;
}

void append(std::vector<Taken> &to, const std::vector<Taken> &more) { to.insert(to.end(), more.begin(), more.end()); }

// Runs of days write the database that storing each value as it came
// writes, byte for byte: over a year's end, with a variable missing on some
// days (its record then made later than the others'), a day given again of
// another quality, days going back, a time of day, a day the year does not
// hold, a run in units its record does not keep (it and the runs after it
// are stored one by one), and an update of the database.
TEST(Daily_runs, StoresWhatStoringEachValueAsItCameStores) {
  const Common_weather_creators creators(0);
  const ZEB::Data_record_creation_layout *maximum = creators.find_creation_layout(0x02870001);
  const ZEB::Data_record_creation_layout *minimum = creators.find_creation_layout(0x03870001);
  const ZEB::Data_record_creation_layout *rain = creators.find_creation_layout(0x05820001);
  ASSERT_TRUE(maximum && minimum && rain);
  std::vector<Taken> first = days({maximum, minimum, rain}, 0x0100, 2003002, 2003099);
  first.insert(first.begin(), {minimum, 0x0100, 2003001, 7.0f, 0});
  append(first, days({maximum, minimum, rain}, 0x0100, 2003100, 2003110, 0, minimum->variable_code));
  append(first, days({maximum, minimum, rain}, 0x0100, 2003111, 2004040));
  append(first, days({rain, maximum}, 0x0100, 2003200, 2003205, 4));
  append(first, days({maximum, minimum, rain}, 0x0100, 2002360, 2002365));
  first.push_back({maximum, 0x0100, 2003150.5, 1.5f, 0});
  first.push_back({minimum, 0x0100, 2003366, 2.5f, 0});
  append(first, days({maximum, minimum}, 0x0100, 2004041, 2004050));
  std::vector<Taken> update = days({maximum, minimum, rain}, 0x0100, 2004030, 2004100, 8);
  append(update, days({maximum, minimum, rain}, 0x0100, 2003001, 2003003, 130));
  append(update, days({maximum}, 0x0100, 2004101, 2004110));
  append(update, days({rain}, rain->preferred_units_code + 1, 2004101, 2004110));
  append(update, days({minimum}, 0x0100, 2004101, 2004110));

  const test_support::Temporary_folder folder;
  const std::string by_runs = folder / "runs.ZEB", one_by_one = folder / "one_by_one.ZEB";
  for (const std::vector<Taken> *values : {&first, &update}) {
    const zeb_test::Written_database::Start start =
        values == &first ? zeb_test::Written_database::Start::empty : zeb_test::Written_database::Start::as_in_place;
    {
      zeb_test::Written_database writing(by_runs, start);
      ZEB::Database_file_indexed file(writing.access(), false);
      ASSERT_TRUE(file.initialize());
      ZEB::Daily_runs runs;
      for (const Taken &t : *values) runs.take(file, *t.layout, t.units, t.date_time, t.value, t.quality);
      runs.store(file);
      ASSERT_TRUE(file.finish());
    }
    {
      zeb_test::Written_database writing(one_by_one, start);
      ZEB::Database_file_indexed file(writing.access(), false);
      ASSERT_TRUE(file.initialize());
      for (const Taken &t : *values) {
        ORVEX::Quality_clad quality(t.quality);
        bool created = false;
        file.set_value(t.value, ZEB::Time_query_single_date(t.date_time, ZEB::UT_day, ZEB::Time_query::at), t.units,
                       quality, *t.layout, created, false);
      }
      ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(zeb_test::file_bytes(by_runs), zeb_test::file_bytes(one_by_one))
        << (values == &first ? "first" : "update");
  }
}

}  // namespace
