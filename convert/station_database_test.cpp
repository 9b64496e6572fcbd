#include "convert/convertor.h"

#include <gtest/gtest.h>

#include <string>

#include "common/weather/air_temperature.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_headers.h"

namespace {

// One year of daily maximum temperatures for a station, through the door as
// an importer stores them; whether the database was put in place.
bool store_one_year(const std::string &path, int year) {
  Geolocation station;
  station.station_ID = "S" + std::to_string(path.size());
  station.presence = Geolocation::station_ID_present;
  ZEB::Station_database database(path, path, ZEB::Station_written::known(station),
                                 platform::os::Run_inputs::none("the test reads no file"));
  if (database.fault()) {
    ADD_FAILURE() << path << ": " << *database.fault();
    return false;
  }
  const ZEB::Data_record_creation_layout &layout =
      ZEB::measured_weather_creators()[Common_weather_creators::max_air_temperature];
  for (int day = 1; day <= 365; ++day) {
    ORVEX::Quality_clad quality(0);
    ZEB::store_day_value(database.database(), static_cast<float>(day % 30),
                         ZEB::Time_query_single_date(year * 1000.0 + day, 0x1900, ZEB::Time_query::at), 0x0100, quality,
                         layout, ZEB::Day_value_rule::always);
  }
  const bool finished = database.finish();
  EXPECT_TRUE(finished) << path << ": " << database.fault().value_or("");
  return finished;
}

// A run making many databases in one folder reads the folder at most once,
// however many it makes there, and an update of a database that is there
// reads it not at all; what it made reads back as a database.
TEST(Station_database, ManyNewDatabasesInOneFolderListItAtMostOnceAndAnUpdateListsItNever) {
  test_support::Temporary_folder folder;
  for (int i = 0; i < 200; ++i) folder.write("other" + std::to_string(i) + ".txt", "");
  const std::string many = folder / "many";
  ASSERT_TRUE(platform::os::make_directory(many));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(platform::os::write_file(many + "/other" + std::to_string(i) + ".txt", ""));

  const std::uint64_t before_new = platform::os::folder_listings_read();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(store_one_year(many + "/station" + std::to_string(i) + ".zeb", 1901));
  EXPECT_LE(platform::os::folder_listings_read() - before_new, 1u) << "listings for 100 new databases";

  const std::uint64_t before_update = platform::os::folder_listings_read();
  ASSERT_TRUE(store_one_year(many + "/station7.zeb", 1902));
  EXPECT_EQ(platform::os::folder_listings_read() - before_update, 0u) << "listings for the update of one there";

  // The update took its year beside the one that was there.
  std::string fault;
  const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(many + "/station7.zeb", fault);
  ASSERT_TRUE(headers) << fault;
  EXPECT_EQ(headers->earliest_date_time, 1901001.0);
  EXPECT_EQ(headers->latest_date_time, 1902365.0);
  EXPECT_FALSE(platform::os::exists(many + "/.station7.zeb.updating"));
}

}  // namespace
