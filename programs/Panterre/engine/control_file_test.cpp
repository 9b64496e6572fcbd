/*
 * Tests the control file reader, the mapping of listed files to places in the suite folder, and
 * the table of program paths. The reader is fed texts built by section(), which makes one valid
 * section whose date, size or hash a case can spoil. The mapping and the path table are driven by
 * plain strings, so no suite has to be installed.
 */
#include "programs/Panterre/engine/control_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Panterre/engine/installation.h"

namespace Panterre {
namespace {

// Right in length and digits; it is the hash of no particular file.
const std::string hash(64, 'a');

// The defaults make a section that passes every check, so a case that changes one argument fails
// for that argument alone. Lines end in CRLF.
std::string section(int n, const std::string &date = "2012/3/7", const std::string &size = "12",
                    const std::string &sha = hash) {
  return "[file:" + std::to_string(n) + "]\r\ntargetdir={PF}\\VD_suite_4\\Verdano\r\nlocalversion=Ambrovel\r\n" +
         "date=" + date + "\r\nurl=https://127.0.0.1/a\r\nsize=" + size + "\r\nsha256=" + sha + "\r\n";
}

TEST(ControlFile, ReadsListedFilesAsWindowsWritesThem) {
  // One text gathers the tolerated variations: a BOM, a comment, names in mixed case, blanks
  // around "=", an empty line and CRLF. The second section adds a leap day, a size of 0 and a hash
  // in capitals.
  const std::string text = "\xEF\xBB\xBF; made by the release script\r\n[Files]\r\nFILE:COUNT = 2\r\n\r\n" +
                           section(1, "2012/03/07") + section(2, "2024/2/29", "0", std::string(64, 'F'));
  const auto files = read_control_file(text, "c.inf");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].targetdir, "{PF}\\VD_suite_4\\Verdano");
  EXPECT_EQ(files[0].localversion, "Ambrovel");
  // The leading zeros of "2012/03/07" do not matter.
  EXPECT_EQ((std::vector<int>{files[0].year, files[0].month, files[0].day}), (std::vector<int>{2012, 3, 7}));
  EXPECT_EQ(files[0].size, 12u);
  EXPECT_EQ(files[1].day, 29);
  // The capitals given come back in lower case.
  EXPECT_EQ(files[1].sha256, std::string(64, 'f'));
}

