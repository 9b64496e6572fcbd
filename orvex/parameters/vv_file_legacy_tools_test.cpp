// The older syntax as the legacy import and export tools read and write it:
// what their build adds to the older-syntax profile, and the cases of it
// their files meet.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace ORVEX;

class Layer : public Item {
public:
  bool setup_structure(Data_record &record, bool) override {
    record.expect_float32("thickness", thickness);
    return true;
  }
  float thickness = 0;
};

class Layer_sections : public VV_container_enumerated_section {
public:
  // The true makes the family one-based: its first section is layer 1, held at position 0 of the
  // list.
  explicit Layer_sections(Bidirectional_list &layers) : VV_container_enumerated_section("layer", layers, true) {}
  bool setup_element_structure(Data_record &record, bool for_write, uint16_t index) override {
    // Index 2 asks for position 1; null means the list does not yet hold that layer, so one is
    // made.
    Item *item = item_at(index - 1u);
    if (!item) {
      item = new Layer();
      container.append(item);
      // Tells the base class about the new item after the append, since the item was put straight
      // into the container.
      appended_at(index - 1u);
    }
    return item->setup_structure(record, for_write);
  }
};

// A station that writes the older text forms and keeps entries it does not declare, so that a file
// read and written again still has them. The tests inspect its fields after reading.
class Station_record : public Common_parameters_data_record {
public:
  Station_record() : Common_parameters_data_record(0, "station") {
    use_older_header(4, 3, 0);
    use_older_text_forms(true);
    set_preserve_unexpected_entries(true);
  }
  bool setup_parameters(Data_record &record, bool for_write) override {
    Common_parameters_data_record::setup_parameters(record, for_write);
    record.expect_string("name", name, 128);
    record.expect_float32("height", height);
    record.expect_float64("latitude", latitude);
    // The record takes over the family object; layers_family is a plain pointer to it, null until
    // this setup has run.
    layers_family = record.expect_enumerated_section(std::make_unique<Layer_sections>(layers));
    record.set_current_section("empty");
    return true;
  }
  std::string name;
  float height = 0;
  double latitude = 0;
  Bidirectional_list layers{false, true};
  VV_enumerated_section *layers_family = nullptr;
};

// The reading is framed by get_start and get_end. The stream belongs to the caller and is left
// where reading stopped, so a second call with single_section goes on with the next section.
void read(Station_record &record, std::istream &stream, bool single_section = false) {
  record.get_start();
  VV_File reader(nullptr, true);
  reader.use_legacy_tools_rules();
  reader.read(stream, record, false, single_section);
  record.get_end();
}

void read(Station_record &record, const std::string &text) {
  std::istringstream stream(text);
  read(record, stream);
}

// Saves to a file in a temporary folder and returns its text. A file that cannot be read gives an
// empty string, so searches for expected text then fail.
std::string written(Station_record &record) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "station.loc";
  VV_File file(path.c_str(), true);
  file.use_legacy_tools_rules();
  EXPECT_TRUE(test_support::write_document(file, record));
  return platform::os::read_file(path).value_or("");
}

// The first and last characters of the header line are cut off, so "[station] trailing" names the
// section "station] trailin". The entry name=A lands there and not in the station, which is met
// later with height=2.
TEST(VV_File_legacy_tools, HeadersAreNamedByEverythingBetweenTheFirstAndLastCharacter) {
  Station_record record;
  read(record, "[station] trailing\nname=A\n[x]\nk=v\n[station]\nheight=2\n");
  EXPECT_NE(record.find_section("station] trailin"), nullptr);
  EXPECT_EQ(record.name, "");
  EXPECT_NE(record.find_section("x"), nullptr);
  EXPECT_FLOAT_EQ(record.height, 2);
}

