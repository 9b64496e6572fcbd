#include "orvex/format/binary_file_fstream.h"
#include "orvex/format/record_frames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include "platform/os/testdata/bytes_read.h"
#include "platform/os/testdata/descriptors_open.h"
#include "platform/os/testdata/temporary_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ORVEX::Binary_file_fstream;

class Temp_file : public test_support::Temporary_file {
public:
  using Temporary_file::Temporary_file;
  std::vector<unsigned char> bytes() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

std::vector<unsigned char> written(const std::string &name, auto write) {
  Temp_file file(name);
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_write);
    write(binary);
  }
  return file.bytes();
}

struct String_case {
  const char *name;
  std::string text;
  std::uint8_t mode;
  std::uint32_t width;
  std::vector<unsigned char> expected_start;
  std::size_t expected_size;
};

TEST(Binary_file_fstream, WritesStringsByModeAndWidth) {
  const std::string long_text(300, 'x');
  const std::vector<String_case> cases = {
      {"prefix8_caps_at_255", long_text, 1, 0, {0xFF, 'x'}, 256},
      {"prefix8_zero_terminated", "ab", 5, 0, {2, 'a', 'b', 0}, 4},
      {"zero_terminated_width", "abc", 4, 10, {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0}, 10},
      {"width_cuts", "abcdef", 0, 3, {'a', 'b', 'c'}, 3},
      {"prefix16_width", "abcdef", 2, 5, {6, 0, 'a', 'b', 'c'}, 5},
      {"prefix32", "ab", 3, 0, {2, 0, 0, 0, 'a', 'b'}, 6},
  };
  for (const auto &c : cases) {
    const auto bytes = written(c.name, [&](Binary_file_fstream &f) { f.write_string(c.text, c.mode, c.width); });
    ASSERT_EQ(bytes.size(), c.expected_size) << c.name;
    EXPECT_TRUE(std::equal(c.expected_start.begin(), c.expected_start.end(), bytes.begin())) << c.name;
  }
}

TEST(Binary_file_fstream, ReadsZeroTerminatedFieldAndStopsAtTerminator) {
  Temp_file file("read_field");
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_write);
    binary.write_string("abc", 4, 10);
    binary.write_uint8(0x7F);
  }
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  std::string text;
  binary.read_string(text, 4, 10);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(binary.tell(), 4u);
  std::wstring wide;
  binary.seek(0);
  binary.read_wstring(wide, 0, 3);
  EXPECT_EQ(wide, L"abc");
}

TEST(Binary_file_fstream, ConvertsScalarsButNotIntegerArraysForForeignByteOrder) {
  Temp_file file("big_endian");
  {
    Binary_file_fstream binary(file.path.string(), true, ORVEX::binary_mode_write);
    binary.write_uint32(0x01020304u);
    const std::int16_t words[2] = {0x0102, 0x0304};
    binary.write_int16_array(words, 2);
    binary.write_float32(1.0f);
  }
  const std::vector<unsigned char> expected = {1, 2, 3, 4, 0x02, 0x01, 0x04, 0x03, 0x3F, 0x80, 0, 0};
  EXPECT_EQ(file.bytes(), expected);
  Binary_file_fstream binary(file.path.string(), true, ORVEX::binary_mode_read);
  EXPECT_EQ(binary.read_uint32(), 0x01020304u);
  std::int16_t words[2] = {};
  binary.read_sint16_array(words, 2);
  EXPECT_EQ(words[0], 0x0102);
  EXPECT_EQ(binary.read_float32(), 1.0f);
}

TEST(Binary_file_fstream, OpensLazilyAndReportsMissingFiles) {
  Temp_file file("lazy");
  {
    Binary_file_fstream missing(file.path.string(), false, ORVEX::binary_mode_read);
    EXPECT_EQ(missing.tell(), 0xFFFFFFFFu);
    EXPECT_EQ(missing.get_file_length(), 0u);
    missing.read_uint32();
    EXPECT_FALSE(std::filesystem::exists(file.path));
  }
  {
    Binary_file_fstream created(file.path.string(), false, ORVEX::binary_mode_read_write);
    EXPECT_EQ(created.tell(), 0xFFFFFFFFu);
    created.write_uint16(7);
    // A created file is also readable through the same object.
    created.seek(0);
    EXPECT_EQ(created.read_uint16(), 7u);
  }
  EXPECT_EQ(file.bytes().size(), 2u);
  Binary_file_fstream again(file.path.string(), false, ORVEX::binary_mode_read_write);
  again.goto_EOF();
  again.write_uint16(8);
  EXPECT_EQ(again.get_file_length(), 4u);
}