// Each text has one fault, and the message must name where it lies. The expected text is matched
// as a part of the message, so a case can give just the telling piece.
TEST(ControlFile, DamageIsReportedWithFileAndSection) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string head = "[files]\nfile:count=1\n";
  const Case cases[] = {
      {"", "c.inf: no section [files]"},
      {"[files]\nfile:count=x\n", "c.inf, section [files]: \"file:count\""},
      {"[files]\nfile:count=2\n" + section(1), "c.inf, section [file:2]: missing, though \"file:count\" is 2"},
      {head + section(1).substr(0, 60), "section [file:1]: no \"date\""},
      {head + section(1, "2012/2/30"), "section [file:1]: \"date\" 2012/2/30 is not a date"},
      {head + section(1, "2012-3-7"), "\"date\" 2012-3-7"},
      {head + section(1, "0"), "\"date\" 0"},
      {head + section(1, "2012/3/7", "-1"), "\"size\" -1 is not a number"},
      {head + section(1, "2012/3/7", "12", "abc"), "\"sha256\" is not 64 hexadecimal digits"},
      {head + "[file:1\n", "c.inf, line 3: section name without \"]\""},
  };
  for (const Case &c : cases) {
    try {
      read_control_file(c.text, "c.inf");
      // Reached only when nothing was thrown; without it an accepted text would pass the test
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const Control_file_error &e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A control file that cannot be read is named with its cause; nothing waits
// on a FIFO.
TEST(ControlFile, AFileThatCannotBeReadIsNamedWithItsCause) {
  test_support::Temporary_folder folder;
  const std::string missing = (folder.path() / "missing.inf").string();
  const std::string fifo = (folder.path() / "fifo.inf").string();
  // Opening a FIFO for reading normally blocks until a writer comes, and none comes here: a reader
  // that did not check the kind of file would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char *cause;
  } cases[] = {
      {missing, "No such file or directory"},
      {folder.path().string(), "Is a directory"},
      {fifo, "not a regular file: a FIFO"},
  };
  for (const auto &c : cases) {
    try {
      read_control_file(c.path);
      ADD_FAILURE() << "read: " << c.path;
    } catch (const Control_file_error &e) {
      // Compared whole, unlike the damage cases, so the path, the wording and the cause are all
      // fixed.
      EXPECT_EQ(std::string(e.what()), c.path + ": cannot be read: " + c.cause);
    }
  }
}

TEST(Targets, StayInsideTheSuiteFolder) {
  struct Case {
    std::string dir, name, relative;  // empty relative: refused
  };
  // The accepted rows show "{PF}" plus the suite's name standing for the suite folder, whatever
  // the case of that name, and "{WIN}" for its lib folder. The placeholder itself must match in
  // case: "{pf}" is refused. So are absolute folders, "..", separators in the local name, and the
  // name "installation" directly in the suite folder.
  const Case cases[] = {
      {"{PF}\\VD_suite_4\\Verdano", "Ambrovel", "Verdano/Ambrovel"},
      {"{PF}\\VD_Suite_4", "a.txt", "a.txt"},
      {"{WIN}", "libx.so", "lib/libx.so"},
      {"{WIN}\\sub", "x.so", "lib/sub/x.so"},
      {"{pf}\\VD_suite_4", "a", ""},
      {"{PF}\\Other", "a", ""},
      {"{PF}", "a", ""},
      {"/usr/lib", "a", ""},
      {"C:\\Windows", "a", ""},
      {"{PF}\\VD_suite_4\\..\\..", "a", ""},
      {"{WIN}\\..", "a", ""},
      {"{PF}\\VD_suite_4", "../a", ""},
      {"{PF}\\VD_suite_4", "a\\b", ""},
      {"{PF}\\VD_suite_4", "..", ""},
      {"{PF}\\VD_suite_4", "installation", ""},
  };
  for (const Case &c : cases) {
    Listed_file file;
    file.targetdir = c.dir;
    file.localversion = c.name;
    std::string why;
    // A refusal must also say why, hence the check below that the text is not empty.
    const auto relative = relative_target(file, "VD_suite_4", why);
    if (c.relative.empty()) {
      EXPECT_FALSE(relative) << c.dir << " " << c.name;
      EXPECT_FALSE(why.empty());
    } else {
      ASSERT_TRUE(relative) << c.dir << " " << c.name << ": " << why;
      EXPECT_EQ(relative->string(), c.relative);
    }
  }
}

// Two paths here fit the Kestrane slot, and the one in "old", matched later, wins. "Kestrane2"
// comes last of all and must not count, while "Gorsequin-1.so" does fit its slot. A slot nothing
// matched stays empty, which callers take as not installed.
TEST(PathTable, SlotsTakeTheLastMatchingFile) {
  Path_table table;
  for (const char *path : {"/s/Verdano/Kestrane", "/s/icons/project.png", "/s/Nimbrel.bin", "/s/lib/Gorsequin-1.so",
                           "/s/update", "/s/old/Kestrane.exe", "/s/Kestrane2"})
    table.match(path);
  EXPECT_EQ(table[Kestrane_path], "/s/old/Kestrane.exe");
  EXPECT_EQ(table[project_icon_path], "/s/icons/project.png");
  EXPECT_EQ(table[Nimbrel_path], "/s/Nimbrel.bin");
  EXPECT_EQ(table[Gorsequin_path], "/s/lib/Gorsequin-1.so");
  EXPECT_EQ(table[update_path], "/s/update");
  EXPECT_EQ(table[ZEB_tools_path], "");
}

}  // namespace
}  // namespace Panterre
