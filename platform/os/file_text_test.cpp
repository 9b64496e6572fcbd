#include "platform/os/file_text.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace os = platform::os;

TEST(File_text, GivesWhatReadFileGives) {
  const test_support::Temporary_folder folder;
  // Small and large files, the large ones about a page size and past it.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{5}, std::size_t{5} << 20, (std::size_t{6} << 20) - 1, std::size_t{6} << 20}) {
    std::string contents(size, '\0');
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>('a' + i * 7919 % 26);
    const std::string path = folder / ("f" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << contents;
    os::File_text file;
    ASSERT_TRUE(file.read(path)) << size;
    EXPECT_TRUE(file.text() == contents) << size;
    // Read again into the same object.
    ASSERT_TRUE(file.read(path)) << size;
    EXPECT_EQ(file.text().size(), size);
  }
  // What read_file refuses is refused with its cause.
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &path : {folder.path().string(), fifo, folder / "missing"}) {
    EXPECT_FALSE(os::read_file(path));
    const std::string cause = os::last_failure().text;
    os::File_text file;
    EXPECT_FALSE(file.read(path)) << path;
    EXPECT_EQ(os::last_failure().text, cause) << path;
    EXPECT_TRUE(file.text().empty());
  }
}
