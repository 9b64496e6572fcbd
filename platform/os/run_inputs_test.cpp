/*
 * Gives one input file a symbolic link, a hard link and an upper-case spelling, then asks for a
 * refusal under each name, and for an unrelated and a missing file too.
 */
#include "platform/os/run_inputs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// An output is refused when it is an input by any name the system resolves
// to the same file, and only then.
TEST(Run_inputs, AnOutputThatIsAnInputByAnyNameIsRefused) {
  test_support::Temporary_folder folder;
  folder.write("in.txt", "input\n");
  folder.write("other.txt", "other\n");
  ASSERT_EQ(::symlink((folder / "in.txt").c_str(), (folder / "link.txt").c_str()), 0);
  ASSERT_EQ(::link((folder / "in.txt").c_str(), (folder / "hard.txt").c_str()), 0);
  // The empty name must be dropped: the count of files below is 1, not 2.
  const os::Run_inputs inputs{folder / "in.txt", ""};
  struct Case {
    const char *output;
    bool refused;
  } cases[] = {
      {"in.txt", true}, {"link.txt", true},   {"hard.txt", true},
      {"IN.TXT", true}, {"other.txt", false}, {"missing.txt", false},
  };
  for (const Case &c : cases) {
    const std::optional<std::string> refusal = inputs.refusal(folder / c.output);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.output;
    // The message names the input as it was given, so the output link.txt must still yield in.txt.
    if (refusal) EXPECT_EQ(*refusal, "it is the run's input " + (folder / "in.txt") + " (they are the same file)");
  }
  EXPECT_EQ(inputs.files().size(), 1u);
  const os::Run_inputs none = os::Run_inputs::none("the user named every file");
  // The same name was refused above; without inputs it passes.
  EXPECT_FALSE(none.refusal(folder / "in.txt"));
  EXPECT_EQ(none.reason_for_none(), "the user named every file");
}

}  // namespace
