/*
 * Checks the older stream and record files by the exact bytes they leave on disk, then by reading
 * those bytes back. The stream tests write through a fresh file and compare counts, padding and
 * terminators. The record tests mostly start from the same two records, change or read them
 * through one of the two replace rules, and close the file before looking at its bytes, since
 * pending changes are written only then.
 */
#include "orvex/format/legacy_binary_record_file.h"
#include "orvex/format/legacy_binary_fstream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/format/testdata/blob_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using legacy::ORVEX::Binary_fstream;
using legacy::ORVEX::Binary_record_file_dynamic_indexed;
using legacy::ORVEX::Binary_record_file_indexed;
using legacy::ORVEX::Replace_rule;
namespace fs = std::filesystem;

// The file's raw bytes, read without the streams under test; a file that cannot be opened gives an
// empty vector.
std::vector<unsigned char> bytes_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives the bytes that one run of write leaves in a new file. As write is a plain function
// pointer, only lambdas without captures fit.
std::vector<unsigned char> written(const fs::path &path, void (*write)(Binary_fstream &)) {
  // The stream opens an existing file for reading and writing, so without the removal a shorter
  // result would keep the tail of a longer one before it, as with 20 bytes after 256.
  fs::remove(path);
  {
    Binary_fstream file(path.string(), false);
    write(file);
    file.close();
  }
  return bytes_of(path);
}

TEST(Binary_fstream, ByteOrderFollowsTheFlag) {
  test_support::Temporary_file path("order.bin");
  // The second round writes over the first one's file; both write six bytes, so nothing of the
  // first remains.
  for (const bool big : {true, false}) {
    {
      Binary_fstream file(path.str(), big);
      file.write_uint32(1);
      file.write_sint16(-2);
      file.close();
    }
    const std::vector<unsigned char> bytes = bytes_of(path.path);
    const std::vector<unsigned char> expected =
        big ? std::vector<unsigned char>{0, 0, 0, 1, 0xFF, 0xFE} : std::vector<unsigned char>{1, 0, 0, 0, 0xFE, 0xFF};
    EXPECT_EQ(bytes, expected) << (big ? "big" : "little");
    Binary_fstream file(path.str(), big);
    EXPECT_EQ(file.read_uint32(), 1u);
    EXPECT_EQ(file.read_sint16(), -2);
    // Swapping equals the big-endian flag because the machine is taken to be little-endian, as
    // CPU_is_big_endian also says.
    EXPECT_EQ(file.is_endian_swapping(), big);
  }
  EXPECT_FALSE(legacy::ORVEX::CPU_is_big_endian());
}

TEST(Binary_fstream, StringFormatsWriteTheirCountsFieldsAndTerminators) {
  test_support::Temporary_file path("strings.bin");
  using B = std::vector<unsigned char>;
  // A counted 8-bit string of 300 characters: count 255 and 255 characters.
  B bytes = written(path.path,
                    [](Binary_fstream &f) { f.write_ASCIx(std::string(300, 'x'), legacy::ORVEX::ASCIC8_string, 0); });
  // One count byte and 255 characters; the other 45 are dropped, as a uint8 count cannot cover
  // them.
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[255], 'x');
  // 16-bit count in a field of 10: 2 count bytes, 8 characters at most.
  bytes = written(path.path, [](Binary_fstream &f) {
    f.write_ASCIx("abcdefghijkl", legacy::ORVEX::ASCIC16_string, 10);
    f.write_ASCIx("ab", legacy::ORVEX::ASCIC16_string, 10);
  });
  // The first count stays 12 although only 8 characters fit the field. The second field holds 2
  // count bytes, 2 characters and 6 zero bytes, so both take exactly 10.
  EXPECT_EQ(bytes, (B{12, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 2, 0, 'a', 'b', 0, 0, 0, 0, 0, 0}));
  bytes = written(path.path, [](Binary_fstream &f) {
    f.write_ASCIx("ab", legacy::ORVEX::ASCIZ_string, 0);
    f.write_ASCIx("cd", legacy::ORVEX::ASCII_string, 0);
    f.write_ASCIx("ef", legacy::ORVEX::ASCIC32_string, 0);
    f.write_string("gh", true);
    f.write_string("ij", false);
  });
  EXPECT_EQ(bytes, (B{'a', 'b', 0, 'c', 'd', 2, 0, 0, 0, 'e', 'f', 'g', 'h', 0, 'i', 'j'}));

  Binary_fstream file(path.str(), false);
  std::string text;
  EXPECT_EQ(file.read_ASCIx(text, legacy::ORVEX::ASCIZ_string, 0), "ab");
  // "cd" was written with neither count nor terminator, so only the limit of 2 keeps the read out
  // of the count that follows.
  EXPECT_EQ(file.read_string(text, 2, false), "cd");
  EXPECT_EQ(file.read_ASCIx(text, legacy::ORVEX::ASCIC32_string, 0), "ef");
  EXPECT_EQ(file.read_string(text, 0, true), "gh");
  EXPECT_EQ(file.read_string(text, 5, false), "ij");  // the file ends first
}

