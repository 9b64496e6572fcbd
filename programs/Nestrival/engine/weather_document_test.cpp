// The editor's document over a database in place: two windows on one file,
// another program holding it, its backup, and changes that change nothing.
#include "programs/Nestrival/engine/weather_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Nestrival/forms/nestrival_fixture.h"

namespace Nestrival {
namespace {

namespace fs = std::filesystem;
namespace fx = fixture;

std::size_t column_of(const Weather_document &document, std::uint32_t variable) {
  for (std::size_t i = 0; i < document.columns().size(); ++i)
    if (document.columns()[i].variable_code == variable) return i;
  ADD_FAILURE() << "no column of variable " << variable;
  return 0;
}

std::string bytes_of(const fs::path &path) { return test_support::read_file(path.string()).value_or("(none)"); }

// The data records of a variable and year as the independent reader dumps
// them (freed records are none): each record's values as float32 bits.
std::vector<std::vector<std::uint32_t>> records_of(const fs::path &path, std::uint32_t variable, int year) {
  const test_support::Program_output dump = test_support::run_program(
      {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py", "dump",
       path.string()});
  EXPECT_EQ(dump.status, 0) << "zeb_struct.py dump " << path;
  std::vector<std::vector<std::uint32_t>> records;
  std::istringstream lines(dump.output);
  bool taken = false;
  for (std::string line; std::getline(lines, line);) {
    unsigned found_variable = 0, found_year = 0, bits = 0, index = 0, quality = 0;
    if (std::sscanf(line.c_str(), "record variable=0x%x units=0x%*x year=%u", &found_variable, &found_year) == 2) {
      taken = found_variable == variable && int(found_year) == year;
      if (taken) records.emplace_back();
    } else if (taken && std::sscanf(line.c_str(), "%u %x %u", &index, &bits, &quality) == 3) {
      records.back().push_back(bits);
    }
  }
  return records;
}

std::uint32_t bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

class Weather_document_files : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  const fs::path database = folder.path() / "s.zeb";
  std::ostringstream log;
};

// Two windows on one database whose 2003 Tmin is one 16-bit record: the
// second stores a day, then the first, which read the file before, stores
// another. The first is refused and told to open the file again, whether
// the second's value moved the year to a new 32-bit record (it does not fit
// 16 bits) or fitted in place: the file keeps one Tmin record of 2003, with
// the second's value. Opened again, the first window's day is stored beside
// it.
TEST_F(Weather_document_files, AWindowWhoseFileAnotherWindowChangedNeverWritesFromItsOldIndex) {
  const struct {
    const char *what;
    float value;  // the second window's, for day 20
  } cases[] = {{"a value that does not fit 16 bits", 12.3456f}, {"a value that fits 16 bits", 12.5f}};
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    fx::write_raw_database(database, {{0x20, fx::tmax, 20.0f, 2003}, {0x30, fx::tmin, 5.0f, 2003}});
    Weather_document a(database.string(), log), b(database.string(), log);
    EXPECT_EQ(b.store(column_of(b, fx::tmin), 2003020, each.value, 0), std::nullopt);
    const std::string after_b = bytes_of(database);
    const std::optional<std::string> refused = a.store(column_of(a, fx::tmin), 2003030, 7.5f, 0);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "The change was not stored: another program changed " + database.string() +
                            " since the editor read it; close the editor and open the file again.");
    EXPECT_FALSE(a.held_by_another_program());
    EXPECT_TRUE(bytes_of(database) == after_b) << "the first window wrote";
    // Every later change of the first window is refused too.
    EXPECT_TRUE(a.set_quality(column_of(a, fx::tmin), 2003040, 4));
    EXPECT_TRUE(bytes_of(database) == after_b) << "the first window wrote";
    const std::vector<std::vector<std::uint32_t>> records = records_of(database, fx::tmin, 2003);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 365u);
    EXPECT_EQ(records[0][19], bits_of(each.value));
    EXPECT_EQ(records[0][29], bits_of(5.0f));
    // The file opened again takes the first window's day.
    {
      Weather_document again(database.string(), log);
      EXPECT_EQ(again.store(column_of(again, fx::tmin), 2003030, 7.5f, 0), std::nullopt);
    }
    EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmin, 2003020).value, each.value);
    EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmin, 2003030).value, 7.5f);
    ASSERT_EQ(records_of(database, fx::tmin, 2003).size(), 1u);
  }
}

