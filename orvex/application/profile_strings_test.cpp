/*
 * Checks the profile string functions on real files in a temporary folder: the exact bytes a write
 * leaves, what other INI readers make of them, writers in separate processes, and damaged input.
 * Expected file contents are spelled out with their CR LF, so a change in where a new line is
 * placed or how it ends shows up here.
 */
#include "orvex/application/profile_strings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvex/application/testdata/outside_ini.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS_FS::read_profile_string;
using ORVEX::OS_FS::write_profile_string;

TEST(write_profile_string, KeepsTheOtherLinesAndIsReadByTheStandardIniReader) {
  test_support::Temporary_folder folder;
  const std::string ini = folder.write("desktop.ini",
                                       "; made elsewhere\r\n[.ShellClassInfo]\r\nIconIndex=3\r\n"
                                       "ConfirmFileOp=0\r\n\r\n[Explorer]\r\ncontext=/x\r\n");
  // InfoTip is new, so it goes after ConfirmFileOp and before the blank line that precedes
  // [Explorer].
  ASSERT_TRUE(write_profile_string(ini, ".ShellClassInfo", "InfoTip", "Verdano scenario"));
  // The names match in another letter case; the header keeps its spelling while the entry line
  // takes the new one, "iconindex=0".
  ASSERT_TRUE(write_profile_string(ini, ".shellclassinfo", "iconindex", "0"));
  // Both section and key are missing, so they are added at the end; the '=' in the value must
  // survive reading back.
  ASSERT_TRUE(write_profile_string(ini, "New", "key", "a=b"));
  EXPECT_EQ(test_support::read_file(ini).value_or(""),
            "; made elsewhere\r\n[.ShellClassInfo]\r\niconindex=0\r\nConfirmFileOp=0\r\n"
            "InfoTip=Verdano scenario\r\n\r\n[Explorer]\r\ncontext=/x\r\n[New]\r\nkey=a=b\r\n");
  EXPECT_EQ(read_profile_string(ini, ".ShellClassInfo", "InfoTip"), "Verdano scenario");
  EXPECT_EQ(read_profile_string(ini, "explorer", "CONTEXT"), "/x");
  EXPECT_EQ(test_support::outside_ini_value(ini, "Explorer", "context"), "/x");
  EXPECT_EQ(test_support::outside_ini_value(ini, "New", "key"), "a=b");

  // An empty key writes only the section, which the standard reader accepts.
  const std::string marker = folder / ".Verdano_scenario";
  ASSERT_TRUE(write_profile_string(marker, "scenario", "", ""));
  EXPECT_EQ(test_support::read_file(marker).value_or(""), "[scenario]\r\n");
  // Python's configparser serves as an independent reader; it must see the section although it has
  // no entries.
  const std::string listing = test_support::run_program({"/usr/bin/python3", "-c",
                                                         "import configparser,sys\n"
                                                         "p=configparser.RawConfigParser(strict=False)\n"
                                                         "p.read(sys.argv[1])\nprint(p.sections())",
                                                         marker})
                                  .output;
  EXPECT_EQ(listing, "['scenario']\n");
}

// Two programs setting keys of one file at once, of a file there and of no
// file yet: each key is there afterwards.
TEST(write_profile_string, TwoProgramsWritingAtOnceKeepEachOthersKeys) {
  test_support::Temporary_folder folder;
  const std::string ini = folder / "desktop.ini";
  for (const bool existing : {true, false}) {
    for (int trial = 0; trial < 100; ++trial) {
      // Each trial starts from a known state, so a key left by an earlier trial cannot hide a lost
      // one.
      std::remove(ini.c_str());
      if (existing) folder.write("desktop.ini", "[.ShellClassInfo]\r\nIconIndex=3\r\n");
      // The pipe is the starting gate: both children block reading it until the parent has forked
      // them both, which makes their writes overlap as much as possible.
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      std::vector<pid_t> writers;
      for (const char *key : {"first", "second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          char signal;
          // One byte is taken by each child, so the two bytes written by the parent release both.
          // Exit status 2 tells a failed start from a failed write, which gives 1.
          if (::read(go[0], &signal, 1) != 1) ::_exit(2);
          bool written = true;
          // The write stands before "&& written", so it runs even after an earlier failure. The
          // child leaves by _exit, which skips the destructors and exit handlers it shares with
          // the parent, such as those that would clean up the folder.
          for (int k = 0; k < 20; ++k)
            written = write_profile_string(ini, ".ShellClassInfo", key + std::to_string(k), "x") && written;
          ::_exit(written ? 0 : 1);
        }
        writers.push_back(child);
      }
      ASSERT_EQ(::write(go[1], "gg", 2), 2);
      // Both writers must have ended before the file is checked.
      for (const pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
      ::close(go[0]);
      ::close(go[1]);
      // All 40 keys must be there; one is lost if a writer replaces the file from lines it read
      // before the other's write.
      for (const char *key : {"first", "second"})
        for (int k = 0; k < 20; ++k)
          ASSERT_EQ(read_profile_string(ini, ".ShellClassInfo", key + std::to_string(k)), "x")
              << (existing ? "over a file" : "of no file") << ", trial " << trial << ": " << key << k << " is lost";
      // The entry that was there before the writers started must survive their 40 replacements.
      if (existing) {
        EXPECT_EQ(read_profile_string(ini, ".ShellClassInfo", "IconIndex"), "3");
      }
    }
  }
}

TEST(read_profile_string, DamagedCutAndOverLongFilesReadAsWhatTheyHold) {
  test_support::Temporary_folder folder;
  // The long value is cut at the default limit of 511. The case with a NUL inside gives its
  // length, 30, because a string built from the bare literal would end at the NUL. The last case
  // ends in a lone "[", which is too short for a header.
  const struct {
    std::string contents;
    std::optional<std::string> tip;
  } cases[] = {
      {"[.ShellClassInfo]\nInfoTip=Verdano soil", "Verdano soil"},      // cut before the line's end
      {"[.ShellClassInfo\nInfoTip=x\n", std::nullopt},                  // a header without ']'
      {"InfoTip=outside\n[.ShellClassInfo]\nOther=1\n", std::nullopt},  // before any section
      {"[.ShellClassInfo]\n  InfoTip  =  spaced  \r\n", "spaced"},
      {"[.ShellClassInfo]\nInfoTip=" + std::string(5000, 'a') + "\n", std::string(511, 'a')},
      {std::string("[.ShellClassInfo]\nInfoTip=a\0b\n", 30), std::string("a\0b", 3)},
      {"\xEF\xBB\xBF[.ShellClassInfo]\r\nInfoTip=after a byte-order mark\r\n", "after a byte-order mark"},
      {"", std::nullopt},
      {"\n\n\n[", std::nullopt},
  };
  for (const auto &c : cases) {
    const std::string ini = folder.write("desktop.ini", c.contents);
    // The start of the contents is printed on failure to tell which case it was.
    EXPECT_EQ(read_profile_string(ini, ".ShellClassInfo", "InfoTip"), c.tip) << c.contents.substr(0, 40);
  }
  EXPECT_EQ(read_profile_string(folder / "missing.ini", "a", "b"), std::nullopt);
  // A folder in place of the file is not replaced.
  folder.make_folder("folder.ini");
  // The write must report failure here, as there are no lines to read and keep.
  EXPECT_FALSE(write_profile_string(folder / "folder.ini", "a", "b", "c"));
}

}  // namespace
