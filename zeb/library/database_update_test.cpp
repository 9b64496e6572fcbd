// The database door: which station a database holds, and the update's
// working file, lock and link.
#include "zeb/library/database_update.h"

#include <fcntl.h>
#include <sys/file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"

namespace {

namespace fs = std::filesystem;

Geolocation station(const char *ID, float latitude, float longitude) {
  Geolocation location;
  if (ID) {
    location.station_ID = ID;
    location.presence |= Geolocation::station_ID_present;
  }
  location.set_latitude_and_presence(latitude);
  location.set_longitude_and_presence(longitude);
  return location;
}

Geolocation numbered(std::uint32_t number, std::int16_t state) {
  Geolocation location;
  location.station_number = number;
  location.state_code = state;
  location.presence = Geolocation::station_number_present | Geolocation::geopolitical_codes_present;
  return location;
}

TEST(Database_update, AStationIsKnownByItsIdentifierAPointByItsPlace) {
  const struct {
    const char *what;
    Geolocation held, written;
    ZEB::Identity identity;
    bool other;
  } cases[] = {
      {"two identifiers", station("EXMP", -28.75f, 31.9f), station("VALY", -28.75f, 31.9f), ZEB::Identity::station,
       true},
      {"one identifier, a later location", station("ABCD", 10, 20), station("ABCD", 11, 21), ZEB::Identity::station,
       false},
      {"identifiers with trailing blanks", station("ABCD ", 10, 20), station("ABCD", 10, 20), ZEB::Identity::station,
       false},
      {"no identifier: places within the rounding", station(nullptr, 45.5f, -118.25f),
       station(nullptr, 45.509f, -118.241f), ZEB::Identity::station, false},
      {"no identifier: places apart", station(nullptr, 45.5f, -118.25f), station(nullptr, 45.52f, -118.25f),
       ZEB::Identity::station, true},
      {"one side without identifier: the places decide", station("EXMP", -28.75f, 31.9f),
       station(nullptr, -28.54f, 31.9f), ZEB::Identity::station, true},
      {"a point of one identifier at another place", station("P1", 46.7f, -117.1f), station("P1", 40, -100),
       ZEB::Identity::point, true},
      {"a point at its place", station("P1", 46.7f, -117.1f), station("P1", 46.7f, -117.1f), ZEB::Identity::point,
       false},
      {"one number of two states", numbered(17, 72), numbered(17, 78), ZEB::Identity::station, true},
      {"one number of one state", numbered(17, 72), numbered(17, 72), ZEB::Identity::station, false},
      {"nothing to compare", Geolocation(), station("X", 1, 2), ZEB::Identity::station, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> other = ZEB::other_station(c.held, c.written, c.identity);
    EXPECT_EQ(other.has_value(), c.other) << other.value_or("");
  }
  EXPECT_EQ(ZEB::other_station(station("EXMP", -28.75f, 31.9f), station("VALY", -28.54f, 31.9f)).value_or(""),
            "station EXMP at -28.75, 31.9, not station VALY at -28.54, 31.9");
}

class Database_update_files : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string path(const std::string &name) const { return folder / name; }
  // The entries of the folder whose names start with the prefix.
  std::vector<std::string> entries(const std::string &prefix) const {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().filename().string());
    return found;
  }
};

TEST_F(Database_update_files, ADatabaseNamingNoStationGetsItsIdentityAndAnotherStationsIsRefused) {
  std::string cause;
  {
    std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), cause);
    ASSERT_TRUE(update) << cause;
    EXPECT_FALSE(update->existed());
    ZEB::Database_file_indexed database(update->working().c_str(), ORVEX::binary_mode_read_write, false);
    ASSERT_TRUE(database.initialize());
    EXPECT_EQ(ZEB::admit_station(database, station("3012345", 0, 0)), std::nullopt);
    ASSERT_TRUE(database.finish());
    ASSERT_TRUE(update->put_in_place(cause)) << cause;
  }
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), cause);
  ASSERT_TRUE(update) << cause;
  EXPECT_TRUE(update->existed());
  ZEB::Database_file_indexed database(update->working().c_str(), ORVEX::binary_mode_read_write, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  EXPECT_EQ(database.get_geolocation_record()->get_geolocation().station_ID, "3012345");
  EXPECT_EQ(ZEB::admit_station(database, station("3020000", 0, 0)).value_or(""),
            "it holds station 3012345, not station 3020000");
}

