#include "orvex/parameters/vv_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using namespace std::string_literals;

using test_records::Soil_record;

const std::string base_file = "[soil]\nname=base\npH=5.5\n[options]\nirrigated=true\ntexture=1\n";
const std::string child_file =
    "[inherit]\n0=base.VD_soil\n"
    "[soil]\nname=Clay loam\npH=6.5\nnumber_layers=3\nlayer:count=3\n"
    "[layer:1]\nthickness=0.1\n[layer:2]\nthickness=0.25\n[layer:3]\nthickness=1.5\n"
    "[options]\nirrigated=false\n";

// Reads the file into a new record and writes the record back beside it:
// neither may crash, whatever the file holds.
void read_and_rewrite(const test_support::Temporary_folder &folder, const std::string &text, Soil_record &record) {
  const std::string path = folder.write("child.VD_soil", text);
  VV_File(path.c_str(), true).get(record);
  test_support::write_record_as_is((folder / "rewritten.VD_soil").c_str(), record);
}

// The most links of the layer list that a reading and a writing in linear
// time follow: each line of the file (and the writing) may pass over every
// element a few times. Starting again at the head for each element costs the
// square of the elements instead.
uint64_t linear_links(const std::string &text, uint64_t elements) {
  const auto lines = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
  return 4u * (lines + 2u) * (elements + 1u);
}

bool same_float(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The values of two records, the same.
void expect_same_values(const Soil_record &read, const Soil_record &reread) {
  EXPECT_EQ(reread.name, read.name);
  EXPECT_TRUE(same_float(reread.pH, read.pH)) << read.pH << " read back as " << reread.pH;
  EXPECT_EQ(reread.number_layers, read.number_layers);
  EXPECT_EQ(reread.irrigated, read.irrigated);
  EXPECT_EQ(reread.texture.value, read.texture.value);
  ASSERT_EQ(reread.layers.count(), read.layers.count());
  for (uint32_t i = 0; i < read.layers.count(); ++i) {
    const auto *layer = dynamic_cast<const test_records::Layer *>(read.layers.get_at(i));
    const auto *again = dynamic_cast<const test_records::Layer *>(reread.layers.get_at(i));
    ASSERT_TRUE(layer && again);
    EXPECT_TRUE(same_float(again->thickness, layer->thickness)) << "layer " << i + 1;
  }
}

// A damaged file is read, and the record written back reads as the same
// values; or it is refused (false), with its cause on the errors stream
// when the file held a line at all.
void expect_read_and_written_back_or_refused(const test_support::Temporary_folder &folder, const std::string &text) {
  SCOPED_TRACE(text);
  const std::string path = folder.write("child.VD_soil", text);
  Soil_record record;
  std::ostringstream errors;
  VV_File file(path.c_str(), true);
  file.set_errors(errors);
  if (!file.get(record)) {
    if (text.find_first_not_of(" \t\r\n") != std::string::npos && text.find('=') != std::string::npos) {
      EXPECT_FALSE(errors.str().empty());
    }
    return;
  }
  const std::string rewritten = folder / "rewritten.VD_soil";
  ASSERT_TRUE(test_support::write_record_as_is(rewritten.c_str(), record));
  Soil_record reread;
  std::ostringstream reread_errors;
  VV_File again(rewritten.c_str());
  again.set_errors(reread_errors);
  ASSERT_TRUE(again.get(reread)) << reread_errors.str();
  expect_same_values(record, reread);
}

TEST(VV_File, DamagedFilesAreReadAndWrittenBackOrRefused) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", base_file);
  test_support::Damaged_input damage(20261219);
  for (const std::string &text : damage.variants(child_file, 300))
    expect_read_and_written_back_or_refused(folder, text);
  // The inherited file damaged as well.
  for (const std::string &text : damage.variants(base_file, 60, 16)) {
    folder.write("base.VD_soil", text);
    expect_read_and_written_back_or_refused(folder, child_file);
  }
}

// Files damaged at a known place: each is refused, or read without what the
// damage took, with one message naming the damage and the file.
TEST(VV_File, AFileDamagedAtAKnownPlaceGivesItsError) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "child.VD_soil";
  struct Case {
    const char *what;
    std::string text;
    bool read;
    std::string error;
  };
  const Case cases[] = {
      {"a NUL byte inside a line", "[soil]\nname=Cl\0ay\npH=6.5\n"s, false,
       "error: " + path + " holds a NUL byte (binary data is not read as a parameter file).\n"},
      {"a line cut without its end beyond the bound", "[soil]\nname=" + std::string(1u << 21, 'x'), false,
       "error: line 2 of " + path + " is longer than 1048576 bytes; reading stopped.\n"},
      {"the inherited file missing", "[inherit]\n0=base.VD_soil\n[soil]\nname=own\n", true,
       "error: name=base.VD_soil\n resolved to=" + (folder / "base.VD_soil") + "\n not found.\n"},
      {"the file inheriting itself", "[inherit]\n0=child.VD_soil\n[soil]\nname=own\n", true,
       "error: name=child.VD_soil\n resolved to=" + path + "\n inherits itself (cycle refused).\n"},
  };
  for (const Case &c : cases) {
    folder.write("child.VD_soil", c.text);
    Soil_record record;
    std::ostringstream errors;
    VV_File file(path.c_str());
    file.set_errors(errors);
    EXPECT_EQ(file.get(record), c.read) << c.what;
    EXPECT_EQ(errors.str(), c.error) << c.what;
    EXPECT_NE(record.pH, 6.5f) << c.what;
  }
}

TEST(VV_File, DamagedCountsOfNumberedSectionsStayBounded) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", base_file);
  for (const std::string &count : test_support::extreme_numbers()) {
    std::string text = child_file;
    text.replace(text.find("layer:count=3") + 12, 1, count);
    Soil_record record;
    read_and_rewrite(folder, text, record);
    const uint64_t links = record.layers.links;
    EXPECT_LE(links, linear_links(text, record.layers.count())) << "layer:count=" << count;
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
  read_and_rewrite(folder, text, record);
  EXPECT_LE(record.layers.links, linear_links(text, 65535u));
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