TEST(Binary_fstream, CountedStringsReadBackWithinTheirField) {
  test_support::Temporary_file path("field.bin");
  written(path.path, [](Binary_fstream &f) {
    f.write_ASCIx("abcdefghijkl", legacy::ORVEX::ASCIC16_string, 10);
    f.write_ASCIx("xy", legacy::ORVEX::ASCIC8_string, 0);
  });
  Binary_fstream file(path.str(), false);
  std::string text;
  EXPECT_EQ(file.read_ASCIx(text, legacy::ORVEX::ASCIC16_string, 10), "abcdefgh");  // count 12, field of 10
  // This succeeds only if the read before it used up exactly its 10-byte field: going by the
  // stored count of 12 would have run into this string.
  EXPECT_EQ(file.read_ASCIx(text, legacy::ORVEX::ASCIC8_string, 0), "xy");
}

using test_support::Blob_record;

template <typename Base>
class Blob_file : public Base {
public:
  // Body lengths take 2 bytes here (the false argument), so each header is 4 bytes: code, then
  // length.
  Blob_file(const std::string &name, bool read_only, bool big = false) : Base(name.c_str(), false, read_only, big) {}
  std::unique_ptr<ORVEX::Binary_record> instanciate_record(std::uint16_t code) override {
    // Other codes, the free code 0x5F among them, give no record object.
    if (code == 1 || code == 2) return std::make_unique<Blob_record>(code);
    return nullptr;
  }
  // The same free code whatever the old record's code was, so freed places are easy to spot in the
  // expected bytes.
  std::uint16_t get_free_code(std::uint16_t) const override { return 0x5F; }
};

class Later_file : public Blob_file<Binary_record_file_dynamic_indexed> {
public:
  // Passes no rule, so the base's default, the later one, applies.
  Later_file(const std::string &name, bool read_only, bool big = false) : Blob_file(name, read_only, big) {}
};
using Earlier_file = Blob_file<Binary_record_file_indexed>;

// Leaves 13 bytes: code 1 with "abc" at byte 0 (4 + 3), then code 2 with "de" at byte 7 (4 + 2).
template <typename File>
void write_two(const fs::path &path) {
  File file(path.string(), false);
  file.initialize();
  file.append_record(std::make_unique<Blob_record>(1, "abc"), true);
  file.append_record(std::make_unique<Blob_record>(2, "de"), true);
  file.close();
}

using B = std::vector<unsigned char>;

