#include "zeb/library/database_headers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvex/quality/quality.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace {

namespace fs = std::filesystem;

// A database of daily values of the variables over the years (quality 130,
// missing, on the days the function says), with the geolocation unless none.
void write_database(
    const fs::path &path, const Geolocation *location, const std::vector<std::uint32_t> &variables, int first_year,
    int last_year, bool float16, const std::function<bool(int date)> &missing = [](int) { return false; }) {
  zeb_test::Written_database writing(path.c_str());
  ZEB::Database_file_indexed file(writing.access(), float16);
  file.initialize();
  for (const std::uint32_t variable : variables) {
    const ZEB::Data_record_creation_layout layout(0x20, variable, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
    for (int year = first_year; year <= last_year; ++year)
      for (int day = 1; day <= 365; ++day) {
        ORVEX::Quality_clad quality(missing(year * 1000 + day) ? 130 : 0);
        bool created = false;
        file.set_value(float(day % 17),
                       ZEB::Time_query_single_date(year * 1000 + day, ZEB::UT_day, ZEB::Time_query::at), 0x0100,
                       quality, layout, created, true);
      }
  }
  if (location) file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*location));
  file.finish();
}

Geolocation place() {
  Geolocation location;
  location.presence = Geolocation::geocoordinate_present | Geolocation::station_name_present;
  location.latitude = 46.5f;
  location.longitude = -117.25f;
  location.elevation = 780;
  location.station_name = "Valley plot";
  return location;
}

// The geolocation and period by the headers are those of the database opened whole.
TEST(read_database_headers, GivesTheGeolocationAndPeriodOfTheDatabaseOpenedWhole) {
  test_support::Temporary_folder folder;
  const Geolocation location = place();
  const struct Case {
    const char *what;
    const Geolocation *location;
    std::vector<std::uint32_t> variables;
    int first_year, last_year;
    bool float16;
    std::function<bool(int)> missing;
  } cases[] = {
      {"two variables over thirty years",
       &location,
       {0x02870001, 0x05820001},
       1981,
       2010,
       false,
       [](int) { return false; }},
      {"16-bit records, trailing days missing",
       &location,
       {0x02870001},
       1990,
       1992,
       true,
       [](int date) { return date > 1992300; }},
      {"no geolocation", nullptr, {0x02870001}, 2001, 2001, false, [](int) { return false; }},
      {"no data record", &location, {}, 0, -1, false, [](int) { return false; }},
  };
  for (const Case &c : cases) {
    const fs::path path = folder / "a.ZEB";
    fs::remove(path);
    write_database(path, c.location, c.variables, c.first_year, c.last_year, c.float16, c.missing);
    std::string fault;
    const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(path.string(), fault);
    ASSERT_TRUE(headers) << c.what << ": " << fault;
    ZEB::Database_file_indexed whole(path.c_str(), ORVEX::binary_mode_read, false);
    whole.initialize();
    double earliest = ZEB::no_earliest_date_time, latest = ZEB::no_latest_date_time;
    for (const auto &[codes, item] : whole.get_variable_index()) {
      earliest = std::min(earliest, whole.get_earliest_date_time(codes.first, codes.second));
      latest = std::max(latest, whole.get_latest_date_time(codes.first, codes.second));
    }
    EXPECT_EQ(headers->earliest_date_time, earliest) << c.what;
    EXPECT_EQ(headers->latest_date_time, latest) << c.what;
    const ZEB::Geolocation_record *stored = whole.get_geolocation_record();
    ASSERT_EQ(headers->geolocation.has_value(), stored != nullptr) << c.what;
    if (stored) {
      EXPECT_EQ(headers->geolocation->latitude, stored->get_geolocation().latitude) << c.what;
      EXPECT_EQ(headers->geolocation->longitude, stored->get_geolocation().longitude) << c.what;
      EXPECT_EQ(headers->geolocation->elevation, stored->get_geolocation().elevation) << c.what;
      EXPECT_EQ(headers->geolocation->station_name, "Valley plot") << c.what;
    }
  }
  // Of thirty years of two variables, a small share of the file is read.
  const fs::path large = folder / "large.ZEB";
  write_database(large, &location, {0x02870001, 0x05820001}, 1981, 2010, false);
  std::string fault;
  const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(large.string(), fault);
  ASSERT_TRUE(headers) << fault;
  EXPECT_LT(headers->bytes_read * 20, fs::file_size(large)) << headers->bytes_read << " of " << fs::file_size(large);
}