// A write the device refuses is a failure of close, also when the bytes were
// still buffered; a file whose writes all succeeded closes with success.
TEST(Binary_file_fstream, CloseReportsWritesThatFailed) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  for (const std::size_t bytes : {std::size_t{4}, std::size_t{1} << 20}) {
    Binary_file_fstream full("/dev/full", false, ORVEX::binary_mode_write);
    const std::vector<std::uint8_t> data(bytes, 0x5A);
    full.write(data.data(), data.size());
    EXPECT_FALSE(full.close()) << bytes << " bytes";
  }
  Temp_file file("closed");
  for (const std::int32_t mode : {ORVEX::binary_mode_write, ORVEX::binary_mode_read_write}) {
    Binary_file_fstream unmade((std::filesystem::path(file.path.string() + " folder") / "file").string(), false, mode);
    unmade.write_uint32(1);
    EXPECT_FALSE(unmade.close()) << "a file in a missing folder, mode " << mode;
  }
  Binary_file_fstream fine(file.path.string(), false, ORVEX::binary_mode_write);
  fine.write_uint32(1);
  EXPECT_TRUE(fine.close());
  EXPECT_EQ(file.bytes().size(), 4u);
}

TEST(Binary_file_fstream, ReadLimitRefusesReadsPastIt) {
  Temp_file file("limit");
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_write);
    binary.write_string("abcdefgh", 0, 0);
  }
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  binary.seek(2);
  binary.set_read_limit(5);
  EXPECT_EQ(binary.bytes_to_limit(), 3u);
  std::string text;
  binary.read_string(text, 4, 0);  // unterminated: stops at the limit
  EXPECT_EQ(text, "cde");
  EXPECT_TRUE(binary.overran());
  binary.clear_read_limit();
  EXPECT_FALSE(binary.overran());
  EXPECT_EQ(binary.read_uint8(), 'f');
  // Scalars too: one within the limit is read, one that passes it reads 0.
  binary.seek(2);
  binary.set_read_limit(5);
  EXPECT_EQ(binary.read_uint16(), 'c' | 'd' << 8);
  EXPECT_FALSE(binary.overran());
  EXPECT_EQ(binary.read_uint16(), 0u);
  EXPECT_TRUE(binary.overran());
  binary.clear_read_limit();
}

// Bytes taken from those read ahead are exactly what a read would give, and
// only where a read would give them unchanged: within the limit, unswapped.
TEST(Binary_file_fstream, TakesBytesAheadOnlyWhereAPlainReadGivesThem) {
  Temp_file file("ahead");
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_write);
    binary.write_string("abcdefgh", 0, 0);
  }
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  EXPECT_EQ(binary.take_bytes_ahead(1), nullptr);  // nothing read ahead yet
  EXPECT_EQ(binary.read_uint8(), 'a');
  const char *taken = binary.take_bytes_ahead(3);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(std::string(taken, 3), "bcd");
  EXPECT_EQ(binary.tell(), 4u);
  EXPECT_EQ(binary.take_bytes_ahead(5), nullptr);  // past the file's end
  binary.set_read_limit(6);
  EXPECT_EQ(binary.take_bytes_ahead(3), nullptr);  // past the limit: unmoved, no overrun
  EXPECT_EQ(binary.tell(), 4u);
  EXPECT_FALSE(binary.overran());
  ASSERT_NE(binary.take_bytes_ahead(2), nullptr);
  EXPECT_EQ(binary.tell(), 6u);
  binary.clear_read_limit();
  EXPECT_EQ(binary.read_uint8(), 'g');
  // A file in the other byte order is always read field by field.
  Binary_file_fstream swapped(file.path.string(), true, ORVEX::binary_mode_read);
  EXPECT_EQ(swapped.read_uint8(), 'a');
  EXPECT_EQ(swapped.take_bytes_ahead(1), nullptr);
  EXPECT_EQ(swapped.read_uint16(), 'b' << 8 | 'c');
}

TEST(Binary_file_fstream, SeeksBeyondTwoGigabytes) {
  Temp_file file("large");
  { std::ofstream make(file.path, std::ios::binary); }
  std::filesystem::resize_file(file.path, 3000000010ull);  // sparse
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read_write);
  ASSERT_TRUE(binary.seek(3000000000u));
  EXPECT_EQ(binary.tell(), 3000000000u);
  binary.write_uint32(0xA1B2C3D4u);
  binary.seek(3000000000u);
  EXPECT_EQ(binary.read_uint32(), 0xA1B2C3D4u);
  EXPECT_EQ(binary.get_file_length(), 3000000010u);
}

