#include "orvex/parameters/vv_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using test_records::Soil_record;

const std::string base_file = "[soil]\nname=base\npH=5.5\n[options]\nirrigated=true\ntexture=1\n";
const std::string child_file =
    "[inherit]\n0=base.VD_soil\n"
    "[soil]\nname=Clay loam\npH=6.5\nnumber_layers=3\nlayer:count=3\n"
    "[layer:1]\nthickness=0.1\n[layer:2]\nthickness=0.25\n[layer:3]\nthickness=1.5\n"
    "[options]\nirrigated=false\n";

// Reads the file into a new record and writes the record back beside it:
// neither may crash, whatever the file holds.
std::chrono::duration<double> read_and_rewrite(const test_support::Temporary_folder &folder, const std::string &text,
                                               Soil_record &record) {
  const auto start = std::chrono::steady_clock::now();
  const std::string path = folder.write("child.VD_soil", text);
  VV_File(path.c_str(), true).get(record);
  VV_File((folder / "rewritten.VD_soil").c_str()).write_record(record, false);
  return std::chrono::steady_clock::now() - start;
}

TEST(VV_File, DamagedFilesAreReadWithoutFault) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", base_file);
  test_support::Damaged_input damage(20261219);
  for (const std::string &text : damage.variants(child_file, 300)) {
    Soil_record record;
    read_and_rewrite(folder, text, record);
  }
  // The inherited file damaged as well.
  for (const std::string &text : damage.variants(base_file, 60, 16)) {
    folder.write("base.VD_soil", text);
    Soil_record record;
    read_and_rewrite(folder, child_file, record);
  }
}

TEST(VV_File, DamagedCountsOfNumberedSectionsStayBounded) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", base_file);
  for (const std::string &count : test_support::extreme_numbers()) {
    std::string text = child_file;
    text.replace(text.find("layer:count=3") + 12, 1, count);
    Soil_record record;
    const auto elapsed = read_and_rewrite(folder, text, record);
    EXPECT_LT(elapsed.count(), 2.0) << "layer:count=" << count;
    // Negative and wider than 16 bits: no elements beyond the sections read;
    // otherwise at most one element per byte of the file.
    const int32_t given = std::atoi(count.c_str());
    if (given < 0 || given > 65535) {
      EXPECT_LE(record.layers.count(), 3u) << "layer:count=" << count;
    }
    EXPECT_LE(record.layers.count(), text.size()) << "layer:count=" << count;
    EXPECT_EQ(record.name, "Clay loam") << "layer:count=" << count;
  }
}

// Each line that names a numbered section declares all of them again: a
// pass over 65535 elements of a list must not take quadratic time.
TEST(VV_File, TheLargestCountOfNumberedSectionsReadsInLinearTime) {
  test_support::Temporary_folder folder;
  // Long enough to hold that many elements (one per byte at most).
  std::string text = "[soil]\nname=many\nlayer:count=65535\n# " + std::string(70000, '-') + "\n";
  for (int i = 1; i <= 20; ++i) text += "[layer:" + std::to_string(i * 3000) + "]\nthickness=0.5\n";
  Soil_record record;
  const auto elapsed = read_and_rewrite(folder, text, record);
  EXPECT_LT(elapsed.count(), 2.0);
  EXPECT_EQ(record.layers.count(), 65535u);
}

// The count line is also the count's own entry: read a second time it must
// not raise the count past the bound of the first reading.
TEST(VV_File, ARepeatedCountStaysBounded) {
  test_support::Temporary_folder folder;
  const std::string text = "[soil]\nlayer:count=30000\n[soil]\nlayer:count=30000\n[layer:2]\nthickness=1\n";
  Soil_record record;
  read_and_rewrite(folder, text, record);
  EXPECT_LE(record.layers.count(), text.size());
  EXPECT_GE(record.layers.count(), 2u);
  // A count the file lowers is still lowered.
  Soil_record lowered;
  read_and_rewrite(folder, "[soil]\nlayer:count=3\nlayer:count=2\n", lowered);
  EXPECT_EQ(lowered.layers.count(), 3u);  // elements made for the first count stay
}

TEST(VV_File, AnInheritChainOfDamagedNamesEnds) {
  test_support::Temporary_folder folder;
  // Names that do not resolve, name folders, or name the file itself.
  const std::string text = "[inherit]\n0=\n1=" + std::string(300, 'a') + "\n2=" + folder.path().string() +
                           "\n3=child.VD_soil\n4=./child.VD_soil\n5=\x80\xFF\n[soil]\nname=own\n";
  const std::string path = folder.write("child.VD_soil", text);
  Soil_record record;
  EXPECT_TRUE(VV_File(path.c_str()).get(record));
  EXPECT_EQ(record.name, "own");
}

}  // namespace
}  // namespace ORVEX