TEST(VV_File_legacy_tools, NumberSignsArePartOfKeysAndValues) {
  Station_record record;
  read(record, "[station]\nname=Lethbridge # CDA\n#note=kept\n");
  EXPECT_EQ(record.name, "Lethbridge # CDA");
  const std::string text = written(record);
  EXPECT_NE(text.find("name=Lethbridge # CDA\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#note=kept\n"), std::string::npos) << text;
}

// Each form declares three layers, and the later layer:count=1 leaves them at three. The header
// [layer_2], with an underscore, also reaches the second layer.
TEST(VV_File_legacy_tools, EveryCountFormCountsAndNoneLowersTheCount) {
  for (const char *count : {"layers=3", "layer_count=3", "layer:count=3"}) {
    Station_record record;
    read(record, std::string("[station]\n") + count + "\nlayer:count=1\n[layer_2]\nthickness=0.5\n");
    ASSERT_NE(record.layers_family, nullptr);
    EXPECT_EQ(record.layers_family->get_count(), 3) << count;
    EXPECT_EQ(record.layers.count(), 3u) << count;
    // Starts at -1, so a second layer that is never visited cannot pass for one with the default
    // 0.
    float second = -1;
    int i = 0;
    for_each_item(record.layers, [&](Item *item) {
      if (++i == 2) second = static_cast<Layer *>(item)->thickness;
    });
    EXPECT_FLOAT_EQ(second, 0.5f) << count;
  }
}

// With two layers already in the list, a count of 0 gives 2 and not 0, so [layer:2] finds its
// element. The loop overwrites thickness at each item and ends with the last one's, here layer 2.
TEST(VV_File_legacy_tools, ACountOfZeroDeclaresTheElementsAlreadyHeld) {
  Station_record record;
  record.layers.append(new Layer());
  record.layers.append(new Layer());
  read(record, "[station]\nlayer:count=0\n[layer:2]\nthickness=4\n");
  EXPECT_EQ(record.layers_family->get_count(), 2);
  float thickness = 0;
  for_each_item(record.layers, [&](Item *item) { thickness = static_cast<Layer *>(item)->thickness; });
  EXPECT_FLOAT_EQ(thickness, 4);
}

// Later values win for the declared name and the undeclared odd alike, and the overwritten ones do
// not return in the save.
TEST(VV_File_legacy_tools, RepeatedKeysAndEmptySections) {
  Station_record record;
  read(record, "[station]\nname=first\nname=second\nodd=1\nodd=2\n");
  EXPECT_EQ(record.name, "second");
  const std::string text = written(record);
  EXPECT_EQ(text.find("name=first"), std::string::npos) << text;
  // The declared section without entries writes no header.
  EXPECT_EQ(text.find("[empty]"), std::string::npos) << text;
  // One entry per undeclared key, holding its last value.
  EXPECT_EQ(text.find("odd=1"), std::string::npos) << text;
  EXPECT_NE(text.find("odd=2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[version]\nmajor=4\nrelease=3\nminor=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[GUI]\ntop=0\nleft=0\nwidth=0\nheight=0\nactivepageindex=0\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[options]"), std::string::npos) << text;
  EXPECT_EQ(text.find("details_URL"), std::string::npos) << text;
}