// Scalars written back to back over bytes already read ahead read back as
// written, before and after the file is closed.
TEST(Binary_file_fstream, ScalarsWrittenOverBytesReadAheadReadBackAsWritten) {
  Temp_file file("over_read_ahead");
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read_write);
    for (std::uint32_t i = 0; i < 8; ++i) binary.write_uint32(i);
    binary.seek(0);
    EXPECT_EQ(binary.read_uint32(), 0u);  // reads the file ahead
    binary.seek(8);
    binary.write_uint32(0xA2A2A2A2u);
    binary.write_uint32(0xA3A3A3A3u);
    binary.write_uint16(0xA4A4);
    binary.write_uint16(0xB4B4);
    binary.write_float64(1.5);
    binary.seek(4);
    EXPECT_EQ(binary.read_uint32(), 1u);
    EXPECT_EQ(binary.read_uint32(), 0xA2A2A2A2u);
    EXPECT_EQ(binary.read_uint32(), 0xA3A3A3A3u);
    EXPECT_EQ(binary.read_uint16(), 0xA4A4u);
    EXPECT_EQ(binary.read_uint16(), 0xB4B4u);
    EXPECT_EQ(binary.read_float64(), 1.5);
    EXPECT_EQ(binary.get_file_length(), 32u);
  }
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  binary.seek(12);
  EXPECT_EQ(binary.read_uint32(), 0xA3A3A3A3u);
  EXPECT_EQ(binary.read_uint32(), 0xB4B4A4A4u);
  EXPECT_EQ(binary.read_float64(), 1.5);
}

// A transfer of size bytes, by a scalar call when the size has one and scalar holds.
void write_bytes(Binary_file_fstream &binary, const unsigned char *bytes, std::size_t size, bool scalar) {
  const auto as = [bytes](auto value) {
    std::memcpy(&value, bytes, sizeof(value));
    return value;
  };
  if (scalar && size == 1) return void(binary.write_uint8(as(std::uint8_t{})));
  if (scalar && size == 2) return void(binary.write_uint16(as(std::uint16_t{})));
  if (scalar && size == 4) return void(binary.write_uint32(as(std::uint32_t{})));
  if (scalar && size == 8) return void(binary.write_float64(as(double{})));
  binary.write(bytes, size);
}
void read_bytes(Binary_file_fstream &binary, unsigned char *bytes, std::size_t size, bool scalar) {
  const auto put = [bytes](auto value) { std::memcpy(bytes, &value, sizeof(value)); };
  if (scalar && size == 1) return put(binary.read_uint8());
  if (scalar && size == 2) return put(binary.read_uint16());
  if (scalar && size == 4) return put(binary.read_uint32());
  if (scalar && size == 8) return put(binary.read_float64());
  binary.read(bytes, size);
}

