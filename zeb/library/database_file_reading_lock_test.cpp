// A database opened for reading waits while a writer holds it for an update,
// and then reads the database the writer put in place; once read, it holds
// the file no longer.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvex/format/binary_file_fstream.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/descriptors_open.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

namespace {

constexpr std::uint32_t variable = 0x01870001u;
constexpr double day = 2001001;

void write_database(const std::string &path, float value) {
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  const ZEB::Data_record_creation_layout layout(0x20, variable, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  ORVEX::Quality_clad quality(0);
  bool created = false;
  file.set_value(value, ZEB::Time_query_single_date(day, ZEB::UT_day, ZEB::Time_query::at), 0x0100, quality, layout,
                 created, false);
  ASSERT_TRUE(file.finish());
}

// A database of daily values for the years from 1901 on, each day's value
// its year and day (year + day / 1000), larger than one read ahead of its
// file: mapped while it is indexed.
void write_years(const std::string &path, int years) {
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  const ZEB::Data_record_creation_layout layout(0x20, variable, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
  std::vector<float> values;
  for (int year = 1901; year < 1901 + years; ++year) {
    const double first = year * 1000.0 + 1;
    values.resize(ZEB::days_in_year_of(first));
    for (std::size_t day = 0; day < values.size(); ++day) values[day] = static_cast<float>(year + (day + 1) / 1000.0);
    const std::vector<std::uint8_t> qualities(values.size(), 0);
    bool created = false;
    ZEB::Binary_data_record_cowl *record = file.locate_or_create_data_record(
        ZEB::Time_query_single_date(first, ZEB::UT_day, ZEB::Time_query::at), layout, created);
    ASSERT_NE(record, nullptr);
    record->store_values(0, values, qualities, false);
  }
  ASSERT_TRUE(file.finish());
}

TEST(Database_file_reading_lock, AReaderWaitsForAWriterAndReadsWhatItPutInPlace) {
  test_support::Temporary_folder folder;
  const std::string database = folder / "a.ZEB";
  const std::string working = folder / ".a.ZEB.new";
  write_database(database, 1.0f);
  write_database(working, 2.0f);
  int locked[2];
  ASSERT_EQ(::pipe(locked), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer holds the database a while before it puts the new one in place.
    std::optional<platform::os::Update_lock> lock = platform::os::lock_for_update(database);
    const char signal = lock && lock->held() ? 'y' : 'n';
    if (::write(locked[1], &signal, 1) != 1) ::_exit(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::_exit(std::rename(working.c_str(), database.c_str()) == 0 ? 0 : 3);
  }
  char signal = 0;
  ASSERT_EQ(::read(locked[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  const zeb_test::Daily_value read = zeb_test::daily_value(database, variable, day);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(read.quality, 128);
  EXPECT_FLOAT_EQ(read.value, 2.0f) << "the reader read the database the writer was replacing";
  ::close(locked[0]);
  ::close(locked[1]);
}

// Whether another program can lock the file exclusively now, as a writer
// would (Python's flock): "held" when a lock is in the way, else "free".
std::string as_a_writer_finds(const std::string &path) {
  const test_support::Program_output found =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import fcntl, sys\n"
                                 "f = open(sys.argv[1], 'r+b')\n"
                                 "try:\n    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB); print('free')\n"
                                 "except BlockingIOError:\n    print('held')\n",
                                 path});
  return found.output;
}

// A reader holds the file only while it reads it: once open and idle (a
// window kept open) it holds up no writer, and a writer's new file put in
// place leaves the reader reading the file it opened; a reader opened
// afterwards reads the new one.
TEST(Database_file_reading_lock, AnIdleReaderHoldsNoLockAndReadsTheFileItOpened) {
  test_support::Temporary_folder folder;
  const std::string database = folder / "a.ZEB";
  write_database(database, 1.0f);
  EXPECT_EQ(as_a_writer_finds(database), "free\n");
  ZEB::Database_file_indexed reader(database.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(reader.initialize());
  EXPECT_EQ(as_a_writer_finds(database), "free\n");
  const std::string replacement = folder / "new.ZEB";
  write_database(replacement, 2.0f);
  std::filesystem::rename(replacement, database);
  EXPECT_FLOAT_EQ(zeb_test::daily_value(reader, variable, day).value, 1.0f);
  EXPECT_EQ(as_a_writer_finds(database), "free\n");
  ZEB::Database_file_indexed later(database.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(later.initialize());
  EXPECT_FLOAT_EQ(zeb_test::daily_value(later, variable, day).value, 2.0f);
}

// The reader reads the very file it locked, through a copy of the lock's
// descriptor, not the file opened again by its name: once open, that copy
// holds no lock, and a writer takes the file at once, in this program or in
// another, while the reader, open once on the file, loads its records on;
// what the writer puts at the name is not what the reader reads.
TEST(Database_file_reading_lock, TheReadersCopyOfTheFileLockedHoldsNoLockWhileItReadsOn) {
  test_support::Temporary_folder folder;
  const std::string database = folder / "a.ZEB";
  write_years(database, 120);
  ASSERT_GT(std::filesystem::file_size(database), ORVEX::Binary_file_fstream::read_ahead_bytes);
  ZEB::Database_file_indexed reader(database.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(reader.initialize());
  EXPECT_EQ(test_support::descriptors_open_on(database), 1u);
  EXPECT_EQ(as_a_writer_finds(database), "free\n");
  std::optional<platform::os::Update_lock> writer = platform::os::try_lock_for_update(database);
  ASSERT_TRUE(writer) << platform::os::last_failure().text;
  EXPECT_TRUE(writer->held());
  EXPECT_EQ(as_a_writer_finds(database), "held\n");
  const std::string newer = folder / "newer.ZEB";
  write_database(newer, 7.0f);
  ASSERT_EQ(std::rename(newer.c_str(), database.c_str()), 0);
  for (const int year : {1960, 1901, 2020}) {
    SCOPED_TRACE(year);
    const zeb_test::Daily_value read = zeb_test::daily_value(reader, variable, year * 1000.0 + 59);
    EXPECT_LT(read.quality, 128);
    EXPECT_FLOAT_EQ(read.value, static_cast<float>(year + 59 / 1000.0));
  }
  writer.reset();
  EXPECT_EQ(as_a_writer_finds(database), "free\n");
}

}  // namespace