TEST_F(Database_update_files, AStationGivenWhenTheUpdateBeginsIsComparedAlsoWhereTheDatabaseIsMadeAnew) {
  std::string cause;
  {
    std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), cause);
    ASSERT_TRUE(update) << cause;
    ZEB::Database_file_indexed database(update->working().c_str(), ORVEX::binary_mode_write, false);
    ASSERT_TRUE(database.initialize());
    EXPECT_EQ(ZEB::admit_station(database, station("EXKS01", 38.85f, -97.6f)), std::nullopt);
    ASSERT_TRUE(database.finish());
    ASSERT_TRUE(update->put_in_place(cause)) << cause;
  }
  const std::string before = test_support::read_file(path("a.ZEB")).value_or("");
  const Geolocation other = station("EXKS09", 40, -97.6f), same = station("EXKS01", 38.85f, -97.6f);
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "made anew" : "added to");
    EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), cause, {.start_empty = empty, .station = &other}));
    EXPECT_EQ(cause, "it holds station EXKS01 at 38.85, -97.6, not station EXKS09 at 40, -97.6");
    EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), before);
    EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{});
    EXPECT_TRUE(ZEB::Database_update::begin(path("a.ZEB"), cause, {.start_empty = empty, .station = &same})) << cause;
  }
}

TEST_F(Database_update_files, TheWorkingFileIsTheDoorsOwnAndAKilledRunsIsCleared) {
  std::ofstream(path("a.ZEB")) << "a database";
  // A killed run's working file, and a user's file of a like name.
  std::ofstream(path(".a.ZEB.updating-Kq3v9Z")) << "left";
  std::ofstream(path(".a.ZEB.backup")) << "the user's";
  std::ofstream(path(".a.ZEB.updating-toolongname")) << "the user's too";
  std::string cause;
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), cause);
  ASSERT_TRUE(update) << cause;
  EXPECT_FALSE(fs::exists(path(".a.ZEB.updating-Kq3v9Z")));
  EXPECT_TRUE(fs::exists(path(".a.ZEB.backup")));
  EXPECT_TRUE(fs::exists(path(".a.ZEB.updating-toolongname")));
  EXPECT_EQ(fs::path(update->working()).filename().string().rfind(".a.ZEB.updating-", 0), 0u);
  EXPECT_EQ(test_support::read_file(update->working()).value_or(""), "a database");
  // Discarded: the working file goes and the database stays.
  update->discard();
  EXPECT_EQ(entries(".a.ZEB.updating-"), std::vector<std::string>{".a.ZEB.updating-toolongname"});
  EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), "a database");
}

// A run killed after it put its new database in place, before it let the
// lock file go, leaves the lock file beside the database; the next update
// removes it, unless another writer holds it.
TEST_F(Database_update_files, TheStaleLockFileBesideADatabaseIsClearedAndAHeldOneStays) {
  std::ofstream(path("a.ZEB")) << "a database";
  std::ofstream(path(".a.ZEB.lock")) << "";
  std::string cause;
  ASSERT_TRUE(ZEB::Database_update::begin(path("a.ZEB"), cause)) << cause;
  EXPECT_FALSE(fs::exists(path(".a.ZEB.lock")));
  std::ofstream(path(".a.ZEB.lock")) << "";
  const int holder = test_support::with_holder(
      [&] {
        static int fd = -1;
        fd = ::open(path(".a.ZEB.lock").c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &) {
        EXPECT_TRUE(ZEB::Database_update::begin(path("a.ZEB"), cause)) << cause;
        EXPECT_TRUE(fs::exists(path(".a.ZEB.lock")));
      });
  EXPECT_EQ(holder, 0);
}

TEST_F(Database_update_files, ADatabaseOnALinkIsUpdatedInTheFolderOfTheFileItNames) {
  fs::create_directories(folder.path() / "real");
  std::ofstream(path("real/a.ZEB")) << "old";
  fs::create_symlink("real/a.ZEB", path("a.ZEB"));
  std::string cause;
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), cause);
  ASSERT_TRUE(update) << cause;
  EXPECT_EQ(fs::path(update->working()).parent_path(), fs::canonical(folder.path() / "real"));
  std::ofstream(update->working(), std::ios::trunc) << "new";
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
  EXPECT_TRUE(fs::is_symlink(path("a.ZEB")));
  EXPECT_EQ(test_support::read_file(path("real/a.ZEB")).value_or(""), "new");
}

TEST_F(Database_update_files, ALockFileInTheWayIsNamed) {
  std::string cause;
  fs::create_symlink("/nonexistent", path(".a.ZEB.lock"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), cause));
  EXPECT_EQ(cause, "it cannot be locked for writing: its lock file " + path(".a.ZEB.lock") + " is a link");
  fs::remove(path(".a.ZEB.lock"));
  fs::create_directory(path(".a.ZEB.lock"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), cause));
  EXPECT_EQ(cause, "it cannot be locked for writing: its lock file " + path(".a.ZEB.lock") + " is a folder");
  fs::remove(path(".a.ZEB.lock"));
  fs::create_symlink("a.ZEB", path("a.ZEB"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), cause));
  EXPECT_EQ(cause.rfind("it cannot be locked for writing: it is a link in a loop", 0), 0u) << cause;
  EXPECT_TRUE(entries(".a.ZEB.updating-").empty());
}

}  // namespace