// Reads ahead and batched writes must never show stale bytes: random seeks,
// writes and reads of sizes around the read-ahead window, and of scalars,
// against a model; with room, writes also into room taken where the file
// gives it; with taken, reads also of bytes taken in memory (bytes_at) at
// random places; with whole, the file read ahead to its end.
void expect_coherent_with_the_file(bool room, bool taken = false, bool whole = false) {
  Temp_file file(room ? "coherent_room" : whole ? "coherent_whole" : taken ? "coherent_taken" : "coherent");
  int takings = 0;
  std::vector<unsigned char> model;
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  // The largest transfer spans more than one read ahead.
  constexpr std::size_t largest = Binary_file_fstream::read_ahead_bytes + 4464;
  const std::size_t sizes[] = {1, 2, 4, 6, 8, 100, 1460, largest};
  std::size_t last_write_end = 0;
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read_write);
    if (whole) binary.read_ahead_to_end();
    for (int step = 0; step < 6000; ++step) {
      if (taken && next(10) == 0 && !model.empty()) {
        // The bytes taken are the file's, the position standing after them.
        const std::size_t count = 1 + next(static_cast<std::uint32_t>(std::min<std::size_t>(model.size(), largest)));
        const std::size_t at = next(static_cast<std::uint32_t>(model.size() - count + 1));
        const char *bytes = binary.bytes_at(at, count);
        ASSERT_NE(bytes, nullptr) << "step " << step;
        ASSERT_EQ(std::memcmp(bytes, model.data() + at, count), 0) << "step " << step << " at " << at;
        ASSERT_EQ(binary.tell(), at + count);
        ++takings;
      }
      const std::size_t size = sizes[next(8)];
      const bool scalar = next(2);
      if (model.size() < size || next(3) == 0) {
        // Write at a random place, at the end, or right after the last write
        // (which may lie within the bytes read ahead).
        const std::uint32_t where = next(3);
        const std::size_t at = where == 0   ? model.size()
                               : where == 1 ? next(static_cast<std::uint32_t>(model.size() + 1))
                                            : last_write_end;
        std::vector<unsigned char> bytes(size);
        for (auto &byte : bytes) byte = static_cast<unsigned char>(next(256));
        ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(at)));
        char *into = room && next(2) ? binary.take_room_to_write(size) : nullptr;
        if (into)
          std::memcpy(into, bytes.data(), size);
        else
          write_bytes(binary, bytes.data(), size, scalar);
        if (model.size() < at + size) model.resize(at + size);
        std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
        ASSERT_EQ(binary.tell(), at + size);
        last_write_end = at + size;
      } else {
        const std::size_t at = next(static_cast<std::uint32_t>(model.size() - size + 1));
        std::vector<unsigned char> bytes(size);
        ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(at)));
        read_bytes(binary, bytes.data(), size, scalar);
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(at)))
            << "step " << step << " at " << at << " size " << size;
      }
      ASSERT_EQ(binary.get_file_length(), model.size());
    }
    // What was written is in the file once the stream is flushed.
    binary.provide_stream().flush();
    EXPECT_EQ(file.bytes(), model);
    // A read that passes the end is short, zero-filled and ends the file.
    ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(model.size() - 2)));
    unsigned char tail[4] = {9, 9, 9, 9};
    binary.read(tail, 4);
    EXPECT_EQ(tail[0], model[model.size() - 2]);
    EXPECT_EQ(tail[1], model.back());
    EXPECT_EQ(tail[2], 0);
    EXPECT_EQ(tail[3], 0);
    EXPECT_TRUE(binary.at_eof());
    ASSERT_TRUE(binary.seek(0));
    EXPECT_FALSE(binary.at_eof());
    EXPECT_EQ(binary.read_uint8(), model[0]);
    binary.goto_EOF();
    binary.write_uint8(0x5A);
    model.push_back(0x5A);
    // Reads past the end are no cut: the file holds every byte known.
    EXPECT_FALSE(binary.found_cut());
  }
  EXPECT_EQ(file.bytes(), model);
  if (taken) {
    EXPECT_GT(takings, 100);
  }
}

TEST(Binary_file_fstream, ReadsAndWritesStayCoherentWithTheFile) { expect_coherent_with_the_file(false); }

TEST(Binary_file_fstream, RoomTakenToWriteStaysCoherentWithTheFile) { expect_coherent_with_the_file(true); }

TEST(Binary_file_fstream, BytesTakenInMemoryStayCoherentWithWritesAndTheFile) {
  expect_coherent_with_the_file(false, true);
}

TEST(Binary_file_fstream, BytesTakenFromTheFileReadWholeStayCoherentWithWritesAndTheFile) {
  expect_coherent_with_the_file(false, true, true);
}

using test_support::bytes_read_so_far;

// A reader of the whole file, headers first and then bodies: the bytes its
// walk takes and every read after them are served from one reading of the
// file (a file changed meanwhile changes nothing), and the file is read once.
TEST(Binary_file_fstream, APassOverAFileReadWholeReadsItOnce) {
  Temp_file file("whole");
  std::vector<std::uint32_t> counts(40000);
  for (std::uint32_t i = 0; i < counts.size(); ++i) counts[i] = i;
  {
    std::ofstream out(file.path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(counts.data()), std::streamsize(counts.size() * 4));
  }
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  binary.read_ahead_to_end();
  const std::uint64_t before = bytes_read_so_far();
  for (const std::uint32_t at : {0u, 20000u, 39999u}) {
    const char *bytes = binary.bytes_at(4 * at, 4);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, &counts[at], 4), 0);
  }
  // Overwritten in place by another writer: what was read stays what is served.
  {
    std::fstream other(file.path, std::ios::binary | std::ios::in | std::ios::out);
    const std::uint32_t changed = 7;
    other.seekp(4 * 39999);
    other.write(reinterpret_cast<const char *>(&changed), 4);
  }
  for (const std::uint32_t at : {39999u, 0u, 123u}) {
    binary.seek(4 * at);
    EXPECT_EQ(binary.read_uint32(), at);
  }
  // Beside the file, only the reads of the counter itself (a few hundred bytes).
  const std::uint64_t read = bytes_read_so_far() - before;
  EXPECT_GE(read, counts.size() * 4);
  EXPECT_LT(read, counts.size() * 4 + 4096);
}

