// The database door: which station a database holds, and the update's
// working file, lock and link.
#include "zeb/library/database_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"

namespace {

namespace fs = std::filesystem;

// A null ID leaves the identifier's presence bit unset, so the location has a place but no key.
// The coordinates go in through the setters, so that the presence bits follow the values.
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

// The presence is assigned as a whole, so the number and the geopolitical codes are all the
// location claims: other_station finds neither an identifier nor a place to compare.
Geolocation numbered(std::uint32_t number, std::int16_t state) {
  Geolocation location;
  location.station_number = number;
  location.state_code = state;
  location.presence = Geolocation::station_number_present | Geolocation::geopolitical_codes_present;
  return location;
}

Geolocation place_only(float latitude, float longitude) { return station(nullptr, latitude, longitude); }

// The identifier without a place, which lets a test set a key against a location that shares no
// part with it.
Geolocation identified_only(const char *ID) {
  Geolocation location;
  location.station_ID = ID;
  location.presence = Geolocation::station_ID_present;
  return location;
}

// The missing state code is said by the cleared presence bit, not by the value 0, as a location
// with that bit set would hold state 0 as its code.
Geolocation uncoded(std::uint32_t number) {
  Geolocation location = numbered(number, 0);
  location.presence &= ~static_cast<std::uint32_t>(Geolocation::geopolitical_codes_present);
  return location;
}

// The rows run through the parts in which two locations can agree or differ: identifier, number
// with state code, place. A pair that shares no part to compare counts as two stations when both
// name one, and a location that names nothing agrees with either side.
TEST(Database_update, AStationIsKnownByItsKeyAndItsPlace) {
  // The places turn on the limit of 0.01 degree: 45.5 and 45.509 are 0.009 apart and count as one
  // place, 45.5 and 45.52 are 0.02 apart and count as two. Longitudes are compared around the
  // globe: 179.999 and -179.999 differ by 359.998 as numbers but lie 0.002 degree apart.
  const struct {
    const char *what;
    Geolocation held, written;
    bool other;
  } cases[] = {
      {"two identifiers", station("EXMP", -28.75f, 31.9f), station("VALY", -28.75f, 31.9f), true},
      {"one identifier, one place", station("ABCD", 10, 20), station("ABCD", 10.004f, 20), false},
      {"one identifier, places apart", station("ABCD", 10, 20), station("ABCD", 11, 21), true},
      {"identifiers with trailing blanks", station("ABCD ", 10, 20), station("ABCD", 10, 20), false},
      {"no identifier: places within the rounding", place_only(45.5f, -118.25f), place_only(45.509f, -118.241f), false},
      {"no identifier: places apart", place_only(45.5f, -118.25f), place_only(45.52f, -118.25f), true},
      {"one side without identifier: the places decide", station("EXMP", -28.75f, 31.9f), place_only(-28.54f, 31.9f),
       true},
      {"a key met by a place alone", identified_only("1018610"), place_only(-28.6f, 31.9f), true},
      {"a place met by a key alone", place_only(-28.6f, 31.9f), identified_only("1018610"), true},
      {"a number met by an identifier", numbered(2002, 41), identified_only("m"), true},
      {"one number of two states", numbered(17, 72), numbered(17, 78), true},
      {"one number of one state", numbered(17, 72), numbered(17, 72), false},
      {"one number with a state code and without", uncoded(17), numbered(17, 72), true},
      {"one number without a state code, twice", uncoded(17), uncoded(17), false},
      {"one place across the antimeridian", place_only(10, 179.999f), place_only(10, -179.999f), false},
      {"coordinates that are no numbers are no place", station("OTHER", std::nanf(""), std::nanf("")),
       place_only(-15.26f, -47.74f), true},
      {"a latitude beyond the poles is no place: the identifiers decide", station("EXMP", -99, -99),
       station("EXMP", -28.75f, 31.9f), false},
      {"a latitude beyond the poles alone names no station", place_only(-99, -99), place_only(-28.75f, 31.9f), false},
      {"a database naming nothing", Geolocation(), station("X", 1, 2), false},
      {"a writer naming nothing", station("X", 1, 2), Geolocation(), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> other = ZEB::other_station(c.held, c.written);
    // The words of the difference are printed when the row fails, so a refusal that was not
    // expected shows which parts were compared.
    EXPECT_EQ(other.has_value(), c.other) << other.value_or("");
    // Compared in the other order, the same answer.
    EXPECT_EQ(ZEB::other_station(c.written, c.held).has_value(), c.other);
  }
  // The whole sentence is compared, as begin and admit_station pass it on after "it holds". Had
  // the two been taken for one station, value_or would give an empty text and the check would
  // fail.
  EXPECT_EQ(ZEB::other_station(station("EXMP", -28.75f, 31.9f), station("VALY", -28.54f, 31.9f)).value_or(""),
            "station EXMP at -28.75, 31.9, not station VALY at -28.54, 31.9");
}

// begin has no default for the station or the inputs, so a test that is about neither still has to
// pass both, each with its reason.
const ZEB::Station_written no_station = ZEB::Station_written::none("the test writes no station");
const platform::os::Run_inputs no_inputs = platform::os::Run_inputs::none("the test reads no file");

// Makes a database at path holding the station.
void make_database(const std::string &path, const Geolocation &held) {
  // The database is made through the door itself, from nothing: the update begins with an empty
  // working file, and the identity enters the location record by admit_station. A failed ASSERT
  // leaves this function but not the test that called it.
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(path, ZEB::Station_written::at_first_record(), no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  ZEB::Database_file_indexed database(update->access(), false);
  ASSERT_TRUE(database.initialize());
  // A new database names no station, so any held location is admitted, even an empty one. The call
  // is needed in that case too: without it put_in_place refuses an update begun with
  // at_first_record.
  EXPECT_EQ(update->admit_station(database, held), std::nullopt);
  ASSERT_TRUE(database.finish());
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
}

// GoogleTest makes a new fixture object for each test, so each has a folder of its own and the
// same names (a.ZEB and its working file) never meet those of another test.
class Database_update_files : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string path(const std::string &name) const { return folder / name; }
  // The entries of the folder whose names start with the prefix.
  std::vector<std::string> entries(const std::string &prefix) const {
    // The listing includes names that begin with a dot, which the working and lock files have. Its
    // order is unspecified, so the tests compare it with lists of at most one name.
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().filename().string());
    return found;
  }
};

// The first update gives an unnamed database its identity, the second finds that identity on disk
// and refuses another one.
TEST_F(Database_update_files, ADatabaseNamingNoStationGetsItsIdentityAndAnotherStationsIsRefused) {
  make_database(path("a.ZEB"), identified_only("3012345"));
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(path("a.ZEB"), ZEB::Station_written::at_first_record(), no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  EXPECT_TRUE(update->existed());
  ZEB::Database_file_indexed database(update->access(), false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &held = database.get_geolocation_record()->get_geolocation();
  EXPECT_EQ(held.station_ID, "3012345");
  // An identifier is no place: the record does not claim one.
  EXPECT_FALSE(held.presence & Geolocation::geocoordinate_present);
  // The refusal comes back as a text and the update stays open. It is never put in place here, so
  // its destructor removes the working file.
  EXPECT_EQ(update->admit_station(database, identified_only("3020000")).value_or(""),
            "it holds station 3012345, not station 3020000");
}

// Each row is tried against one database that holds both an identifier and a place. Either part
// can refuse: EXKS01 at latitude 40 is turned away although the identifier matches, while the
// place alone is enough to be admitted.
TEST_F(Database_update_files, TheStationWrittenIsComparedWhenTheUpdateBeginsAndTheFileIsLeftByteForByte) {
  make_database(path("a.ZEB"), station("EXKS01", 38.85f, -97.6f));
  const std::string before = test_support::read_file(path("a.ZEB")).value_or("");
  const struct {
    const char *what;
    ZEB::Station_written written;
    const char *cause;  // none: admitted
  } cases[] = {
      {"another identifier", ZEB::Station_written::known(station("EXKS09", 38.85f, -97.6f)),
       "it holds station EXKS01 at 38.85, -97.6, not station EXKS09 at 38.85, -97.6"},
      {"its identifier at another place", ZEB::Station_written::known(station("EXKS01", 40, -97.6f)),
       "it holds station EXKS01 at 38.85, -97.6, not station EXKS01 at 40, -97.6"},
      {"a point elsewhere", ZEB::Station_written::known(place_only(46.8f, -117), ZEB::Identity::point),
       "it holds station EXKS01 at 38.85, -97.6, not station without identifier at 46.8, -117"},
      {"its identifier and place", ZEB::Station_written::known(station("EXKS01", 38.85f, -97.6f)), nullptr},
      {"its place alone", ZEB::Station_written::known(place_only(38.85f, -97.6f), ZEB::Identity::point), nullptr},
      {"known at the first record", ZEB::Station_written::at_first_record(), nullptr},
      {"no station", no_station, nullptr},
  };
  for (const auto &c : cases) {
    // The station is compared with the database in place, not with the working file, so an update
    // that starts empty is refused just as one that adds to what is there.
    for (const bool empty : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (empty ? ", made anew" : ", added to"));
      std::string cause;
      std::optional<ZEB::Database_update> update =
          ZEB::Database_update::begin(path("a.ZEB"), c.written, no_inputs, cause, {.start_empty = empty});
      EXPECT_EQ(update.has_value(), c.cause == nullptr) << cause;
      if (c.cause) {
        EXPECT_EQ(cause, c.cause);
      }
      // Dropping the update runs its destructor, which has to come before the folder is listed: an
      // admitted row still has its working file until then. After a refusal there is nothing to
      // drop.
      update.reset();
      EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), before);
      // The prefix covers both the working file .a.ZEB.updating and the lock file .a.ZEB.lock.
      EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{});
    }
  }
}