// 49.6912345678 has exactly ten decimals, so the text holds it in full and the value read back is
// the same.
TEST(VV_File_legacy_tools, FloatsWithTenDecimals) {
  Station_record record;
  record.height = 1.5f;
  record.latitude = 49.6912345678;
  const std::string text = written(record);
  EXPECT_NE(text.find("height=1.5000000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("latitude=49.6912345678\n"), std::string::npos) << text;
  Station_record again;
  read(again, text);
  EXPECT_DOUBLE_EQ(again.latitude, 49.6912345678);
  EXPECT_FLOAT_EQ(again.height, 1.5f);
}

// The first reading must leave the second [station] header unread; if it took that line, the next
// reading would meet name=B without its header.
TEST(VV_File_legacy_tools, SingleSectionModeStopsBeforeTheSecondHeader) {
  std::istringstream stream("[station]\nname=A\n[station]\nname=B\n");
  Station_record first, second;
  read(first, stream, true);
  EXPECT_EQ(first.name, "A");
  read(second, stream, true);
  EXPECT_EQ(second.name, "B");
}

// The result tells whether the file could be opened, not whether it held anything: two empty lines
// give true, a missing file false.
TEST(VV_File_legacy_tools, GetSucceedsForAnyFileItOpens) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("blank.loc", "\n\n");
  VV_File file(path.c_str());
  file.use_legacy_tools_rules();
  Station_record record;
  EXPECT_TRUE(file.get(record));
  VV_File missing((folder / "none.loc").c_str());
  missing.use_legacy_tools_rules();
  EXPECT_FALSE(missing.get(record));
}

// A record of one date-time entry, formatted or not.
class Stamp_record : public Data_record {
public:
  explicit Stamp_record(bool formatted) : Data_record("stamp"), formatted(formatted) {}
  bool expect_structure(bool for_write) override {
    const bool result = Data_record::expect_structure(for_write);
    // The entry reports its outcome into status, which stays 0 when the rules in use report
    // nothing.
    expect_datetime64("when", when, formatted)->bind_to_validation_status(status);
    set_has_structure(true);
    return result;
  }
  const bool formatted;
  Date_time_clad<double> when{0.0};
  int32_t status = 0;
};

TEST(VV_File_legacy_tools, DateTimesAreWrittenWithTheirTextAndReadByEachBuildsRule) {
  // Written: the date-time number with 30 decimals, then its text in parentheses.
  for (const double stamp : {2021001.0, 2021001.5}) {
    Stamp_record record(false);
    record.when.set_datetime64(stamp);
    test_support::Temporary_folder folder;
    const std::string path = folder / "stamp.rsp";
    VV_File file(path.c_str(), true);
    file.use_legacy_tools_rules();
    ASSERT_TRUE(test_support::write_document(file, record));
    // Both numbers end up with 30 digits after the point: 30 zeros, or a 5 and 29 zeros. These
    // values are exact in a double, so no rounding digits appear.
    const std::string number =
        stamp == 2021001.0 ? "2021001." + std::string(30, '0') : "2021001.5" + std::string(29, '0');
    EXPECT_EQ(platform::os::read_file(path).value_or(""), "[stamp]\nwhen=" + number + " (2021-01-01)\n\n") << stamp;
  }
  // The later build reports 12 for a number and 1 for a date text; the earlier one leaves the
  // status at 0. Read as a number, 2021-01-01 stops at the first hyphen and gives 2021.
  const struct {
    const char *value;
    bool earlier_build, formatted;
    double expected;
    int32_t status;  // 0: not reported
  } cases[] = {
      // Whole days.
      {"2021001", true, false, 2021001.0, 0},
      {"2021001", false, false, 2021001.0, 12},
      // A time of day: the earlier build keeps the whole days only.
      {"2021001.500000000000000000000000000000 (2021-01-01)", true, false, 2021001.0, 0},
      {"2021001.500000000000000000000000000000 (2021-01-01)", false, false, 2021001.5, 12},
      // A text in the date-time's own format: the later build parses it
      // when the entry is formatted, else reads its leading number.
      {"2021-01-01", false, true, 2021001.0, 1},
      {"2021-01-01", false, false, 2021.0, 1},
      {"2021-01-01", true, false, 2021.0, 0},
  };
  for (const auto &c : cases) {
    Stamp_record record(c.formatted);
    std::istringstream stream(std::string("[stamp]\nwhen=") + c.value + "\n");
    record.get_start();
    VV_File reader(nullptr, true);
    reader.use_legacy_tools_rules(c.earlier_build);
    reader.read(stream, record, false, false);
    record.get_end();
    EXPECT_DOUBLE_EQ(record.when.get_datetime64(), c.expected) << c.value << (c.earlier_build ? " earlier" : " later");
    EXPECT_EQ(record.status, c.status) << c.value;
  }
}

}  // namespace