// A file of the counts from first (40,000 of them by default), each a 32-bit integer.
void write_counts(const std::filesystem::path &path, std::uint32_t first = 0, std::uint32_t counts = 40000) {
  std::ofstream out(path, std::ios::binary);
  for (std::uint32_t i = 0; i < counts; ++i) {
    const std::uint32_t value = first + i;
    out.write(reinterpret_cast<const char *>(&value), sizeof value);
  }
}

// Takes bytes of a file of counts from 0 in memory, then reads through the stream.
void expect_counts_taken_then_read(Binary_file_fstream &binary) {
  const char *bytes = binary.bytes_at(4 * 39999, 4);
  ASSERT_NE(bytes, nullptr);
  std::uint32_t last = 0;
  std::memcpy(&last, bytes, 4);
  EXPECT_EQ(last, 39999u);
  binary.seek(4 * 123);
  EXPECT_EQ(binary.read_uint32(), 123u);
}

// A file only read is open once, read through that one descriptor (and
// mapped, when larger than one read ahead), and answers as a file read
// through a file stream: its length, the position, seeks, scalars, runs of
// bytes and bytes taken ahead, a read past its end that comes short and
// ends the file until a seek, a seek before its start, the stream a read
// answers and the one handed out.
TEST(Binary_file_fstream, AFileOnlyReadIsOpenOnceAndAnswersAsThroughAFileStream) {
  constexpr std::uint32_t within_one_read_ahead = Binary_file_fstream::read_ahead_bytes / 4 - 100;
  for (const std::uint32_t counts : {within_one_read_ahead, 40000u}) {
    SCOPED_TRACE(counts);
    Temp_file file("read_only");
    write_counts(file.path, 0, counts);
    const std::uint64_t size = std::uint64_t{counts} * 4;
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
    EXPECT_EQ(binary.tell(), 0xFFFFFFFFu) << "opened on first use";
    EXPECT_EQ(binary.get_file_length_64(), size);
    EXPECT_EQ(binary.get_file_length(), size);
    EXPECT_TRUE(binary.good());
    EXPECT_EQ(binary.tell(), 0u);
    EXPECT_FALSE(binary.at_eof());
    EXPECT_EQ(binary.read_uint32(), 0u);
    ASSERT_TRUE(binary.seek(4 * 1234));
    EXPECT_EQ(binary.read_uint32(), 1234u);
    EXPECT_EQ(binary.tell(), 4u * 1235);
    const char *ahead = binary.take_bytes_ahead(8);
    ASSERT_NE(ahead, nullptr);
    std::uint32_t two[2] = {};
    std::memcpy(two, ahead, 8);
    EXPECT_EQ(two[0], 1235u);
    EXPECT_EQ(two[1], 1236u);
    ASSERT_TRUE(binary.seek(4, 1));
    EXPECT_EQ(binary.read_uint32(), 1238u);
    const char *last_bytes = binary.bytes_at(size - 4, 4);
    ASSERT_NE(last_bytes, nullptr);
    std::uint32_t last = 0;
    std::memcpy(&last, last_bytes, 4);
    EXPECT_EQ(last, counts - 1);
    std::vector<std::uint32_t> run(100);
    ASSERT_TRUE(binary.seek(4 * (counts - 100)));
    binary.read(run.data(), run.size() * 4);
    EXPECT_EQ(run.front(), counts - 100);
    EXPECT_EQ(run.back(), counts - 1);
    ASSERT_TRUE(binary.goto_EOF());
    EXPECT_EQ(binary.tell(), size);
    ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(-8), 2));
    EXPECT_EQ(binary.read_uint32(), counts - 2);
    ASSERT_TRUE(binary.goto_BOF());
    EXPECT_EQ(binary.read_uint16(), 0u);
    EXPECT_TRUE(binary.good());
    EXPECT_EQ(test_support::descriptors_open_on(file.path), 1u);
    // A read past the end comes short, zero-filled, and ends the file until a seek.
    ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(size - 4)));
    unsigned char tail[6] = {9, 9, 9, 9, 9, 9};
    binary.read(tail, 6);
    std::memcpy(&last, tail, 4);
    EXPECT_EQ(last, counts - 1);
    EXPECT_EQ(tail[4], 0);
    EXPECT_EQ(tail[5], 0);
    EXPECT_TRUE(binary.at_eof());
    EXPECT_FALSE(binary.good());
    ASSERT_TRUE(binary.seek(4 * 7));
    EXPECT_FALSE(binary.at_eof());
    EXPECT_EQ(binary.read_uint32(), 7u);
    // Before the start: refused, the file failed until the next seek.
    ASSERT_TRUE(binary.goto_BOF());
    EXPECT_FALSE(binary.seek(static_cast<std::uint32_t>(-4), 1));
    EXPECT_FALSE(binary.good());
    ASSERT_TRUE(binary.seek(4 * 9));
    EXPECT_EQ(binary.read_uint32(), 9u);
    // The stream a read answers tells its outcome.
    EXPECT_TRUE(binary.read_raw(two, 8).good());
    EXPECT_EQ(two[1], 11u);
    ASSERT_TRUE(binary.seek(static_cast<std::uint32_t>(size - 4)));
    EXPECT_FALSE(binary.read_raw(two, 8).good());
    ASSERT_TRUE(binary.seek(0));
    // A stream handed out reads the file, and so do the reads after it; nothing is written through it.
    std::iostream &stream = binary.provide_stream();
    stream.seekg(4 * 11);
    std::uint32_t eleventh = 0;
    stream.read(reinterpret_cast<char *>(&eleventh), 4);
    EXPECT_EQ(eleventh, 11u);
    ASSERT_TRUE(binary.seek(4 * 12));
    EXPECT_EQ(binary.read_uint32(), 12u);
    binary.write_uint32(5);
    EXPECT_FALSE(binary.close()) << "a write to a file only read fails";
    EXPECT_EQ(test_support::descriptors_open_on(file.path), 0u);
    EXPECT_FALSE(binary.seek(0)) << "closed";
  }
}

