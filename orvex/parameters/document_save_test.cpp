#include "orvex/parameters/document_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"

namespace ORVEX {
namespace {

using test_records::Soil_record;

// A caller names the file in words of its own ("cannot write F: <cause>"):
// the cause is the door's failure without the words "cannot be written: "
// where the file could not be written, and the whole failure otherwise.
TEST(Document_save, TheCauseOfAFailureIsItsTextAfterCannotBeWritten) {
  test_support::Temporary_folder folder;
  const std::string template_path = folder.write("template.VD_soil", "[soil]\nname=template\n");
  const std::string refused = *platform::os::Run_inputs{template_path}.refusal(template_path);
  const std::string changed = "was changed since it was read (by another program or window)";
  const std::string unreadable =
      "the entry name of [soil] (\"a #b\") would not read back as written: \"#\" starts a comment in this "
      "file, and the rest of the line is not read";
  enum class Kind { input, folder, changed, unreadable };
  struct Case {
    Kind kind;
    std::string failure, cause;
  } cases[] = {
      {Kind::input, "cannot be written: " + refused, refused},
      {Kind::folder, "cannot be written: Is a directory", "Is a directory"},
      {Kind::changed, changed, changed},
      {Kind::unreadable, unreadable, unreadable},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.failure);
    const std::string path = folder.write("soil.VD_soil", "[soil]\nname=mine\n");
    Soil_record record;
    ASSERT_TRUE(VV_File(path.c_str()).get(record));
    record.name = c.kind == Kind::unreadable ? "a #b" : "new";
    std::string target = path;
    if (c.kind == Kind::input) target = template_path;
    if (c.kind == Kind::folder) {
      target = folder / "taken.VD_soil";
      std::filesystem::create_directories(target);
    }
    if (c.kind == Kind::changed) {
      ASSERT_TRUE(platform::os::replace_file(path, "[soil]\nname=theirs\n"));
    }
    VV_File file(target.c_str());
    std::ostringstream errors;
    file.set_errors(errors);
    Document_save door(c.kind == Kind::input ? platform::os::Run_inputs{template_path}
                                             : platform::os::Run_inputs::none("a test's fixture"),
                       Document_save::Waiting::never);
    EXPECT_FALSE(door.save(file, record));
    EXPECT_EQ(door.failure(), c.failure);
    EXPECT_EQ(door.failure_cause(), c.cause);
    // The door refuses an input before the file is asked to write.
    if (c.kind != Kind::input) {
      EXPECT_EQ(file.failure_cause(), c.cause);
    }
  }
  // A text the door puts in place fails on the same terms.
  Document_save door(platform::os::Run_inputs::none("a test's fixture"), Document_save::Waiting::never);
  EXPECT_FALSE(door.put_text((folder / "no folder") + "/options.txt", "text"));
  EXPECT_EQ(door.failure(), "cannot be written: " + door.failure_cause());
  EXPECT_FALSE(door.failure_cause().empty());
  // A write that succeeds leaves no cause from the one before.
  EXPECT_TRUE(door.put_text(folder / "options.txt", "text"));
  EXPECT_EQ(door.failure_cause(), "");
}

// A text the door puts in place leaves a file that holds its bytes already
// as it is (its time, its inode), a write that succeeds; a
// link at the name is the program's own output name, and is replaced by the
// file even where what it names holds those bytes, which stays untouched.
TEST(Document_save, PutTextLeavesAFileOfItsBytesAsItIsAndReplacesALink) {
  namespace fs = std::filesystem;
  enum class At { same_bytes, other_bytes, link_to_same_bytes };
  for (const At at : {At::same_bytes, At::other_bytes, At::link_to_same_bytes}) {
    SCOPED_TRACE(static_cast<int>(at));
    test_support::Temporary_folder folder;
    const std::string path = folder / "options.txt";
    const std::string named = folder / "named.txt";
    const std::string old_file = at == At::link_to_same_bytes ? named : path;
    folder.write(at == At::link_to_same_bytes ? "named.txt" : "options.txt", at == At::other_bytes ? "old" : "text");
    if (at == At::link_to_same_bytes) fs::create_symlink("named.txt", path);
    const auto long_ago = fs::last_write_time(old_file) - std::chrono::hours(1);
    fs::last_write_time(old_file, long_ago);
    const auto old_identity = platform::os::file_identity(old_file);

    Document_save door(platform::os::Run_inputs::none("a test's fixture"), Document_save::Waiting::never);
    EXPECT_TRUE(door.put_text(path, "text"));
    EXPECT_EQ(door.failure(), "");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(test_support::read_file(path), "text");
    EXPECT_EQ(platform::os::file_identity(path) == old_identity, at == At::same_bytes);
    if (at != At::other_bytes) {
      EXPECT_EQ(test_support::read_file(old_file), "text");
      EXPECT_EQ(fs::last_write_time(old_file), long_ago);
      EXPECT_EQ(platform::os::file_identity(old_file), old_identity);
    }
  }
}

}  // namespace
}  // namespace ORVEX
