#include "platform/os/file_stream.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// The file's bytes: 10,000 digits, each its place's last digit (larger than the stream's own buffer).
std::string digits() {
  std::string text(10000, '0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('0' + i % 10);
  return text;
}

std::string read_count(std::istream &stream, std::size_t count) {
  std::string got(count, '\0');
  stream.read(got.data(), static_cast<std::streamsize>(count));
  got.resize(static_cast<std::size_t>(stream.gcount()));
  return got;
}

// A file only read is read through the file open, at the places it is moved
// to, as a file stream reads it: runs of bytes (larger than its buffer too),
// single characters, where it stands, the end, a read past the end that
// comes short and fails the stream until it is cleared; whatever is put at
// its name since, and what is cut from the file, too. Nothing can be written.
TEST(File_stream, AFileOnlyReadIsReadAtOffsetsAsAFileStreamReadsIt) {
  const test_support::Temporary_folder folder;
  const std::string name = folder.write("digits", digits());
  folder.write("digits.plain", digits());
  auto file = std::make_shared<os::Random_access_file>();
  ASSERT_TRUE(file->open(name));
  os::File_stream stream;
  stream.read_file(file);
  ASSERT_TRUE(stream.is_open());
  ASSERT_TRUE(stream.good());
  // Another file put at the name: the stream reads the one it was given.
  folder.write("newer", std::string(10000, 'x'));
  std::filesystem::rename(folder / "newer", name);

  EXPECT_EQ(read_count(stream, 3), "012");
  EXPECT_EQ(stream.tellg(), 3);
  EXPECT_EQ(stream.get(), '3');
  EXPECT_EQ(stream.peek(), '4');
  EXPECT_EQ(stream.tellg(), 4);
  stream.seekg(7000);
  EXPECT_EQ(read_count(stream, 6000), digits().substr(7000, 3000)) << "up to the end";
  EXPECT_TRUE(stream.eof());
  EXPECT_TRUE(stream.fail());
  stream.clear();
  stream.seekg(-5, std::ios::end);
  EXPECT_EQ(stream.tellg(), 9995);
  EXPECT_EQ(read_count(stream, 5), "56789");
  stream.seekg(2, std::ios::beg);
  stream.seekg(3, std::ios::cur);
  EXPECT_EQ(read_count(stream, 5000), digits().substr(5, 5000)) << "more than its buffer at once";
  EXPECT_EQ(read_count(stream, 2), "56");
  stream.seekg(-1, std::ios::beg);
  EXPECT_TRUE(stream.fail()) << "before the start";
  stream.clear();
  stream.seekg(20000);
  EXPECT_EQ(read_count(stream, 1), "") << "past the end";
  EXPECT_TRUE(stream.eof());
  stream.clear();

  // A file cut in place: the bytes it still holds are read, no more.
  {
    const std::string kept = folder.write("kept", digits());
    auto open = std::make_shared<os::Random_access_file>();
    ASSERT_TRUE(open->open(kept));
    os::File_stream cut;
    cut.read_file(open);
    std::filesystem::resize_file(kept, 100);
    cut.seekg(95);
    EXPECT_EQ(read_count(cut, 10), "56789");
    EXPECT_TRUE(cut.fail());
  }

  // Characters put back, the bytes left, the one position for both directions.
  stream.seekg(10);
  ASSERT_TRUE(stream.unget());
  EXPECT_EQ(stream.tellg(), 9);
  EXPECT_EQ(stream.get(), '9');
  stream.seekg(0);
  EXPECT_EQ(read_count(stream, 5000).size(), 5000u);
  ASSERT_TRUE(stream.putback('4'));
  EXPECT_EQ(stream.tellg(), 4999);
  ASSERT_TRUE(stream.putback('x')) << "held, not written";
  EXPECT_EQ(read_count(stream, 3), "x90") << "the 4 put back before it held no longer";
  char some[100];
  EXPECT_EQ(stream.readsome(some, 100), 100);
  EXPECT_EQ(std::string(some, 3), "123");
  EXPECT_EQ(stream.tellp(), 5101);
  ASSERT_TRUE(stream.seekp(5));
  EXPECT_EQ(stream.get(), '5');
  stream.seekg(0);
  EXPECT_FALSE(stream.unget()) << "nothing before the start";
  stream.clear();
  // As a file stream on the same file: a character put back in place of
  // another is held until the stream moves back past it; at the end no byte
  // is to come, and a read of some reads none.
  std::ifstream plain(name + ".plain", std::ios::binary);
  for (std::istream *each : {static_cast<std::istream *>(&stream), static_cast<std::istream *>(&plain)}) {
    SCOPED_TRACE(each == &stream ? "the stream" : "a file stream");
    each->seekg(20);
    ASSERT_TRUE(each->putback('G'));
    ASSERT_TRUE(each->unget());
    EXPECT_EQ(read_count(*each, 3), "890");
    each->seekg(0, std::ios::end);
    EXPECT_EQ(read_count(*each, 1), "");
    each->clear();
    EXPECT_EQ(each->rdbuf()->in_avail(), 0);
    EXPECT_EQ(each->readsome(some, 10), 0);
    EXPECT_TRUE(each->good());
  }

  stream.seekg(0);
  stream.write("ab", 2);
  EXPECT_TRUE(stream.bad()) << "nothing is written";
  stream.clear();
  stream.close();
  EXPECT_FALSE(stream.fail());
  EXPECT_FALSE(stream.is_open());
  stream.close();
  EXPECT_TRUE(stream.fail()) << "closed twice";
}

// A file opened by its name is read and written as std::fstream does; a file
// that cannot be opened, or one given unopened to read, fails the stream.
TEST(File_stream, AFileOpenedByItsNameOrNotOpenAtAllAnswersAsAFileStream) {
  const test_support::Temporary_folder folder;
  const std::string name = folder.write("text", "abc");
  os::File_stream stream;
  stream.open(name, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(stream.is_open());
  stream.seekp(3);
  stream.write("de", 2);
  stream.seekg(0);
  EXPECT_EQ(read_count(stream, 5), "abcde");
  stream.close();
  EXPECT_FALSE(stream.fail());
  EXPECT_FALSE(stream.is_open());

  os::File_stream missing;
  missing.open(folder / "missing", std::ios::in | std::ios::binary);
  EXPECT_TRUE(missing.fail());
  EXPECT_FALSE(missing.is_open());

  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "a file not open" : "none");
    os::File_stream unopened;
    unopened.read_file(given ? std::make_shared<os::Random_access_file>() : nullptr);
    EXPECT_TRUE(unopened.fail());
    EXPECT_FALSE(unopened.is_open());
    unopened.clear();
    EXPECT_EQ(read_count(unopened, 1), "");
  }
}

}  // namespace