// Plain text serves as the database, since begin has no station to compare yet and this test never
// opens the file as a database.
TEST_F(Database_update_files, AStationKnownOnlyAtItsFirstRecordMustBeAdmittedBeforeItIsPutInPlace) {
  std::ofstream(path("a.ZEB")) << "a database";
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(path("a.ZEB"), ZEB::Station_written::at_first_record(), no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  // The stream is a temporary, closed and flushed at the end of the statement, so the new bytes
  // are in the file before put_in_place looks at it. They differ from the database, so the old
  // text found below shows that the refusal replaced nothing.
  std::ofstream(update->working(), std::ios::trunc) << "changed";
  EXPECT_FALSE(update->put_in_place(cause));
  EXPECT_EQ(cause, "the station it holds was never compared with the one written");
  EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), "a database");
  // The update object still exists here, so it is the failed put_in_place, not the destructor,
  // that removed the working file.
  EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{});
}

// An input is recognised as a file, not by its name: a symbolic link leads to it and a hard link
// is a second name for it, and both are refused as the name itself is.
TEST_F(Database_update_files, ADatabaseThatIsAnInputOfTheRunIsRefused) {
  std::ofstream(path("source.txt")) << "the run's source";
  fs::create_symlink("source.txt", path("link.ZEB"));
  fs::create_hard_link(path("source.txt"), path("hard.ZEB"));
  // format.TDF is never made, so the inputs may name a file that does not exist without hindering
  // an update of another database.
  const platform::os::Run_inputs inputs{path("source.txt"), path("format.TDF")};
  for (const char *name : {"source.txt", "link.ZEB", "hard.ZEB"}) {
    SCOPED_TRACE(name);
    std::string cause;
    EXPECT_FALSE(ZEB::Database_update::begin(path(name), no_station, inputs, cause));
    // The cause gives the input's path as the run named it, whichever of the three names the
    // database was given.
    EXPECT_EQ(cause, "it is the run's input " + path("source.txt") + " (they are the same file)");
    EXPECT_EQ(test_support::read_file(path("source.txt")).value_or(""), "the run's source");
  }
  // For link.ZEB the working file would lie beside the link's target, so its name would start with
  // .source.txt. and not with .link.ZEB.
  EXPECT_EQ(entries(".source.txt."), std::vector<std::string>{});
  std::string cause;
  // The same inputs let a database that is none of them through. The update is a temporary that is
  // discarded at the end of the statement.
  EXPECT_TRUE(ZEB::Database_update::begin(path("other.ZEB"), no_station, inputs, cause)) << cause;
}