// A file only read may be handed open before its first use (a reader that
// locked it): the file read is that one, whatever is at the name, through a
// duplicate of the descriptor, which stays the caller's. Once the file is in
// use, for a file opened for writing, or for a descriptor of no regular file,
// the hand is refused, the file then opened by its name.
TEST(Binary_file_fstream, AFileOnlyReadHandedOpenIsTheOneRead) {
  Temp_file locked("locked");
  Temp_file named("named");
  write_counts(locked.path);
  write_counts(named.path, 1000000);
  const int descriptor = ::open(locked.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  Binary_file_fstream binary(named.path.string(), false, ORVEX::binary_mode_read);
  ASSERT_TRUE(binary.read_file_open_at(descriptor));
  EXPECT_FALSE(binary.read_file_open_at(descriptor)) << "handed once";
  ASSERT_EQ(::close(descriptor), 0);
  ASSERT_EQ(binary.get_file_length(), 160000u);
  expect_counts_taken_then_read(binary);
  EXPECT_EQ(test_support::descriptors_open_on(locked.path), 1u);
  EXPECT_EQ(test_support::descriptors_open_on(named.path), 0u);

  const int again = ::open(locked.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_FALSE(binary.read_file_open_at(again)) << "in use";
  Binary_file_fstream writing(named.path.string(), false, ORVEX::binary_mode_read_write);
  EXPECT_FALSE(writing.read_file_open_at(again));
  ASSERT_EQ(::close(again), 0);
  Binary_file_fstream refused(named.path.string(), false, ORVEX::binary_mode_read);
  EXPECT_FALSE(refused.read_file_open_at(-1));
  ASSERT_EQ(refused.get_file_length(), 160000u);
  EXPECT_EQ(refused.read_uint32(), 1000000u) << "the file at the name";
}

// A record looked up far into a file is read with about a record's bytes
// around it, not a whole read ahead; a walk on from there reads ahead whole
// read aheads again.
TEST(Binary_file_fstream, AReadAwayFromTheBytesReadAheadReadsAboutARecord) {
  Temp_file file("looked_up");
  write_counts(file.path);
  for (const std::int32_t mode : {ORVEX::binary_mode_read, ORVEX::binary_mode_read_write}) {
    SCOPED_TRACE(mode);
    Binary_file_fstream binary(file.path.string(), false, mode);
    ASSERT_EQ(binary.get_file_length(), 160000u);
    const std::uint64_t before = bytes_read_so_far();
    ASSERT_TRUE(binary.seek(4 * 10000));
    EXPECT_EQ(binary.read_uint32(), 10000u);
    // Beside the file, the reads of the counter itself (a few hundred bytes)
    // and, for a file also written, its stream's own buffer.
    EXPECT_LT(bytes_read_so_far() - before, 16u * 1024);
    std::vector<std::uint32_t> run(5000);
    binary.read(run.data(), run.size() * 4);
    EXPECT_EQ(run.back(), 15000u);
    const std::uint64_t walked = bytes_read_so_far() - before;
    EXPECT_GE(walked, std::uint64_t{Binary_file_fstream::read_ahead_bytes} / 2) << "read ahead on";
  }
}

// Bytes are taken in memory as far as the file holds them: past its end
// they are not, nor is that a cut; a file cut short by another program after
// this object learnt its length is found cut by the read that comes short.
TEST(Binary_file_fstream, TakesBytesInMemoryAndFindsAFileCutUnderIt) {
  Temp_file file("taken");
  write_counts(file.path);
  // The counts' file lies past one read ahead; it is cut below past the first.
  constexpr std::uint64_t past_first_read_ahead = Binary_file_fstream::read_ahead_bytes + 4000;
  static_assert(past_first_read_ahead + 4 <= 160000);
  for (const std::uintmax_t size :
       {std::uintmax_t{160000}, std::uintmax_t{Binary_file_fstream::read_ahead_bytes}, std::uintmax_t{8}}) {
    SCOPED_TRACE(size);
    std::filesystem::resize_file(file.path, size);
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
    const char *first = binary.bytes_at(0, 8);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::memcmp(first, "\0\0\0\0\1\0\0\0", 8), 0);
    EXPECT_EQ(binary.bytes_at(size - 4, 5), nullptr) << "past the end";
    EXPECT_NE(binary.bytes_at(size - 4, 4), nullptr);
    EXPECT_FALSE(binary.found_cut());
  }
  write_counts(file.path);
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  ASSERT_EQ(binary.get_file_length(), 160000u);
  ASSERT_NE(binary.bytes_at(0, 4), nullptr);
  EXPECT_FALSE(binary.found_cut());
  std::filesystem::resize_file(file.path, 100000);
  EXPECT_EQ(binary.bytes_at(past_first_read_ahead, 4), nullptr);
  EXPECT_TRUE(binary.found_cut());
  binary.seek(4 * 30000);
  EXPECT_EQ(binary.read_uint32(), 0u) << "past the end now";
}

// A file larger than one read ahead is walked in its mapping; another
// program that cuts it in place while it is walked (here, in the middle of
// the walk) does not end the walker: the walk ends, found cut, as a walk that
// read the file ends. Walked whole, the bodies are those of the file.
TEST(Binary_file_fstream, AWalkOverAFileCutUnderItsMappingFindsItCut) {
  Temp_file file("walked");
  constexpr std::uint32_t records = 60, body_size = 4000, record_size = 6 + body_size;
  {
    std::ofstream out(file.path, std::ios::binary);
    for (std::uint32_t i = 0; i < records; ++i) {
      const std::uint16_t code = 0x20;
      out.write(reinterpret_cast<const char *>(&code), sizeof code);
      out.write(reinterpret_cast<const char *>(&body_size), sizeof body_size);
      out << std::string(body_size, static_cast<char>('A' + i % 50));
    }
  }
  const std::uint64_t length = std::uint64_t{records} * record_size;
  static_assert(std::uint64_t{records} * record_size > Binary_file_fstream::read_ahead_bytes);
  for (const std::uint32_t cut_at : {0u, 2u}) {
    SCOPED_TRACE(cut_at);
    if (cut_at) std::filesystem::resize_file(file.path, length);
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
    ASSERT_EQ(binary.get_file_length_64(), length);
    std::uint32_t visited = 0, right_bodies = 0;
    const std::optional<ORVEX::Record_frame_damage> damage =
        ORVEX::walk_record_frames_of(binary, length, true, [&](const ORVEX::Record_frame &frame, const char *body) {
          ++visited;
          if (body && body[0] == static_cast<char>('A' + (frame.number - 1) % 50) && body[body_size - 1] == body[0])
            ++right_bodies;
          if (frame.number == cut_at) std::filesystem::resize_file(file.path, 3 * record_size + 100);
          return true;
        });
    if (!cut_at) {
      EXPECT_FALSE(damage) << damage->text;
      EXPECT_FALSE(binary.found_cut());
      EXPECT_EQ(visited, records);
      EXPECT_EQ(right_bodies, records);
      continue;
    }
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->text, "it changed while it was read");
    EXPECT_TRUE(damage->changed);
    EXPECT_TRUE(binary.found_cut());
    EXPECT_LT(visited, 6u) << "the walk ends at the cut";
    binary.seek(4 * record_size);
    EXPECT_EQ(binary.read_uint16(), 0u) << "past the end now";
  }
}

