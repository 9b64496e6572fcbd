#include "convert/zeb_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

class Plain_convertor : public ZEB_convertor {
public:
  Plain_convertor(std::ostream &out, std::ostream &errors) : ZEB_convertor(0, nullptr, out, errors) {}
  int import() override { return 0; }
  int export_() override { return 0; }
};

class ZEB_convertor_databases : public ::testing::Test {
protected:
  void SetUp() override { convertor.response.ZEB_filename = folder / "databases/any.zeb"; }
  std::ostringstream out, errors;
  Plain_convertor convertor{out, errors};
  test_support::Temporary_folder folder;
};

TEST_F(ZEB_convertor_databases, AStationKeepsItsDatabaseAndStationsNamingOneFileShareIt) {
  folder.make_folder("databases");
  bool created = false;
  ZEB::Station_database *first = convertor.get_station_ZEB_file("ABCD", created);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(convertor.get_station_ZEB_file("ABCD", created), first);
  EXPECT_FALSE(created);
  // Keys that differ in case name one file (file names resolve without
  // regard to case), so they share its database.
  EXPECT_EQ(convertor.get_station_ZEB_file("abcd", created), first);
  EXPECT_FALSE(created);
  // A new database is checked without a trial file: a file beside it keeps its contents.
  const std::string beside = folder.write("databases/WXYZ.ZEB.probe", "kept");
  EXPECT_NE(convertor.get_station_ZEB_file("WXYZ", created), first);
  EXPECT_TRUE(created);
  EXPECT_EQ(test_support::read_file(beside).value_or(""), "kept");
  // A second key whose file is already open gets that database, not a second one on the file.
  const std::string file = folder / "databases/ABCD.ZEB";
  EXPECT_EQ(convertor.get_station_ZEB_file("EFGH", created, &file), first);
  EXPECT_FALSE(created);
  EXPECT_EQ(convertor.get_station_ZEB_file("EFGH", created), first);
  EXPECT_EQ(convertor.station_databases.size(), 2u);
}

TEST_F(ZEB_convertor_databases, KeysThatAreNoPlainFileNameAndUnwritableFoldersMakeNoDatabase) {
  folder.make_folder("databases");
  bool created = true;
  for (const char *key : {"../escape", "a/b", "a\\b", "trailing ", "line\rend", "..", ""}) {
    errors.str("");
    EXPECT_EQ(convertor.get_station_ZEB_file(key, created), nullptr) << key;
    EXPECT_FALSE(created);
    EXPECT_NE(errors.str().find("cannot name a database file"), std::string::npos) << key;
  }
  EXPECT_FALSE(convertor.database_unwritable);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "databases"));
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.ZEB"));
  convertor.response.ZEB_filename = folder / "missing/any.zeb";
  EXPECT_EQ(convertor.get_station_ZEB_file("GOOD", created), nullptr);
  EXPECT_TRUE(convertor.database_unwritable);
  EXPECT_NE(errors.str().find("Cannot write the ZEB database \"" + (folder / "missing/GOOD.ZEB") +
                              "\": cannot write in the folder " + (folder / "missing") + ": No such file or directory"),
            std::string::npos)
      << errors.str();
}

}  // namespace