// Another program holding the file, writing or reading it: the document is
// refused at once as held (the window then offers Retry), never waiting.
TEST_F(Weather_document_files, AFileAnotherProgramHoldsIsRefusedAsHeldWithoutWaiting) {
  fx::write_station(database);
  for (const int kind : {LOCK_EX, LOCK_SH}) {
    SCOPED_TRACE(kind == LOCK_EX ? "a writer" : "a reader");
    const int status = test_support::with_holder(
        [&] {
          const int fd = ::open(database.c_str(), O_RDONLY);
          return fd >= 0 && ::flock(fd, kind) == 0;
        },
        [&](const std::function<void()> &) {
          try {
            Weather_document document(database.string(), log);
            ADD_FAILURE() << "opened while another program holds it";
          } catch (const Document_error &error) {
            EXPECT_TRUE(error.held_by_another_program());
            EXPECT_EQ(std::string(error.what()),
                      "Cannot open " + database.string() +
                          ": it is held by another program (another program is reading or writing it); try again once "
                          "the other program is done.");
          }
        });
    ASSERT_EQ(status, 0);
  }
  EXPECT_NO_THROW(Weather_document(database.string(), log));
}

// With Backup ticked, a link, a FIFO or a folder at the backup's name is
// named and left as it is, and the change is refused (no exception, no
// wait): the user's file the link names keeps its bytes, and so does the
// database.
TEST_F(Weather_document_files, ABackupThatCannotBeMadeIsNamedAndTheChangeRefused) {
  const fs::path backup = database.string() + ".backup", mine = folder.path() / "mine.txt";
  const struct {
    const char *what;
    std::function<void()> plant;
    const char *kind;
  } cases[] = {
      {"a link to the user's file", [&] { fs::create_symlink(mine, backup); }, "a symbolic link"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0); }, "a FIFO"},
      {"a folder", [&] { fs::create_directory(backup); }, "a folder"},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    fs::remove(database);
    fx::write_station(database);
    const std::string before = bytes_of(database);
    std::ofstream(mine, std::ios::trunc) << "the user's";
    each.plant();
    Weather_document document(database.string(), log);
    document.set_backup(true);
    std::optional<std::string> refused;
    EXPECT_NO_THROW(refused = document.store(column_of(document, fx::tmax), 2001010, 1.0f, 0));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "The change was not stored: no backup of " + database.string() + " can be made (" +
                            backup.string() + " is " + each.kind +
                            " (it is left as it is)); remove what is at that name, or untick Backup.");
    EXPECT_EQ(bytes_of(mine), "the user's");
    EXPECT_TRUE(bytes_of(database) == before) << "the database was written";
    // Backup unticked, the change goes in.
    document.set_backup(false);
    EXPECT_EQ(document.store(column_of(document, fx::tmax), 2001010, 1.0f, 0), std::nullopt);
    EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001010).value, 1.0f);
    fs::remove_all(backup);
  }
}

// A store of the value and quality a day already holds, or a quality the
// day already has, changes nothing: the file, its time and inode stay, and
// no backup is made. A store of another value is written.
TEST_F(Weather_document_files, AChangeOfNothingWritesNothing) {
  const struct {
    const char *what;
    std::function<std::optional<std::string>(Weather_document &)> change;
    bool writes;
  } cases[] = {
      {"the value the day holds",
       [](Weather_document &document) { return document.store(column_of(document, fx::tmax), 2001010, 20.0f, 0); },
       false},
      {"the value a 16-bit record holds for the day",
       [](Weather_document &document) { return document.store(column_of(document, fx::precip), 2002010, 2.5f, 0); },
       false},
      {"the quality the day has",
       [](Weather_document &document) { return document.set_quality(column_of(document, fx::tmin), 2002010, 0); },
       false},
      {"another value",
       [](Weather_document &document) { return document.store(column_of(document, fx::tmax), 2001010, 3.0f, 0); },
       true},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    fx::write_raw_database(
        database,
        {{0x20, fx::tmax, 20.0f, 2001}, {0x20, fx::tmin, 4.0f, 2002}, {0x30, fx::precip, 2.5f, 2002, 0x2043}});
    const std::string before = bytes_of(database);
    struct stat status {};
    ASSERT_EQ(::stat(database.c_str(), &status), 0);
    {
      Weather_document document(database.string(), log);
      document.set_backup(true);
      EXPECT_EQ(each.change(document), std::nullopt);
    }
    struct stat now {};
    ASSERT_EQ(::stat(database.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, status.st_ino);
    EXPECT_EQ(bytes_of(database) != before, each.writes);
    EXPECT_EQ(now.st_mtim.tv_sec != status.st_mtim.tv_sec || now.st_mtim.tv_nsec != status.st_mtim.tv_nsec,
              each.writes);
    EXPECT_EQ(fs::exists(database.string() + ".backup"), each.writes);
    fs::remove(database.string() + ".backup");
  }
}

}  // namespace
}  // namespace Nestrival