TEST(Binary_record_file_dynamic_indexed, AGrownRecordMovesToTheEndAndLeavesFreeSpaceOfItsOldLength) {
  test_support::Temporary_file path("grown.dat");
  write_two<Later_file>(path.path);
  {
    Later_file file(path.str(), false);
    auto *first = dynamic_cast<Blob_record *>(file.read_record(0));
    ASSERT_NE(first, nullptr);
    first->body = "abcdef";
    // The body is a plain field, so assigning it tells the file nothing; the flag marks the record
    // for writing at close.
    first->set_modified(true);
    file.close();
  }
  // The grown body (6 against 3) no longer fits its place. The old header becomes free code 0x5F
  // with length 3, its "abc" left behind, and the record now starts at byte 13.
  EXPECT_EQ(bytes_of(path.path), (B{0x5F, 0, 3, 0, 'a', 'b', 'c', 2,   0,   2,  0, 'd', 'e',  //
                                    1,    0, 6, 0, 'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(Binary_record_file_dynamic_indexed, EmptyFileHasNoRecordsAndReadingRestartsAfterTheEnd) {
  test_support::Temporary_file path("empty.dat");
  // Opening and closing at once leaves a file of zero bytes.
  std::ofstream(path.path, std::ios::binary).close();
  {
    Later_file file(path.str(), true);
    EXPECT_EQ(file.read_record(0), nullptr);
    EXPECT_EQ(file.read_record(1), nullptr);
  }
  write_two<Later_file>(path.path);
  Later_file file(path.str(), true);
  ASSERT_NE(file.read_record(0), nullptr);
  ASSERT_NE(file.read_record(1), nullptr);
  EXPECT_EQ(file.read_record(1), nullptr);
  EXPECT_TRUE(file.is_at_eof());
  // Asking for the next record past the end stays null and does not wrap round; only
  // read_record(0) starts again.
  EXPECT_EQ(file.read_record(1), nullptr);
  auto *again = dynamic_cast<Blob_record *>(file.read_record(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->body, "abc");
}

TEST(Binary_record_file_dynamic_indexed, ReplaceByEachBuildsRule) {
  struct Case {
    const char *name;
    bool earlier;
    const char *new_body;
    B expected;
  };
  const Case cases[] = {
      // Same length: both builds write the new record in the old place.
      {"later, same length", false, "xyz", B{1, 0, 3, 0, 'x', 'y', 'z', 2, 0, 2, 0, 'd', 'e'}},
      {"earlier, same length", true, "xyz", B{1, 0, 3, 0, 'x', 'y', 'z', 2, 0, 2, 0, 'd', 'e'}},
      // Another length: the old place is freed, the new record at the end.
      {"later, longer", false, "wxyz",
       B{0x5F, 0, 3, 0, 'a', 'b', 'c', 2, 0, 2, 0, 'd', 'e', 1, 0, 4, 0, 'w', 'x', 'y', 'z'}},
      {"earlier, longer", true, "wxyz",
       B{0x5F, 0, 3, 0, 'a', 'b', 'c', 2, 0, 2, 0, 'd', 'e', 1, 0, 4, 0, 'w', 'x', 'y', 'z'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Temporary_file path("replace.dat");
    write_two<Later_file>(path.path);
    // Declared outside the file's scope, since replace hands the old record to the caller, who may
    // keep it longer than the file.
    std::unique_ptr<ORVEX::Binary_record> kept;
    {
      // One pointer type serves both builds, as replace picks its way by the stored rule.
      std::unique_ptr<Binary_record_file_dynamic_indexed> file;
      if (c.earlier)
        file = std::make_unique<Earlier_file>(path.str(), false);
      else
        file = std::make_unique<Later_file>(path.str(), false);
      EXPECT_EQ(file->get_replace_rule(), c.earlier ? Replace_rule::earlier : Replace_rule::later);
      ORVEX::Binary_record *first = file->read_record(0);
      ASSERT_NE(first, nullptr);
      kept = file->replace(first, std::make_unique<Blob_record>(1, c.new_body), false);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(dynamic_cast<Blob_record &>(*kept).body, "abc");
      // A record not of the file is refused: the new record comes back.
      Blob_record stranger(1, "zz");
      // With free_existing true a replacement that went through returns null, so a record coming
      // back can only mean refusal.
      EXPECT_NE(file->replace(&stranger, std::make_unique<Blob_record>(1, "q"), true), nullptr);
      file->close();
    }
    // Both rules end in the same bytes by different ways: the later one frees the old place within
    // replace, the earlier one leaves the move to finishing.
    EXPECT_EQ(bytes_of(path.path), c.expected);
  }
}

TEST(Binary_record_file_dynamic_indexed, ClosingKeepsAReadOnlyFileReadOnly) {
  test_support::Temporary_file path("read_only.dat");
  write_two<Earlier_file>(path.path);
  // Takes away the write permission, so the file can be opened for reading only.
  fs::permissions(path.path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
  const fs::perms before = fs::status(path.path).permissions();
  {
    Earlier_file file(path.str(), true);
    ASSERT_NE(file.read_record(0), nullptr);
    // A read-only file has nothing to finish, so the result is that of closing the stream alone.
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(fs::status(path.path).permissions(), before);
  // Write permission comes back only after the comparison, which it would upset.
  fs::permissions(path.path, fs::perms::owner_write, fs::perm_options::add);
}

TEST(Binary_record_file_dynamic_indexed, DumpListsPositionsThenRecords) {
  test_support::Temporary_file path("dump.dat");
  write_two<Later_file>(path.path);
  Later_file file(path.str(), true);
  // Builds the index without reading a record first; the dump lists its positions.
  ASSERT_TRUE(file.initialize());
  std::ostringstream out;
  file.dump(out, true);
  EXPECT_NE(out.str().find("0 | position\n"), std::string::npos);
  // The second header follows the first record's 4 header bytes and 3 body bytes.
  EXPECT_NE(out.str().find("7 | position\n"), std::string::npos);
  // The caller owns the record from here on, and its body is intact although the node has let it
  // go.
  std::unique_ptr<ORVEX::Binary_record> taken = file.relinquish(file.read_record(0));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(dynamic_cast<Blob_record &>(*taken).body, "abc");
}

}  // namespace