TEST_F(Database_update_files, AnUpdateThatChangesNothingLeavesTheDatabaseItsTimeInodeAndLinks) {
  make_database(path("a.ZEB"), identified_only("EXMP"));
  // The second name makes the link count 2. Putting a new file over a.ZEB would leave that name
  // with a file of one link, and a.link with the old bytes.
  fs::create_hard_link(path("a.ZEB"), path("a.link"));
  // The status is taken by name at each call, so after a replacement it is that of the new file.
  const auto status_of = [&] {
    struct stat status {};
    ::stat(path("a.ZEB").c_str(), &status);
    return status;
  };
  const struct stat before = status_of();
  std::string cause;
  // Nothing is written to the working file, which begins as a copy of the database, so both hold
  // the same bytes when it is put in place.
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
  EXPECT_TRUE(update->left_unchanged());
  const struct stat after = status_of();
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  // The nanoseconds are compared as well as the seconds, as a rewrite within the same second would
  // not show in the seconds alone.
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{});
  // One that changes it replaces it.
  update = ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause);
  // begin ran while the variable still held the earlier update, which works because put_in_place
  // had already let that one's lock go.
  ASSERT_TRUE(update) << cause;
  std::ofstream(update->working(), std::ios::app) << "more";
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
  EXPECT_FALSE(update->left_unchanged());
  // The old inode stays in use through a.link, so the file system cannot give its number to the
  // new file and a different number proves the replacement.
  EXPECT_NE(status_of().st_ino, before.st_ino);
}

