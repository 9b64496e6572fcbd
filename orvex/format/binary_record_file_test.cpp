#include "orvex/format/binary_record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvex/format/testdata/blob_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace ORVEX;

using test_support::Blob_record;

// Knows codes 1 and 2.
class Blob_file : public Binary_record_file_dynamic_indexed {
public:
  Blob_file(const std::string &name, std::int32_t mode)
      : Binary_record_file_dynamic_indexed(name.c_str(), true, mode, false) {
    free_code = 0x5F;
  }
  std::unique_ptr<Binary_record> instanciate_record(std::uint16_t code) override {
    if (code == 1 || code == 2) return std::make_unique<Blob_record>(code);
    return nullptr;
  }
  using Binary_record_file_dynamic_indexed::remove_node;
};

// A Blob_file read only, that cuts its own file in place to cut_to bytes as
// its pass meets record cut_at (from 1): another program cutting the file
// while it is opened (`cp` over it), at a known point of the pass.
class Cutting_blob_file : public Blob_file {
public:
  Cutting_blob_file(const std::filesystem::path &path_, std::size_t cut_at_, std::uintmax_t cut_to_)
      : Blob_file(path_.string(), binary_mode_read), path(path_), cut_at(cut_at_), cut_to(cut_to_) {}

protected:
  void node_indexed(Node &, const char *) override {
    if (++met == cut_at) std::filesystem::resize_file(path, cut_to);
  }

private:
  const std::filesystem::path path;
  const std::size_t cut_at;
  const std::uintmax_t cut_to;
  std::size_t met = 0;
};