// A cut within the mapping's last page takes bytes that read as zeros
// without any fault: the walk still finds the file cut, and so does a caller
// of bytes_at past the file's new end.
TEST(Binary_file_fstream, ACutWithinTheLastMappedPageIsFoundToo) {
  Temp_file file("cut_in_last_page");
  constexpr std::uint32_t records = 60, body_size = 4000, record_size = 6 + body_size;
  const std::uint64_t length = std::uint64_t{records} * record_size;
  static_assert(std::uint64_t{records} * record_size > Binary_file_fstream::read_ahead_bytes);
  for (const std::uint64_t cut_by : {1u, 100u}) {
    SCOPED_TRACE(cut_by);
    {
      std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
      for (std::uint32_t i = 0; i < records; ++i) {
        const std::uint16_t code = 0x20;
        out.write(reinterpret_cast<const char *>(&code), sizeof code);
        out.write(reinterpret_cast<const char *>(&body_size), sizeof body_size);
        out << std::string(body_size, 'A');
      }
    }
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
    ASSERT_EQ(binary.get_file_length_64(), length);
    ASSERT_NE(binary.bytes_at(0, 16), nullptr);  // mapped from here on
    std::filesystem::resize_file(file.path, length - cut_by);
    const std::optional<ORVEX::Record_frame_damage> damage = ORVEX::walk_record_frames_of(
        binary, length, true, [](const ORVEX::Record_frame &, const char *) { return true; });
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->text, "it changed while it was read");
    EXPECT_TRUE(binary.found_cut());
  }
  // bytes_at past the new end, within the same page.
  std::filesystem::resize_file(file.path, 0);
  std::filesystem::resize_file(file.path, 300000);
  Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read);
  ASSERT_NE(binary.bytes_at(0, 16), nullptr);
  std::filesystem::resize_file(file.path, 200100);
  static_cast<void>(binary.bytes_at(200200, 8));
  EXPECT_TRUE(binary.found_cut());
}