// A file that is no database, or is damaged, is refused with the cause a
// whole check of the file gives.
TEST(read_database_headers, RefusesWhatIsNoWholeDatabaseWithTheCauseOfTheWholeCheck) {
  test_support::Temporary_folder folder;
  const Geolocation location = place();
  const fs::path good = folder / "good.ZEB";
  // Per-value qualities (a day missing each year): a count beyond the values is damage.
  write_database(good, &location, {0x02870001}, 2000, 2001, false, [](int date) { return date % 1000 == 100; });
  const std::uintmax_t size = fs::file_size(good);
  // Where the first and the last data record's bodies begin (the last read
  // after others of its code, the first alone).
  std::uint64_t first_body = 0, last_body = 0;
  {
    std::ifstream bytes(good, std::ios::binary);
    for (std::uint64_t at = 0; at < size;) {
      unsigned char header[6];
      bytes.seekg(std::streamoff(at));
      ASSERT_TRUE(bytes.read(reinterpret_cast<char *>(header), 6));
      if ((header[0] | header[1] << 8) == 0x20) {
        if (first_body == 0) first_body = at + 6;
        last_body = at + 6;
      }
      at += 6 + (header[2] | header[3] << 8 | header[4] << 16 | std::uint64_t(header[5]) << 24);
    }
  }
  ASSERT_LT(first_body, last_body);
  const auto overwrite = [&](const fs::path &path, std::uint64_t at, const std::string &bytes) {
    fs::copy_file(good, path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(at));
    file.write(bytes.data(), std::streamsize(bytes.size()));
  };
  const struct Case {
    const char *what;
    std::function<void(const fs::path &)> make;
  } cases[] = {
      {"a missing file", [](const fs::path &) {}},
      {"an empty file", [](const fs::path &path) { std::ofstream(path).flush(); }},
      {"a text file", [](const fs::path &path) { std::ofstream(path) << "station,date,tmax\n"; }},
      {"a folder", [](const fs::path &path) { fs::create_directory(path); }},
      {"a FIFO", [](const fs::path &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a link to a device", [](const fs::path &path) { fs::create_symlink("/dev/null", path); }},
      {"a link to nothing", [&](const fs::path &path) { fs::create_symlink(folder / "none.ZEB", path); }},
      {"a database cut inside a record",
       [&](const fs::path &path) {
         fs::copy_file(good, path);
         fs::resize_file(path, size - 100);
       }},
      {"the last record's body one byte short",
       [&](const fs::path &path) {
         fs::copy_file(good, path);
         fs::resize_file(path, size - 1);
       }},
      {"a data record counting more values than its body holds",
       [&](const fs::path &path) { overwrite(path, first_body, "\xFF\xFF"); }},
      {"a later data record counting one value more than its body holds",
       [&](const fs::path &path) { overwrite(path, last_body, std::string("\x6E\x01", 2)); }},
      {"a later data record counting one value less than its body holds",
       [&](const fs::path &path) { overwrite(path, last_body, std::string("\x6C\x01", 2)); }},
      {"a later data record stamped beyond the years a stamp holds",
       [&](const fs::path &path) { overwrite(path, last_body + 2, "\xFF\xFF"); }},
      {"a geolocation record that does not read",
       [&](const fs::path &path) {
         fs::copy_file(good, path);
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(8 + 6);  // its presence bits, after the beginning-of-file record
         file.write("\xFF\xFF\xFF\xFF", 4);
       }},
      {"a database cut inside a record header",
       [&](const fs::path &path) {
         fs::copy_file(good, path);
         fs::resize_file(path, size + 3);
       }},
  };
  for (const Case &c : cases) {
    const fs::path path = folder / "c.ZEB";
    fs::remove_all(path);
    c.make(path);
    std::string fault;
    EXPECT_FALSE(ZEB::read_database_headers(path.string(), fault)) << c.what;
    EXPECT_EQ(fault, ZEB::database_fault(path.string()).value_or("whole")) << c.what;
  }
}

// A data record whose date-time stamp is no YYYYDDD date (beyond the years
// a stamp holds, or no number) cannot be read: the file is refused, and the
// walk takes no period from the stamp.
// Another program cutting the database in place and writing it back, over
// and over, while its headers are walked (through its mapping): each walk
// either gives the headers of the file as it found it, or fails with a
// cause; none ends the program.
TEST(read_database_headers, AWalkOfADatabaseCutUnderItFailsOrGivesItsHeaders) {
  test_support::Temporary_folder folder;
  const Geolocation location = place();
  const fs::path path = folder / "cut.ZEB";
  write_database(path, &location, {0x02870001, 0x05820001}, 1981, 2010, false);
  std::string fault;
  const std::optional<ZEB::Database_headers> whole = ZEB::read_database_headers(path.string(), fault);
  ASSERT_TRUE(whole) << fault;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const int descriptor = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(descriptor, 0);
  std::atomic<bool> done{false};
  std::thread cutter([&] {
    for (std::size_t turn = 0; !done.load(); ++turn) {
      // Cut inside a record, at a place that moves from turn to turn.
      const off_t cut = static_cast<off_t>(100 + (turn * 7919) % (bytes.size() - 100));
      if (::ftruncate(descriptor, cut) != 0) break;
      if (::pwrite(descriptor, bytes.data() + cut, bytes.size() - static_cast<std::size_t>(cut), cut) < 0) break;
    }
  });
  int walked = 0, failed = 0;
  for (int turn = 0; turn < 2000; ++turn) {
    const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(path.string(), fault);
    if (!headers) {
      EXPECT_FALSE(fault.empty());
      ++failed;
      continue;
    }
    ++walked;
    // A file found shorter at a record's end holds fewer years, never another place.
    EXPECT_EQ(headers->earliest_date_time, whole->earliest_date_time);
    EXPECT_LE(headers->latest_date_time, whole->latest_date_time);
    ASSERT_TRUE(headers->geolocation);
    EXPECT_EQ(headers->geolocation->latitude, whole->geolocation->latitude);
  }
  done = true;
  cutter.join();
  ::close(descriptor);
  EXPECT_EQ(walked + failed, 2000);
}

TEST(read_database_headers, RefusesADataRecordStampedWithNoDate) {
  test_support::Temporary_folder folder;
  const auto record = [](std::uint16_t code, const std::string &body) {
    std::string bytes(6, '\0');
    bytes[0] = static_cast<char>(code & 0xFF);
    bytes[1] = static_cast<char>(code >> 8);
    for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>(body.size() >> (8 * i));
    return bytes + body;
  };
  const auto little_endian = [](auto value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
  };
  for (const double stamp : {1e300, std::numeric_limits<double>::quiet_NaN(), 4.29e9, 1.6e35}) {
    SCOPED_TRACE(stamp);
    // One float32 value stamped with the date-time: daily, maximum air
    // temperature, in degrees Celsius.
    const std::string body = little_endian(std::uint16_t{1}) + little_endian(stamp) +
                             little_endian(std::uint32_t{0x1800}) + little_endian(std::uint32_t{0x02870001}) +
                             little_endian(std::uint32_t{0x100}) + std::string(1, '\0') + little_endian(20.0f);
    const fs::path path = folder / "stamped.ZEB";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << record(0x40, little_endian(std::uint16_t{256})) << record(0x2C, body);
    std::string fault;
    EXPECT_FALSE(ZEB::read_database_headers(path.string(), fault));
    EXPECT_EQ(fault, "it is damaged: record 2 cannot be read");
  }
}

void both_readers_frame_records_alike(int last_year);

// Both readers of a database's records, the index of the database opened
// whole and the walk over its headers, frame the records by one walk: over
// whole files and files damaged at their start, middle and end, they take
// the same records and stop at the same damage with the same text; so does
// the index of a file past one read ahead, whose headers it reads a window
// at a time, opened to read or to write.
TEST(Record_frames, BothReadersOfADatabaseFrameItsRecordsAlike) {
  for (const int last_year : {2001, 2060}) {
    SCOPED_TRACE(last_year);
    both_readers_frame_records_alike(last_year);
  }
}

void both_readers_frame_records_alike(int last_year) {
  test_support::Temporary_folder folder;
  const Geolocation location = place();
  const fs::path good = folder / "good.ZEB";
  write_database(good, &location, {0x02870001, 0x05820001}, 2000, last_year, false);
  const std::string original = [&] {
    std::ifstream in(good, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  const std::uint64_t size = original.size();
  // The larger file lies past one read ahead of the open.
  if (last_year > 2001) {
    ASSERT_GT(size, ORVEX::Binary_file_fstream::read_ahead_bytes);
  }
  // The records' places, read here byte by byte.
  std::vector<std::uint64_t> places;
  const auto length_at = [&](std::uint64_t at) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(original[at + 2 + i]);
    return length;
  };
  for (std::uint64_t at = 0; at < size; at += 6 + length_at(at)) places.push_back(at);
  ASSERT_GE(places.size(), 4u);
  const std::uint64_t last = places.back(), second_data = places[3];
  const auto with_length = [&](std::uint64_t at, std::uint32_t length) {
    std::string bytes = original;
    for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = static_cast<char>(length >> (8 * i));
    return bytes;
  };
  const auto at_byte = [](std::uint64_t at) { return "the record at byte " + std::to_string(at) + " (code 0x0020)"; };
  const struct Case {
    const char *what;
    std::string bytes;
    std::size_t records;  // of the index opened whole
    std::string damage;   // empty: whole
  } cases[] = {
      {"a whole database", original, places.size(), ""},
      {"a bodiless record ending with the file", original + std::string("\x77\x77\0\0\0\0", 6), places.size() + 1, ""},
      {"the last record's body cut short by a byte", original.substr(0, size - 1), places.size() - 1,
       at_byte(last) + " announces " + std::to_string(length_at(last)) + " body bytes, more than the " +
           std::to_string(length_at(last) - 1) + " left in the file"},
      {"the last record announcing a byte more", with_length(last, length_at(last) + 1), places.size() - 1,
       at_byte(last) + " announces " + std::to_string(length_at(last) + 1) + " body bytes, more than the " +
           std::to_string(length_at(last)) + " left in the file"},
      {"a record header cut short at the end", original + std::string("\x20\0\0", 3), places.size(),
       "the record header at byte " + std::to_string(size) + " is cut short (the file has " + std::to_string(size + 3) +
           " bytes)"},
      {"a header at the end announcing a body", original + std::string("\x77\x77\x01\0\0\0", 6), places.size(),
       "the record at byte " + std::to_string(size) +
           " (code 0x7777) announces 1 body bytes, more than the 0 left in the file"},
      {"a length that wraps a 32-bit size", with_length(second_data, 0xFFFFFFFAu), 3,
       at_byte(second_data) + " announces 4294967290 body bytes, more than the " +
           std::to_string(size - second_data - 6) + " left in the file"},
      {"the file cut inside a middle record's header", original.substr(0, second_data + 4), 3,
       "the record header at byte " + std::to_string(second_data) + " is cut short (the file has " +
           std::to_string(second_data + 4) + " bytes)"},
  };
  for (const Case &c : cases) {
    const fs::path path = folder / "c.ZEB";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    std::string fault;
    const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(path.string(), fault);
    EXPECT_EQ(headers.has_value(), c.damage.empty()) << c.what;
    EXPECT_EQ(fault, c.damage.empty() ? "" : "it is damaged: " + c.damage) << c.what;
    // Opened to read and opened to write alike; an open that writes nothing leaves the file as it was.
    const auto expect_opened = [&](ZEB::Database_file_indexed &whole, const char *mode) {
      EXPECT_EQ(whole.initialize(), c.damage.empty()) << c.what << ", opened " << mode;
      EXPECT_EQ(whole.get_index_error(), c.damage) << c.what << ", opened " << mode;
      EXPECT_EQ(whole.record_count(), c.records) << c.what << ", opened " << mode;
      // The index holds each variable's records through the last year.
      if (headers) {
        for (const std::uint32_t variable : {0x02870001u, 0x05820001u})
          EXPECT_EQ(whole.get_latest_date_time(0, variable), headers->latest_date_time)
              << c.what << ", opened " << mode;
      }
    };
    const auto expect_left = [&](const char *mode) {
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes)
          << c.what << ", opened " << mode;
    };
    {
      ZEB::Database_file_indexed whole(path.c_str(), ORVEX::binary_mode_read, false);
      expect_opened(whole, "to read");
    }
    expect_left("to read");
    {
      zeb_test::Written_database writing(path);
      ZEB::Database_file_indexed whole(writing.access(), false);
      expect_opened(whole, "to write");
    }
    expect_left("to write");
  }
}

}  // namespace
