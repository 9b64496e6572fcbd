// The download of one grid file: what stands beside the file is never
// written through, and only a whole answer reaches the file's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/http/testdata/local_http_server.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Wextrove/engine/file_provider.h"

namespace {

namespace fs = std::filesystem;
using Quentrel::Database::Downloader;

// A link to another file or a FIFO planted at the name the partial download
// once had, "<file>.part": a download that fails and one that succeeds leave
// it as it was and never write through it (nor wait on the FIFO), and leave
// no working file of their own. A whole answer is put at the file's name
// with the permission bits of a new file.
TEST(Downloader, WhatIsPlantedBesideTheFileIsNeverFollowedEmptiedOrWaitedOn) {
  test_support::Temporary_folder folder;
  const fs::path served = folder.path() / "served";
  fs::create_directory(served);
  const std::string grid = std::string("CDF\x01", 4) + std::string(60, '\0');
  folder.write("served/metdata_elevationdata.nc", grid);
  const test_support::Local_http_server service(std::string(TESTDATA_DIR) + "/ncss_test_server.py",
                                                {served.string(), folder / "requests.log"});
  ASSERT_NE(service.port, 0);
  test_support::Environment_override environment;
  for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) environment.set(name, std::nullopt);
  const fs::path work = folder.path() / "work";
  fs::create_directory(work);
  const std::string mine = folder.write("work/mine.txt", "mine\n");
  const std::string file = (work / "elevation.nc").string();
  const std::string planted = file + ".part";
  enum class Planted { link, fifo };
  for (const bool answered : {false, true}) {
    for (const Planted kind : {Planted::link, Planted::fifo}) {
      SCOPED_TRACE(std::string(answered ? "a whole answer, " : "a failed request, ") +
                   (kind == Planted::link ? "a link" : "a FIFO"));
      fs::remove(file);
      fs::remove(planted);
      int reader = -1;
      if (kind == Planted::link) {
        fs::create_symlink("mine.txt", planted);
      } else {
        ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        // A reader at the other end: a writer that opened the FIFO would not
        // hang but write into it.
        reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
      }
      environment.set("WEXTROVE_NCSS_URL", answered ? "http://127.0.0.1:" + std::to_string(service.port) + "/"
                                                    : std::string("http://127.0.0.1:9/"));
      std::ostringstream log, errors;
      Downloader downloader(log, errors);
      downloader.pause_ms = 0;
      const bool kept = downloader.fetch(
          Quentrel::Database::compose_elevation_URL(downloader.base_URL, "&north=47&south=46&west=-118&east=-117"),
          file);
      EXPECT_EQ(kept, answered) << errors.str();
      if (!answered) {
        EXPECT_NE(errors.str().find("error: failed Internet request: http://127.0.0.1:9/"), std::string::npos)
            << errors.str();
      }
      EXPECT_EQ(platform::os::read_file(mine).value_or("?"), "mine\n");
      const fs::file_status status = fs::symlink_status(planted);
      EXPECT_TRUE(kind == Planted::link ? fs::is_symlink(status) : fs::is_fifo(status));
      if (reader >= 0) {
        char byte;
        EXPECT_EQ(::read(reader, &byte, 1), 0) << "something was written into the FIFO";
        ::close(reader);
      }
      if (answered) {
        EXPECT_EQ(platform::os::read_file(file).value_or("?"), grid);
        struct stat made;
        ASSERT_EQ(::lstat(file.c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, platform::os::new_file_mode());
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
      }
      std::set<std::string> names;
      for (const fs::directory_entry &entry : fs::directory_iterator(work))
        names.insert(entry.path().filename().string());
      std::set<std::string> expected = {"mine.txt", "elevation.nc.part"};
      if (answered) expected.insert("elevation.nc");
      EXPECT_EQ(names, expected) << "a working file is left";
    }
  }
}

}  // namespace