// What lies at the fixed name is removed and a regular file made in its stead, whatever kind it
// was, except a folder, which stops the update.
TEST_F(Database_update_files, TheWorkingFileIsTheDoorsOwnAndWhatIsPlantedAtItsNameIsNeverFollowed) {
  // This is the target of the planted link: if the door wrote through the link, this text would
  // change.
  std::ofstream(path("mine.txt")) << "the user's";
  const struct {
    const char *what;
    std::function<void()> plant;
  } plants[] = {
      {"a killed run's working file", [&] { std::ofstream(path(".a.ZEB.updating")) << "left"; }},
      {"a link to the user's file", [&] { fs::create_symlink("mine.txt", path(".a.ZEB.updating")); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path(".a.ZEB.updating").c_str(), 0600), 0); }},
  };
  for (const auto &plant : plants) {
    SCOPED_TRACE(plant.what);
    // Each round starts from the same text again, since the round before put "new" in place. That
    // round also removed its working file, so the link and the FIFO can be made at a free name.
    std::ofstream(path("a.ZEB"), std::ios::trunc) << "a database";
    plant.plant();
    std::string cause;
    // Opening a FIFO for writing waits until someone reads it, so following the planted one would
    // hang here instead of failing.
    std::optional<ZEB::Database_update> update =
        ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause);
    ASSERT_TRUE(update) << cause;
    EXPECT_EQ(update->working(), path(".a.ZEB.updating"));
    EXPECT_EQ(ZEB::working_file_of(path("a.ZEB")), path(".a.ZEB.updating"));
    // symlink_status looks at the name itself. A plain status would follow a link to mine.txt and
    // report a regular file there too.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(update->working())));
    // The content is the database's and not "left", so the update does not go on from what a
    // killed run had written.
    EXPECT_EQ(test_support::read_file(update->working()).value_or(""), "a database");
    std::ofstream(update->working(), std::ios::trunc) << "new";
    ASSERT_TRUE(update->put_in_place(cause)) << cause;
    EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), "new");
    EXPECT_EQ(test_support::read_file(path("mine.txt")).value_or(""), "the user's");
    EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{});
  }
  // A folder at the name is named, and nothing is written.
  fs::create_directory(path(".a.ZEB.updating"));
  std::string cause;
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause));
  EXPECT_EQ(cause, "no working copy can be made beside it (" + path(".a.ZEB.updating") + "): Is a directory");
  // "new" is what the last round of the loop put in place.
  EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), "new");
}

TEST_F(Database_update_files, ADiscardedUpdateLeavesTheDatabaseAndNoWorkingFile) {
  std::ofstream(path("a.ZEB")) << "a database";
  // This name shares the prefix .a.ZEB. with the door's files but is not one of them. The door
  // removes by its exact name, so a neighbour like this one must survive.
  std::ofstream(path(".a.ZEB.backup")) << "the user's";
  std::string cause;
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  std::ofstream(update->working(), std::ios::trunc) << "changed";
  update->discard();
  // The listing is taken while the update object still exists, so the working file was removed by
  // discard itself.
  EXPECT_EQ(entries(".a.ZEB."), std::vector<std::string>{".a.ZEB.backup"});
  EXPECT_EQ(test_support::read_file(path("a.ZEB")).value_or(""), "a database");
}

