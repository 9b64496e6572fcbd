#include "convert/zeb_receiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "orvex/format/binary_file_interface.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/time_query.h"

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
    ZEB::Receiver receiver(errors);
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
    ZEB::Receiver receiver(errors);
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
    ZEB::Receiver receiver(errors);
    receiver.activate_target(name("C"));
    receiver.take_value(1.0f, 0x0100, 2001001, "", 0x02870001);
  }
  const auto before = fs::file_size(name("C") + ".ZEB");
  {
    ZEB::Receiver receiver(errors);
    receiver.activate_target(name("C_other"));
    receiver.take_value(9.0f, 0x0100, 2001001, "", 0x02870001);
    EXPECT_TRUE(receiver.discard_target(name("C_other")));
  }
  EXPECT_FALSE(fs::exists(name("C_other") + ".ZEB"));
  EXPECT_FALSE(fs::exists(name("C_other") + ".ZEB.partial"));
  EXPECT_EQ(fs::file_size(name("C") + ".ZEB"), before);
}

}  // namespace
