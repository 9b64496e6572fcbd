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

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"
#include "zeb/library/testdata/written_database.h"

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

}  // namespace