// A run killed after it put its new database in place, before it let the
// lock file go, leaves the lock file beside the database; the next update
// removes it, unless another writer holds it.
TEST_F(Database_update_files, TheStaleLockFileBesideADatabaseIsClearedAndAHeldOneStays) {
  std::ofstream(path("a.ZEB")) << "a database";
  std::ofstream(path(".a.ZEB.lock")) << "";
  std::string cause;
  // The lock file exists but no process holds a lock on it, which is how a killed run leaves it.
  // The update is a temporary, so its own lock is gone before the next line looks at the folder.
  ASSERT_TRUE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause)) << cause;
  EXPECT_FALSE(fs::exists(path(".a.ZEB.lock")));
  std::ofstream(path(".a.ZEB.lock")) << "";
  const int holder = test_support::with_holder(
      [&] {
        static int fd = -1;
        // A flock lasts as long as the open file behind the descriptor, so the descriptor is left
        // open when the lambda returns; closing it would let the lock go.
        fd = ::open(path(".a.ZEB.lock").c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &) {
        // The update begins although the lock file is held, so a database that exists is not made
        // to wait for it. The file must stay, as removing it would take the name away from under
        // its holder.
        EXPECT_TRUE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause)) << cause;
        EXPECT_TRUE(fs::exists(path(".a.ZEB.lock")));
      });
  EXPECT_EQ(holder, 0);
}

TEST_F(Database_update_files, ADatabaseOnALinkIsUpdatedInTheFolderOfTheFileItNames) {
  fs::create_directories(folder.path() / "real");
  std::ofstream(path("real/a.ZEB")) << "old";
  // The link is relative and so is resolved from the folder that holds it, not from the working
  // directory of the test.
  fs::create_symlink("real/a.ZEB", path("a.ZEB"));
  std::string cause;
  std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause);
  ASSERT_TRUE(update) << cause;
  // The expected folder is made canonical because the door gives the path as the system names it,
  // and the temporary folder's own path may lead through a link.
  EXPECT_EQ(fs::path(update->working()).parent_path(), fs::canonical(folder.path() / "real"));
  std::ofstream(update->working(), std::ios::trunc) << "new";
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
  // A working file renamed over a.ZEB itself would have replaced the link by a regular file and
  // left real/a.ZEB with its old text.
  EXPECT_TRUE(fs::is_symlink(path("a.ZEB")));
  EXPECT_EQ(test_support::read_file(path("real/a.ZEB")).value_or(""), "new");
}

TEST_F(Database_update_files, ALockFileInTheWayIsNamed) {
  std::string cause;
  // The link's target does not exist, so a check that followed it would find nothing in the way.
  // The door has to look at the name itself to say that it is a link.
  fs::create_symlink("/nonexistent", path(".a.ZEB.lock"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause));
  EXPECT_EQ(cause, "it cannot be locked for writing: its lock file " + path(".a.ZEB.lock") + " is a link");
  fs::remove(path(".a.ZEB.lock"));
  fs::create_directory(path(".a.ZEB.lock"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause));
  EXPECT_EQ(cause, "it cannot be locked for writing: its lock file " + path(".a.ZEB.lock") + " is a folder");
  fs::remove(path(".a.ZEB.lock"));
  // The link names itself, so resolving the database's path can never end. The lock file's name
  // was cleared first, so the loop is the one thing left to report.
  fs::create_symlink("a.ZEB", path("a.ZEB"));
  EXPECT_FALSE(ZEB::Database_update::begin(path("a.ZEB"), no_station, no_inputs, cause));
  // Only the beginning is compared, which leaves the rest of the cause free to vary.
  EXPECT_EQ(cause.rfind("it cannot be locked for writing: it is a link in a loop", 0), 0u) << cause;
  // The working file is made once the lock is held, so none of the three failures can leave one.
  EXPECT_TRUE(entries(".a.ZEB.updating").empty());
}

