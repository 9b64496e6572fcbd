#include "platform/forms/opener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/dialog_script.h"
#include "platform/forms/testdata/heard_dialogs.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"

namespace forms = platform::forms;

TEST(Desktop_opener, NamesWhatItOpenedByWhatItIs) {
  test_support::Temporary_folder folder;
  const std::string plots = folder.make_folder("plots"), page = folder.write("plots/page.htm", "");
  const struct {
    std::string target, text;
  } cases[] = {
      {plots, "The folder " + plots},
      {page, "The file " + page},
      {plots + "/gone.htm", "The file " + plots + "/gone.htm"},
      {"https://example.org/manual.htm", "https://example.org/manual.htm"},
      {"file:///tmp/manual.htm", "file:///tmp/manual.htm"},
      // Not an address: a name that merely holds "://" after a folder.
      {"a/b://c", "The file a/b://c"},
  };
  for (const auto &c : cases) EXPECT_EQ(forms::opened_target_text(c.target), c.text) << c.target;
}

// A stand-in desktop opener that fails on every target but "fine", with one
// that is missing: a failure is told to the holder's status line and said
// in a message once the opener has ended; one that cannot start is left to
// the caller; an opener that ends after its holder has gone says nothing.
TEST(Desktop_opener, SaysAnOpenerThatFailsOnceUnlessItsHolderHasGone) {
  forms::ensure_application();
  test_support::Temporary_folder folder;
  const std::string opener = folder.write("bin/xdg-open",
                                          "#!/bin/sh\n"
                                          "case \"$1\" in fine) exit 0 ;; esac\n"
                                          "echo \"first line\" >&2\n"
                                          "echo \"no method available for opening $1\" >&2\n"
                                          "touch \"$1.ended\"\nexit 3\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
  test_support::Environment_override environment;
  environment.set("PATH", (folder / "bin") + ":/usr/bin:/bin");
  const std::string page = folder.write("page.htm", ""), gone = folder / "gone.htm";

  // Gone before its opener ends: nothing is said of it.
  {
    forms::Desktop_opener short_lived;
    short_lived.on_failure = [](const std::string &text) { ADD_FAILURE() << "told after it went: " << text; };
    ASSERT_TRUE(short_lived.open(gone));
  }
  ASSERT_TRUE(test_support::wait_until([&] { return std::filesystem::exists(gone + ".ended"); }));

  forms::Desktop_opener held;
  std::vector<std::string> told;
  held.on_failure = [&](const std::string &text) { told.push_back(text); };
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  ASSERT_TRUE(held.open("fine"));
  ASSERT_TRUE(held.start({"xdg-open", page}));
  const std::string said =
      "The file " + page + " was not opened: xdg-open ended with status 3: no method available for opening " + page;
  EXPECT_EQ(test_support::heard_dialogs(dialogs, 1), std::vector<std::string>{said + "."});
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].caption, "Unable to open");
  EXPECT_EQ(told, std::vector<std::string>{said});

  environment.set("PATH", folder / "no programs");
  EXPECT_FALSE(held.open(page));
  EXPECT_NE(platform::os::last_failure().text.find("xdg-open"), std::string::npos) << platform::os::last_failure().text;
}
