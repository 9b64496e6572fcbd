#include "orvex/application/document_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS_FS::document_own_folder;

TEST(document_own_folder, IsTheFolderThatBelongsToTheDocumentAndNoneForAFileWithoutOne) {
  const struct {
    const char *document;
    int kind;
    const char *folder;
  } cases[] = {
      {"/w/v/Scenarios/base/.Verdano_scenario", 1, "/w/v/Scenarios/base"},
      {"/w/v/Scenarios/rainfed.vdn", 1, "/w/v/Scenarios/rainfed"},
      {"/w/v/Scenarios/RAINFED.VDN", 1, "/w/v/Scenarios/RAINFED"},
      {"/w/demo.vdp", 0, "/w/demo"},
      {"/w/Demo.VDP", 0, "/w/Demo"},
      {"/w/Format/f.FMT", 1, "/w/Format/f"},
      {"/w/Format/f.fmt", 1, "/w/Format/f"},
      {"/w/name.with.dots.vdn", 1, "/w/name.with.dots"},
      // The folder that holds a named file is shared: never the document's.
      {"/w/f2/s.Verdano_scenario", 1, "/w/f2/s"},
      {"/w/Soil/loam.VD_soil", 0, ""},
      {"/w/Rotation/r.rot", 0, ""},
      {"/w/projects/valley/.VD_project", 0, ""},
      {"/w/run.rsp", 0, ""},
      // No extension: no folder beside it (the name may be a folder itself).
      {"/w/scenario", 1, ""},
      {"/top.vdn", 1, "/top"},
      {"/.Verdano_scenario", 1, "/"},
      {"", 1, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(document_own_folder(c.document, c.kind), c.folder) << c.document;
}

class Document_folder_copy : public ::testing::Test {
protected:
  std::string at(const std::string &relative) const { return (folder.path() / relative).string(); }
  std::map<std::string, std::string> tree(const std::string &relative) const {
    std::map<std::string, std::string> entries;
    const fs::path root = folder.path() / relative;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
      const std::string name = entry->path().lexically_relative(root).string();
      if (entry->is_symlink())
        entries[name] = "-> " + fs::read_symlink(entry->path()).string();
      else if (entry->is_directory())
        entries[name + "/"] = "";
      else
        entries[name] = test_support::read_file(entry->path()).value_or("?");
    }
    return entries;
  }
  test_support::Temporary_folder folder;
};

// What goes along: files, folders and links; not the documents left out,
// not what the target holds already, no FIFO. A relative link out of the
// folder names what it reached by its full name.
TEST_F(Document_folder_copy, CopiesTheFolderButWhatIsLeftOutOrAlreadyThereAndRecordsWhatItCopied) {
  folder.write("old/.Verdano_scenario", "[scenario]\n");
  folder.write("old/Output/daily.ZEB", "out\n");
  folder.write("old/local.fmt", "fmt\n");
  folder.write("old/empty/.keep", "");
  folder.write("shared/weather.zeb", "w\n");
  fs::create_symlink("Output/daily.ZEB", at("old/inside"));
  fs::create_symlink("../shared/weather.zeb", at("old/outside"));
  fs::create_symlink("../gone", at("old/nowhere"));
  ASSERT_EQ(::mkfifo(at("old/pipe").c_str(), 0600), 0);
  folder.write("new/local.fmt", "MY OWN FORMAT\n");

  ORVEX::OS_FS::Document_folder_copy copy(at("old"), at("new"),
                                          {at("old/.Verdano_scenario"), at("new/.Verdano_scenario")});
  EXPECT_TRUE(copy.refusal().empty());
  EXPECT_FALSE(copy.empty());
  EXPECT_TRUE(copy.target_holds_entries());
  ASSERT_TRUE(copy.copy()) << copy.failure();
  const std::map<std::string, std::string> expected{
      {"Output/", ""},
      {"Output/daily.ZEB", "out\n"},
      {"empty/", ""},
      {"empty/.keep", ""},
      {"inside", "-> Output/daily.ZEB"},
      {"local.fmt", "MY OWN FORMAT\n"},
      {"nowhere", "-> ../gone"},
      {"outside", "-> " + at("shared/weather.zeb")},
  };
  EXPECT_EQ(tree("new"), expected);
  const ORVEX::Folder_copy &copied = copy.copied();
  EXPECT_EQ(copied.from, at("old"));
  EXPECT_EQ(copied.to, at("new"));
  const std::set<std::string> made{at("old/Output"),      at("old/Output/daily.ZEB"), at("old/empty"),
                                   at("old/empty/.keep"), at("old/inside"),           at("old/nowhere"),
                                   at("old/outside")};
  EXPECT_EQ(copied.copied, made);
  // A name into the old folder reaches the copy only where the copy made it.
  EXPECT_EQ(ORVEX::rebased_name("Output/daily.ZEB", at("old"), at("new"), copied), "Output/daily.ZEB");
  EXPECT_EQ(ORVEX::rebased_name("local.fmt", at("old"), at("new"), copied), "../old/local.fmt");

  copy.undo();
  EXPECT_EQ(tree("new"), (std::map<std::string, std::string>{{"local.fmt", "MY OWN FORMAT\n"}}));
  EXPECT_TRUE(copy.copied().copied.empty());
}

// Never a folder into itself: a target inside it gets nothing; a target
// above it gets all but what would land inside the folder copied.
TEST_F(Document_folder_copy, NeverCopiesAFolderIntoItself) {
  folder.write("p/sub/Output/daily.ZEB", "out\n");
  folder.write("p/sub/sub/deeper.txt", "deeper\n");
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy(at("p/sub"), at("p/sub"), {}).empty());
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy(at("p/sub"), at("p/sub/inner"), {}).empty());
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy(at("p/sub"), at("p/sub/./Output/../inner"), {}).empty());
  ORVEX::OS_FS::Document_folder_copy up(at("p/sub"), at("p"), {});
  EXPECT_TRUE(up.target_holds_entries());
  ASSERT_TRUE(up.copy()) << up.failure();
  EXPECT_EQ(test_support::read_file(at("p/Output/daily.ZEB")).value_or(""), "out\n");
  // "p/sub/sub" would land on the folder copied itself.
  EXPECT_FALSE(fs::exists(at("p/sub/deeper.txt")));
}

// A new target is made with its missing folders; a failed save removes
// them again. A file in the target's place refuses the copy; nothing to
// copy asks nothing.
TEST_F(Document_folder_copy, MakesTheTargetUndoesItAndRefusesAFileInItsPlace) {
  folder.write("a/notes.txt", "n\n");
  ORVEX::OS_FS::Document_folder_copy copy(at("a"), at("x/y/a2"), {});
  EXPECT_FALSE(copy.target_holds_entries());
  ASSERT_TRUE(copy.copy()) << copy.failure();
  EXPECT_EQ(test_support::read_file(at("x/y/a2/notes.txt")).value_or(""), "n\n");
  EXPECT_TRUE(copy.copied().copied.contains(at("a")));
  copy.undo();
  EXPECT_FALSE(fs::exists(at("x")));

  folder.write("b", "a file\n");
  const ORVEX::OS_FS::Document_folder_copy refused(at("a"), at("b"), {});
  EXPECT_EQ(refused.refusal(), "the folder " + at("b") + " cannot be made: a regular file is in its place");

  folder.make_folder("empty");
  folder.write("full/x.txt", "x\n");
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy(at("empty"), at("full"), {}).empty());
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy(at("missing"), at("full"), {}).empty());
  EXPECT_TRUE(ORVEX::OS_FS::Document_folder_copy("", at("full"), {}).empty());
}

}  // namespace