class Binary_record_file : public ::testing::Test {
protected:
  const test_support::Temporary_file temporary{"records.bin"};
  const std::filesystem::path path = temporary.path;
  void put(const std::vector<unsigned char> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<unsigned char> bytes() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<unsigned char> record(std::uint16_t code, const std::string &body) {
    std::vector<unsigned char> out = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8)};
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  static std::vector<unsigned char> join(std::vector<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> out;
    for (auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

TEST_F(Binary_record_file, IndexesRecordsAndTraversesByDirectionAndCode) {
  put(join({record(1, "abcd"), record(2, "xy"), record(1, "")}));
  Blob_file file(path.string(), binary_mode_read);
  ASSERT_TRUE(file.initialize());
  ASSERT_EQ(file.record_count(), 3u);
  EXPECT_EQ(file.get_index().front()->position, 0u);
  EXPECT_EQ(file.get_index().front()->size_on_file(true), 10u);

  auto *first = dynamic_cast<Blob_record *>(file.read_record(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->body, "abcd");
  EXPECT_NE(file.read_record(1), nullptr);
  EXPECT_NE(file.read_record(1), nullptr);
  EXPECT_EQ(file.read_record(1), nullptr);
  EXPECT_TRUE(file.is_at_eof());
  EXPECT_EQ(file.read_record(1), nullptr);
  EXPECT_EQ(file.read_record(0), first);

  EXPECT_EQ(dynamic_cast<Blob_record *>(file.read_record(std::uint16_t(2), 0))->body, "xy");
  EXPECT_EQ(file.read_record(std::uint16_t(7), 0), nullptr);
  EXPECT_TRUE(file.is_at_eof());
}

TEST_F(Binary_record_file, TraversalKeepsItsRecordWhileTheIndexChanges) {
  put(join({record(1, "a"), record(1, "b"), record(1, "c"), record(1, "d")}));
  Blob_file file(path.string(), binary_mode_read);
  ASSERT_TRUE(file.initialize());
  const auto body = [](Binary_record *record) {
    auto *blob = dynamic_cast<Blob_record *>(record);
    return blob ? blob->body : std::string("(none)");
  };
  ASSERT_EQ(body(file.read_record(0)), "a");
  ASSERT_EQ(body(file.read_record(1)), "b");
  ASSERT_EQ(body(file.read_record(1)), "c");
  // A record before the current one leaves: the next is still the one after "c".
  file.remove_node(file.get_index().front());
  EXPECT_EQ(body(file.read_record(1)), "d");
  // A record appended once the traversal has ended is met when it starts again.
  EXPECT_EQ(file.read_record(1), nullptr);
  file.append_record(std::make_unique<Blob_record>(2, "e"), false);
  EXPECT_EQ(file.read_record(1), nullptr);
  std::vector<std::string> all;
  for (Binary_record *record = file.read_record(0); record; record = file.read_record(1)) all.push_back(body(record));
  EXPECT_EQ(all, (std::vector<std::string>{"b", "c", "d", "e"}));
  // By code, past a removal of a record before the current one.
  ASSERT_EQ(body(file.read_record(std::uint16_t(1), 0)), "b");
  ASSERT_EQ(body(file.read_record(std::uint16_t(1), 1)), "c");
  file.remove_node(file.get_index().front());
  EXPECT_EQ(body(file.read_record(std::uint16_t(1), 1)), "d");
  EXPECT_EQ(file.read_record(std::uint16_t(1), 1), nullptr);
}

TEST_F(Binary_record_file, RewritesSameSizeInPlaceAndRelocatesGrownRecord) {
  put(join({record(1, "abcd"), record(2, "xy")}));
  {
    Blob_file file(path.string(), binary_mode_read_write);
    auto *first = dynamic_cast<Blob_record *>(file.read_record(0));
    first->body = "ABCD";
    first->set_modified();
    file.finish();
    EXPECT_EQ(bytes(), join({record(1, "ABCD"), record(2, "xy")}));

    auto *again = dynamic_cast<Blob_record *>(file.read_record(0));
    ASSERT_NE(again, nullptr);
    again->body = "ABCDEFG";
    again->set_modified();
    file.finish();
    // Old place: free header with the old length, old bytes; record at the end.
    EXPECT_EQ(bytes(), join({record(0x5F, "ABCD"), record(2, "xy"), record(1, "ABCDEFG")}));
    // The node followed its record to the end of the file.
    auto *moved = dynamic_cast<Blob_record *>(file.read_record(0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->body, "ABCDEFG");
  }
  Blob_file reopened(path.string(), binary_mode_read);
  reopened.initialize();
  EXPECT_EQ(reopened.record_count(), 3u);
  EXPECT_EQ(reopened.read_record(0), nullptr);  // free space has no class here
}

TEST_F(Binary_record_file, FinishedWithWritesAtOnceAndFindsTheMovedRecordAgain) {
  put(record(1, "ab"));
  Blob_file file(path.string(), binary_mode_read_write);
  auto *first = dynamic_cast<Blob_record *>(file.read_record(0));
  first->body = "abc";
  first->set_modified();
  file.finished_with(first);
  EXPECT_EQ(bytes(), join({record(0x5F, "ab"), record(1, "abc")}));
  auto *loaded = dynamic_cast<Blob_record *>(file.read_record(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->body, "abc");
}

TEST_F(Binary_record_file, AppendsImmediatelyOrAtFinish) {
  Blob_file file(path.string(), binary_mode_read_write);
  file.initialize();
  file.append_record(std::make_unique<Blob_record>(1, "now"), true);
  EXPECT_EQ(bytes(), record(1, "now"));
  file.append_record(std::make_unique<Blob_record>(2, "later"), false);
  EXPECT_EQ(bytes().size(), 9u);
  file.finish();
  EXPECT_EQ(bytes(), join({record(1, "now"), record(2, "later")}));
  EXPECT_EQ(file.append_record(nullptr, true), nullptr);
}

// A writer kept open finishes, each time, what it loaded, changed, made or
// grew since the last finish, in the index's order whatever the order of
// the loads (records that grew reach the end of the file in that order), and
// leaves what it did not touch.
TEST_F(Binary_record_file, AWriterKeptOpenFinishesWhatChangedSinceItsLastFinish) {
  put(join({record(1, "aa"), record(2, "bb"), record(1, "cc")}));
  Blob_file file(path.string(), binary_mode_read_write);
  ASSERT_TRUE(file.initialize());
  const auto node = [&](std::size_t at) { return *std::next(file.get_index().begin(), static_cast<long>(at)); };
  const auto change = [&](std::size_t at, const std::string &body) {
    auto *record = dynamic_cast<Blob_record *>(node(at)->get(file));
    ASSERT_NE(record, nullptr);
    record->body = body;
    record->set_modified();
  };
  // Loaded last record first; both grow and move to the end.
  change(2, "cccc");
  change(0, "aaaa");
  ASSERT_TRUE(file.finish());
  const auto moved =
      join({record(0x5F, "aa"), record(2, "bb"), record(0x5F, "cc"), record(1, "aaaa"), record(1, "cccc")});
  EXPECT_EQ(bytes(), moved);
  // A record made and one changed in place.
  file.append_record(std::make_unique<Blob_record>(2, "new"), false);
  change(1, "BB");
  ASSERT_TRUE(file.finish());
  const auto appended = join({record(0x5F, "aa"), record(2, "BB"), record(0x5F, "cc"), record(1, "aaaa"),
                              record(1, "cccc"), record(2, "new")});
  EXPECT_EQ(bytes(), appended);
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(bytes(), appended);
  // A moved record loaded again from its new place.
  change(0, "AAAA");
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(bytes(), join({record(0x5F, "aa"), record(2, "BB"), record(0x5F, "cc"), record(1, "AAAA"),
                           record(1, "cccc"), record(2, "new")}));
}

// A file that cannot be made (its folder is missing) is a failure to finish,
// not an empty success.
TEST_F(Binary_record_file, AFileThatCannotBeMadeFailsToFinish) {
  for (const std::int32_t mode : {binary_mode_write, binary_mode_read_write}) {
    Blob_file file(path.string() + " folder/file", mode);
    file.initialize();
    file.append_record(std::make_unique<Blob_record>(1, "lost"), false);
    EXPECT_FALSE(file.finish()) << "mode " << mode;
  }
}

TEST_F(Binary_record_file, ReadOnlyFileIsNeverWritten) {
  const auto original = join({record(1, "abcd")});
  put(original);
  {
    Blob_file file(path.string(), binary_mode_read);
    auto *first = dynamic_cast<Blob_record *>(file.read_record(0));
    first->body = "changed!";
    first->set_modified();
    file.append_record(std::make_unique<Blob_record>(2, "new"), true);
    file.finish();
  }
  EXPECT_EQ(bytes(), original);
}

// A record that does not fit in the file ends the index with an error; the
// records before it stay readable.
TEST_F(Binary_record_file, DamagedFilesEndTheIndexWithAnError) {
  struct Case {
    const char *name;
    std::vector<unsigned char> bytes;
    std::size_t nodes;
    bool intact;
    const char *error;
  };
  auto truncated_body = record(1, "abcdef");
  truncated_body.resize(truncated_body.size() - 2);
  auto huge_length = record(1, "ab");
  huge_length[5] = 0xFF;  // length far beyond the end of the file
  // A body length that, with the header, wraps a 32-bit size to 0: the pass
  // used to stand still on it, adding nodes until memory ran out.
  auto wrapping_length = join({record(2, "xy"), record(1, "ab")});
  for (std::size_t i = 0; i < 4; ++i)
    wrapping_length[8 + 2 + i] = std::array<unsigned char, 4>{0xFA, 0xFF, 0xFF, 0xFF}[i];
  // Past one read ahead: the pass reads the file a window at a time (each
  // record 36 bytes).
  constexpr int many = static_cast<int>(Binary_file_fstream::read_ahead_bytes / 36) + 1000;
  std::vector<unsigned char> many_then_truncated;
  for (int i = 0; i < many; ++i) {
    const auto one = record(2, "a body of thirty bytes, i=" + std::to_string(1000 + i));
    many_then_truncated.insert(many_then_truncated.end(), one.begin(), one.end());
  }
  const std::string many_error = "the record at byte " + std::to_string(many_then_truncated.size()) +
                                 " (code 0x0001) announces 6 body bytes, more than the 4 left in the file";
  auto many_then_cut_header = many_then_truncated;
  many_then_cut_header.insert(many_then_cut_header.end(), {1, 0, 5});
  const std::string many_header_error = "the record header at byte " + std::to_string(many_then_truncated.size()) +
                                        " is cut short (the file has " + std::to_string(many_then_cut_header.size()) +
                                        " bytes)";
  many_then_truncated.insert(many_then_truncated.end(), truncated_body.begin(), truncated_body.end());
  const std::vector<Case> cases = {
      {"many records, then a truncated body", many_then_truncated, many, false, many_error.c_str()},
      {"many records, then a truncated header", many_then_cut_header, many, false, many_header_error.c_str()},
      {"truncated body", join({record(2, "xy"), truncated_body}), 1, false,
       "the record at byte 8 (code 0x0001) announces 6 body bytes, more than the 4 left in the file"},
      {"truncated header", join({record(2, "xy"), {1, 0, 5}}), 1, false,
       "the record header at byte 8 is cut short (the file has 11 bytes)"},
      {"length past end", huge_length, 0, false, nullptr},
      {"length wrapping to 0", wrapping_length, 1, false, nullptr},
      {"unknown code", join({record(9, "zz"), record(2, "xy")}), 2, true, ""},
  };
  for (const auto &c : cases) {
    put(c.bytes);
    Blob_file file(path.string(), binary_mode_read);
    EXPECT_EQ(file.initialize(), c.intact) << c.name;
    if (c.error) {
      EXPECT_EQ(file.get_index_error(), c.error) << c.name;
    }
    EXPECT_EQ(file.get_index_error().empty(), c.intact) << c.name;
    EXPECT_EQ(file.record_count(), c.nodes) << c.name;
    std::size_t loaded = 0;
    for (auto &node : file.get_index()) loaded += node->get(file) != nullptr;
    EXPECT_EQ(loaded, c.intact ? c.nodes - 1 : c.nodes) << c.name;
  }
}

// Run in a child process of its own: on a signal the child dies, and the
// test fails with the signal's number.
using Binary_record_file_DeathTest = Binary_record_file;

// Another program cutting the file in place while the open's pass walks it
// ends the pass refusing the file as changed while it was read, never with
// a signal (a mapping of the file would fault on the bytes cut off). A pass
// that had read the whole file before the cut (the cut at the last record,
// or the file read ahead to its end) indexes it whole.
TEST_F(Binary_record_file_DeathTest, AFileCutWhileItsPassWalksItIsRefusedAsChanged) {
  // 256 records of 4 KiB: many reads ahead.
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 256; ++i) {
    const auto one = record(2, std::string(4096, static_cast<char>('a' + i % 26)));
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  const char *changed = "initialized 0, [0-9]+ records, error 'it changed while it was read'";
  const char *whole = "initialized 1, 256 records, error ''";
  struct Case {
    const char *what;
    std::size_t cut_at;
    std::uintmax_t cut_to;
    bool read_ahead_to_end;
    const char *outcome;
  };
  const Case cases[] = {
      {"cut to nothing at the first record", 1, 0, false, changed},
      {"cut inside the records at the first", 1, bytes.size() / 2 + 3, false, changed},
      {"cut to nothing half way", 128, 0, false, changed},
      // The walk's bytes come from the file's mapping, which no longer lies
      // in the file at the walk's end.
      {"cut to nothing at the last record", 256, 0, false, changed},
      {"read ahead to its end, cut to nothing at the first record", 1, 0, true, whole},
  };
  for (const Case &c : cases) {
    put(bytes);
    EXPECT_EXIT(
        {
          Cutting_blob_file file(path, c.cut_at, c.cut_to);
          if (c.read_ahead_to_end) file.provide_binary_file()->read_ahead_to_end();
          const bool initialized = file.initialize();
          std::fprintf(stderr, "initialized %d, %zu records, error '%s'\n", initialized ? 1 : 0, file.record_count(),
                       file.get_index_error().c_str());
          std::exit(0);
        },
        testing::ExitedWithCode(0), c.outcome)
        << c.what;
  }
}

}  // namespace
