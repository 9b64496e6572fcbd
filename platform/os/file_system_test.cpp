#include "platform/os/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace os = platform::os;

class File_system : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override env;
};

TEST_F(File_system, NativePathMapsSeparatorsAndDrives) {
  env.set("HOME", folder / "home");
  env.set("VD_DRIVE_D", folder / "d");
  env.set("VD_DRIVE_C", std::nullopt);
  EXPECT_EQ(os::native_path("C:\\Simulation\\Database"), folder / "home/Simulation/Database");
  EXPECT_EQ(os::native_path("c:/x"), folder / "home/x");
  EXPECT_EQ(os::native_path("D:\\a\\b.txt"), folder / "d/a/b.txt");
  EXPECT_EQ(os::native_path("D:"), folder / "d");
  EXPECT_EQ(os::native_path("rel\\dir\\f"), "rel/dir/f");
  env.set("VD_DRIVE_C", folder / "c");
  EXPECT_EQ(os::native_path("C:\\x"), folder / "c/x");
}

TEST_F(File_system, MissingPathsAreResolvedWithoutRegardToCase) {
  folder.write("soil/x.sil", "1");
  folder.write("Mixed Case/ünï.txt", "2");
  EXPECT_EQ(os::native_path(folder / "SOIL\\X.SIL"), folder / "soil/x.sil");
  EXPECT_EQ(os::native_path(folder / "mixed case/ünï.TXT"), folder / "Mixed Case/ünï.txt");
  // A missing component keeps the rest as written.
  EXPECT_EQ(os::native_path(folder / "SOIL/New/File"), folder / "soil/New/File");
  EXPECT_TRUE(os::exists(folder / "Soil\\X.sil"));
  EXPECT_FALSE(os::exists(folder / "Soil\\Y.sil"));
}

TEST_F(File_system, TrashFollowsTheFreedesktopLayout) {
  env.set("XDG_DATA_HOME", folder / "data");
  std::string file = folder.write("work/a b $(x).txt", "text");
  folder.write("work/dir/inner", "x");
  ASSERT_TRUE(os::move_to_trash(file));
  EXPECT_FALSE(fs::exists(file));
  fs::path trash = folder.path() / "data/Trash";
  EXPECT_EQ(test_support::read_file((trash / "files/a b $(x).txt").string()), "text");
  std::string info = test_support::read_file((trash / "info/a b $(x).txt.trashinfo").string()).value_or("");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  EXPECT_NE(info.find("/work/a%20b%20%24%28x%29.txt\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
  // A second entry of the same name gets a name of its own.
  folder.write("work/a b $(x).txt", "second");
  ASSERT_TRUE(os::move_to_trash(file));
  EXPECT_EQ(test_support::read_file((trash / "files/a b $(x).txt.2").string()), "second");
  ASSERT_TRUE(os::move_to_trash(folder / "work/dir"));
  EXPECT_TRUE(fs::exists(trash / "files/dir/inner"));
  EXPECT_FALSE(os::move_to_trash(folder / "work/missing"));
}

TEST_F(File_system, FileUrlsRoundTrip) {
  const std::string path = "/tmp/a b/\"q\"/ü%.txt";
  std::string url = os::file_url(path);
  EXPECT_EQ(url, "file:///tmp/a%20b/%22q%22/%C3%BC%25.txt");
  EXPECT_EQ(os::path_of_file_url(url), path);
  EXPECT_EQ(os::path_of_file_url("file://localhost/x"), "/x");
  EXPECT_FALSE(os::path_of_file_url("http://host/x").has_value());
  EXPECT_EQ(os::path_of_file_url("file:///x%2"), "/x%2");
}

TEST_F(File_system, RemoveTreeNeverFollowsLinks) {
  std::string outside = folder.write("outside/keep.txt", "keep");
  folder.make_folder("tree/sub");
  fs::create_directory_symlink(folder.path() / "outside", folder.path() / "tree/sub/link");
  ASSERT_TRUE(os::remove_tree(folder / "tree"));
  EXPECT_FALSE(fs::exists(folder.path() / "tree"));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(File_system, MoveAcrossNamesWithoutShell) {
  std::string source = folder.write("a \"b\" $(touch pwned).txt", "data");
  std::string target = folder / "ü target.txt";
  folder.write("ü target.txt", "old");
  ASSERT_TRUE(os::move_entry(source, target));
  EXPECT_EQ(test_support::read_file(target), "data");
  EXPECT_FALSE(fs::exists(source));
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
  EXPECT_FALSE(os::move_entry(folder / "missing", folder / "x"));
}

// Between file systems a move copies, then removes the source: a file, and a
// folder with a link in it that is copied as a link.
TEST_F(File_system, MoveBetweenFileSystemsCopiesThenRemoves) {
  struct stat here {
  }, there{};
  if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  test_support::Temporary_folder other("/dev/shm");
  const std::string file = folder.write("moved.txt", "data");
  ASSERT_TRUE(os::move_entry(file, other / "moved.txt"));
  EXPECT_EQ(test_support::read_file(other / "moved.txt"), "data");
  EXPECT_FALSE(fs::exists(file));

  folder.write("tree/sub/inner.txt", "inner");
  fs::create_symlink("sub/inner.txt", folder.path() / "tree" / "link");
  ASSERT_TRUE(os::move_entry(folder / "tree", other / "tree"));
  EXPECT_EQ(test_support::read_file(other / "tree/sub/inner.txt"), "inner");
  EXPECT_TRUE(fs::is_symlink(fs::path(other / "tree/link")));
  EXPECT_EQ(fs::read_symlink(fs::path(other / "tree/link")), "sub/inner.txt");
  EXPECT_FALSE(fs::exists(folder.path() / "tree"));
}

}  // namespace