// A file put in the place of the one opened (a writer renaming its new
// version into place) is not what is read: the bytes taken and read are
// those of the file the stream opened, whatever its name leads to now.
TEST(Binary_file_fstream, ReadsTheFileItOpenedNotOneRenamedIntoItsPlace) {
  for (const std::int32_t mode : {ORVEX::binary_mode_read, ORVEX::binary_mode_read_write}) {
    SCOPED_TRACE(mode);
    Temp_file file("opened");
    Temp_file newer("newer");
    write_counts(file.path);
    write_counts(newer.path, 1000000);
    Binary_file_fstream binary(file.path.string(), false, mode);
    ASSERT_EQ(binary.get_file_length(), 160000u);
    std::filesystem::rename(newer.path, file.path);
    expect_counts_taken_then_read(binary);
  }
}

TEST(Binary_file_fstream, GivesRoomToWriteOnlyWhereAPlainWriteWouldGoAmongTheBytesWaiting) {
  Temp_file file("room");
  {
    Binary_file_fstream binary(file.path.string(), false, ORVEX::binary_mode_read_write);
    char *room = binary.take_room_to_write(4);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "abcd", 4);
    EXPECT_EQ(binary.tell(), 4u);
    EXPECT_EQ(binary.get_file_length(), 4u);
    EXPECT_EQ(binary.take_room_to_write(0), nullptr);
    binary.write_uint8('e');
    binary.seek(1);
    EXPECT_EQ(binary.read_uint8(), 'b');  // reads the file ahead
    binary.seek(2);
    EXPECT_EQ(binary.take_room_to_write(2), nullptr);  // over bytes read ahead
    binary.goto_EOF();
    room = binary.take_room_to_write(2);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "fg", 2);
  }
  EXPECT_EQ(file.bytes(), (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
  Temp_file swapped_file("room_swapped");
  Binary_file_fstream swapped(swapped_file.path.string(), true, ORVEX::binary_mode_write);
  EXPECT_EQ(swapped.take_room_to_write(4), nullptr);  // the fields must be swapped one by one
  Binary_file_fstream reading(file.path.string(), false, ORVEX::binary_mode_read);
  EXPECT_EQ(reading.take_room_to_write(1), nullptr);
}

}  // namespace
