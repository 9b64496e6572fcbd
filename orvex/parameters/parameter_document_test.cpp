/*
 * Builds a small tree of crop, soil and level files in a temporary folder and asks, for a table of
 * level files, whether each counts as a document of the kind crop. A null reason in the table
 * means acceptance; otherwise the text has to appear within the reason returned.
 */
#include "orvex/parameters/parameter_document.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

TEST(foreign_document_reason, AFileIsOfTheKindWhenItOrAFileItInheritsHoldsTheKindsSection) {
  test_support::Temporary_folder folder;
  folder.make_folder("Database/Crop");
  folder.make_folder("levels/one");
  folder.write("Database/Crop/wheat.crp", "[crop]\ndescription=wheat\n");
  folder.write("Database/Soil.sil", "[soil]\nname=loam\n");
  // With through_a_level.crp this makes a chain of two steps. The name is taken from levels/one,
  // not from the folder of the file that began the search, and its backslashes have to work as
  // separators.
  folder.write("levels/one/mid.crp", "[inherit]\n0=..\\..\\Database\\Crop\\wheat.crp\n");
  // It names itself, so cycle.crp ends through the depth limit and not by finding a section.
  folder.write("levels/loop.crp", "[inherit]\n0=loop.crp\n");
  struct Case {
    const char *name;
    const char *text;
    const char *reason;  // a part of it; null: of the kind
  } cases[] = {
      {"own.crp", "[crop]\ndescription=x\n", nullptr},
      {"own_case.crp", "\xEF\xBB\xBF[CROP]\r\n", nullptr},
      {"inherits.crp", "[inherit]\n0=../Database/Crop/wheat.crp\n", nullptr},
      {"through_a_level.crp", "[inherit]\r\n1=one\\mid.crp\r\n", nullptr},
      {"second_inherited.crp", "[inherit]\n0=../Database/Soil.sil\n1=../Database/Crop/wheat.crp\n", nullptr},
      {"soil_level.vdn", "[inherit]\n0=../Database/Soil.sil\n[soil]\nname=x\n",
       "it has no [crop] section, nor has a file it inherits"},
      {"missing_base.crp", "[inherit]\n0=../base.vdn\n[soil]\nname=loam\n",
       "it has no [crop] section, and the file it inherits, ../base.vdn, cannot be read"},
      {"inherit_only.crp", "[inherit]\n0=gone.crp\n", "the file it inherits, gone.crp, cannot be read"},
      {"cycle.crp", "[inherit]\n0=loop.crp\n", "it has no [crop] section"},
      {"soil.sil", "[soil]\nname=loam\n", "it has no [crop] section"},
      {"letter.txt", "Dear crop,\n", "it has no [section] lines"},
      {"empty.crp", " \n\n", "it is empty"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(std::string("levels/") + c.name, c.text);
    const std::optional<std::string> reason = ORVEX::foreign_document_reason(path, "crop");
    if (!c.reason) {
      EXPECT_FALSE(reason) << *reason;
    } else {
      // The assertion stops the test before a missing reason is dereferenced.
      ASSERT_TRUE(reason);
      EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
    }
  }
}

}  // namespace