// A copy is held to a stricter rule than other writers: a source that names no station would agree
// with any database, yet here it may not replace one that names its station.
TEST_F(Database_update_files, ACopyReplacesOnlyADatabaseOfItsSourcesStationAndOnlyWhole) {
  make_database(path("ridge.ZEB"), station("RF1", 44.25f, -116.75f));
  make_database(path("valley.ZEB"), station("VP2", 45.5f, -118.25f));
  make_database(path("unnamed.ZEB"), Geolocation());
  const std::string before = test_support::read_file(path("ridge.ZEB")).value_or("");
  const struct {
    const char *what, *source;
    const char *cause;  // none: the copy begins
  } cases[] = {
      {"another station's copy", "valley.ZEB",
       "it holds station RF1 at 44.25, -116.75, not station VP2 at 45.5, -118.25"},
      {"a copy of a source naming no station", "unnamed.ZEB",
       "it holds station RF1 at 44.25, -116.75, and the copy's source names no station"},
      {"its own station's copy", "ridge.ZEB", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string cause;
    // The source is given twice: of_database reads the station to compare, start_from gives the
    // bytes the working file begins with.
    std::optional<ZEB::Database_update> update =
        ZEB::Database_update::begin(path("ridge.ZEB"), ZEB::Station_written::of_database(path(c.source)), no_inputs,
                                    cause, {.start_from = path(c.source)});
    EXPECT_EQ(update.has_value(), c.cause == nullptr) << cause;
    if (c.cause) {
      EXPECT_EQ(cause, c.cause);
    }
    // The admitted copy is dropped without being put in place, so ridge.ZEB must be unchanged in
    // that row as well.
    update.reset();
    EXPECT_EQ(test_support::read_file(path("ridge.ZEB")).value_or(""), before);
  }
  // A source cut short is no whole database: nothing is put in place.
  const std::string valley = test_support::read_file(path("valley.ZEB")).value_or("");
  // The last three bytes are left out. new.ZEB does not exist and no station is written, so no
  // comparison can refuse this update, and the failure comes from checking the copy for being
  // whole.
  std::ofstream(path("cut.ZEB"), std::ios::binary) << valley.substr(0, valley.size() - 3);
  std::string cause;
  EXPECT_FALSE(
      ZEB::Database_update::begin(path("new.ZEB"), no_station, no_inputs, cause, {.start_from = path("cut.ZEB")}));
  EXPECT_EQ(cause.rfind("the copy of " + path("cut.ZEB") + " is no whole database: ", 0), 0u) << cause;
  EXPECT_FALSE(fs::exists(path("new.ZEB")));
  EXPECT_EQ(entries(".new.ZEB."), std::vector<std::string>{});
}

TEST_F(Database_update_files, ASideFileIsPutInPlaceWithTheDatabaseAndNeverOverAnInput) {
  std::ofstream(path("a.ZEB")) << "a database";
  std::ofstream(path("run.rsp")) << "the run's response file";
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(path("a.ZEB"), no_station, {path("run.rsp")}, cause);
  ASSERT_TRUE(update) << cause;
  // A refused side file returns none but does not end the update: the log and the database are
  // still written through it below.
  EXPECT_FALSE(update->make_side_file(path("run.rsp"), cause));
  EXPECT_EQ(cause, "it is the run's input " + path("run.rsp") + " (they are the same file)");
  const std::optional<std::string> log = update->make_side_file(path("a.ZEB.log"), cause);
  ASSERT_TRUE(log) << cause;
  // The side file's working name follows the same rule as the database's: a.ZEB.log becomes
  // .a.ZEB.log.updating in the same folder.
  EXPECT_EQ(*log, path(".a.ZEB.log.updating"));
  std::ofstream(*log) << "the log";
  std::ofstream(update->working(), std::ios::trunc) << "new";
  // One call puts both files in place, the log just before the database, so both streams must have
  // been closed by now.
  ASSERT_TRUE(update->put_in_place(cause)) << cause;
  EXPECT_EQ(test_support::read_file(path("a.ZEB.log")).value_or(""), "the log");
  EXPECT_EQ(test_support::read_file(path("run.rsp")).value_or(""), "the run's response file");
  // The prefix covers the working files of the database and of the log, and the lock file, so
  // nothing of the update is left beside the two finished files.
  EXPECT_EQ(entries(".a.ZEB"), std::vector<std::string>{});
}

}  // namespace
