/*
 * Tests the preset table, reading, writing and validation of the biomatter record, mostly by
 * putting text into a temporary folder, reading it into a record and searching the text that a
 * save produces. read_text and save work in the same folder, so a test can save over the file it
 * has just read. The last test hands a saved file to Python, to show that another INI reader
 * accepts it.
 */
#include "Verdano/source/biomass_decomposition_parameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Record = Verdano::Biomass_decomposition_parameters;
using Verdano::fast_cycling_pool;
using Verdano::ligneous_pool;
using Verdano::single_pool;
using Verdano::slow_cycling_pool;

// The fixture has the same name as the class under test, so the tests reach that class through the
// alias Record.
class Biomass_decomposition_parameters : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  bool read_text(Record &record, const std::string &text) {
    // Binary mode keeps line ends and odd bytes exactly as the test gives them. The unnamed stream
    // is destroyed at the end of this statement, so the file is flushed and closed before the
    // reader opens it.
    std::ofstream(path("in.VD_biomatter"), std::ios::binary) << text;
    ORVEX::VV_File reader(path("in.VD_biomatter").c_str());
    return reader.get(record);
  }
  // Returns the bytes of the saved file, read in binary so that two saves can be compared exactly.
  std::string save(Record &record, const std::string &name = "out.VD_biomatter") {
    ORVEX::VV_File writer(path(name).c_str());
    EXPECT_TRUE(test_support::write_document(writer, record));
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // GoogleTest makes a new fixture for each test, so no test sees another one's files.
  test_support::Temporary_folder folder;
};

// The numbers are typed out rather than taken from the preset table, so an accidental change of
// row 19 fails here.
void expect_row_19_pools(const Record &record) {
  EXPECT_FLOAT_EQ(record.fraction_of_biomass[single_pool], 1.0f);
  for (int pool : {fast_cycling_pool, slow_cycling_pool, ligneous_pool})
    EXPECT_FLOAT_EQ(record.fraction_of_biomass[pool], 0.333f);
  EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[single_pool], 30);
  EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[fast_cycling_pool], 3);
  EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[slow_cycling_pool], 7);
  EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[ligneous_pool], 70);
}

TEST_F(Biomass_decomposition_parameters, NewRecordHoldsTheStartUpPreset) {
  const Record record;
  EXPECT_FLOAT_EQ(record.nitrogen, 1.6f);
  EXPECT_FLOAT_EQ(record.carbon, 16);
  EXPECT_FALSE(record.cycling_pools);
  expect_row_19_pools(record);
  EXPECT_EQ(record.get_primary_section_name(), "manure");
  EXPECT_STREQ(Record::get_type_label(), "Verdano manure");
  EXPECT_FALSE(Record::has_associated_directory());
  EXPECT_EQ(record.get_associated_directory_kind(), 0);
}

TEST_F(Biomass_decomposition_parameters, PresetTableListsNineteenSourcesWithEqualHalfLives) {
  const auto presets = Verdano::biomass_decomposition_presets();
  EXPECT_STREQ(presets[0].list_text, "plant_residue (generally)");
  EXPECT_STREQ(presets[16].identifier, "wheat_straw");
  EXPECT_STREQ(presets[18].list_text, "soybean residue");
  // Row 19 is left out because its four times differ (30, 3, 7 and 70).
  for (int row = 0; row < Verdano::common_source_count; ++row) {
    SCOPED_TRACE(presets[row].identifier);
    EXPECT_FALSE(presets[row].cycling_pools);
    for (float days : presets[row].days_to_50_percent_decomposition)
      EXPECT_EQ(days, presets[row].days_to_50_percent_decomposition[0]);
    // Carbon is ten times nitrogen in each source row, such as 4.5 and 45. The comparison allows
    // for rounding, as 0.6f * 10 need not be exactly 6.
    EXPECT_FLOAT_EQ(presets[row].carbon, presets[row].nitrogen * 10);
  }
  EXPECT_FLOAT_EQ(presets[11].days_to_50_percent_decomposition[0], 1148);
}

TEST_F(Biomass_decomposition_parameters, ASourceKeepsThePoolChoiceAndAnUnselectedOneChangesNothing) {
  Record record;
  // Set to the opposite of what the table holds, so that a flag overwritten by apply_source would
  // show.
  record.cycling_pools = true;
  ASSERT_TRUE(record.apply_source(16));  // wheat straw
  EXPECT_TRUE(record.cycling_pools);
  EXPECT_FLOAT_EQ(record.nitrogen, 0.6f);
  EXPECT_FLOAT_EQ(record.carbon, 6);
  for (float days : record.days_to_50_percent_decomposition) EXPECT_FLOAT_EQ(days, 555);
  EXPECT_FLOAT_EQ(record.fraction_of_biomass[ligneous_pool], 0.333f);
  // These are the nearest values outside rows 0 to 19. The nitrogen check after them shows that
  // wheat straw's contents are still in place.
  EXPECT_FALSE(record.apply_source(-1));
  EXPECT_FALSE(record.apply_source(20));
  EXPECT_FLOAT_EQ(record.nitrogen, 0.6f);
}

TEST_F(Biomass_decomposition_parameters, OnlyTheManureSectionKeepsTheStartUpPools) {
  Record record;
  // The text opens with a UTF-8 byte order mark and uses CRLF line ends, neither of which may hide
  // the first section. Its values differ from the preset's 16, 1.6 and false, so each one must
  // come from the file.
  ASSERT_TRUE(read_text(record, "\xEF\xBB\xBF[manure]\r\ncarbon=40\r\nnitrogen=2\r\ncycling_pools=true\r\n"));
  EXPECT_FLOAT_EQ(record.carbon, 40);
  EXPECT_FLOAT_EQ(record.nitrogen, 2);
  EXPECT_TRUE(record.cycling_pools);
  expect_row_19_pools(record);
}

TEST_F(Biomass_decomposition_parameters, CyclingPoolsTextsRead) {
  struct Case {
    const char *text;
    bool expected;
  };
  // The text 2 counts as true just like on and TRUE, while yes and an empty value count as false.
  // Whatever spelling was read, the save writes true or false.
  for (const Case &c : {Case{"on", true}, Case{"off", false}, Case{"2", true}, Case{"", false}, Case{"0", false},
                        Case{"False", false}, Case{"TRUE", true}, Case{"yes", false}}) {
    SCOPED_TRACE(c.text);
    Record record;
    // Starting from the opposite value makes a key that was ignored fail the check.
    record.cycling_pools = !c.expected;
    ASSERT_TRUE(read_text(record, std::string("[manure]\ncycling_pools=") + c.text + "\n"));
    EXPECT_EQ(record.cycling_pools, c.expected);
    const std::string written = save(record);
    EXPECT_NE(written.find(c.expected ? "cycling_pools=true" : "cycling_pools=false"), std::string::npos) << written;
  }
}

TEST_F(Biomass_decomposition_parameters, SinglePoolFractionIsOneAfterReadsAndNeverWritten) {
  // Also where the editor keeps the keys it does not know.
  for (const bool keep_unexpected : {false, true}) {
    Record record;
    record.set_preserve_unexpected_entries(keep_unexpected);
    // single is a key the record refuses, while newer is one it does not know. Only the second may
    // survive a save, and only when unexpected entries are preserved.
    ASSERT_TRUE(read_text(record, "[fraction_of_biomass]\nsingle=0.2\nfast_cycling=0.5\nnewer=3\n"));
    EXPECT_FLOAT_EQ(record.fraction_of_biomass[single_pool], 1.0f);
    EXPECT_FLOAT_EQ(record.fraction_of_biomass[fast_cycling_pool], 0.5f);
    record.fraction_of_biomass[fast_cycling_pool] = 0.25f;        // an edit: an untouched save writes nothing
    const std::string written = save(record, "in.VD_biomatter");  // over the file read, as the editor does
    const std::size_t section = written.find("[fraction_of_biomass]");
    ASSERT_NE(section, std::string::npos);
    // The search is limited to this section because the days section has a single key of its own.
    // Were this the last section, next would be npos and substr would take the rest of the text.
    const std::size_t next = written.find('[', section + 1);
    const std::string fractions = written.substr(section, next - section);
    EXPECT_EQ(fractions.find("single"), std::string::npos) << written;
    EXPECT_EQ(fractions.find("newer=3") != std::string::npos, keep_unexpected) << written;
  }
}

TEST_F(Biomass_decomposition_parameters, WarningAndErrorRangesOfNitrogenAndCarbon) {
  Record record;
  std::string buffer;
  // 6 lies above the warning limit of 5 but inside the error range up to 100, so it warns. Carbon
  // at 120 is past its error limit of 100.
  record.nitrogen = 6;
  const ORVEX::Validation_status nitrogen = record.valid_nitrogen.validate(buffer, false);
  EXPECT_GE(nitrogen, ORVEX::warning_low_status);
  EXPECT_LE(nitrogen, ORVEX::warning_high_status);
  record.carbon = 120;
  const ORVEX::Validation_status carbon = record.valid_carbon.validate(buffer, false);
  EXPECT_GE(carbon, ORVEX::error_low_status);
  EXPECT_LE(carbon, ORVEX::error_high_status);
  // Both values lie inside the warning and the error ranges.
  record.carbon = 50;
  record.nitrogen = 4;
  EXPECT_GE(record.valid_carbon.validate(buffer, false), ORVEX::ready_status);
  EXPECT_GE(record.valid_nitrogen.validate(buffer, false), ORVEX::ready_status);
}

TEST_F(Biomass_decomposition_parameters, AnyVersionIsWrittenBackAsTheProgramsAndRoundTrips) {
  Record record;
  // The file claims version 3.2.1, has its version section after [manure] and carries an unknown
  // key, so the save has to replace the version and keep the rest readable.
  ASSERT_TRUE(read_text(record,
                        "[manure]\ndetails_URL=https://example.org/dairy\ndescription=dairy\ncarbon=35\n"
                        "nitrogen=3.5\ncycling_pools=1\nunknown=kept?\n[version]\nmajor=3\nrelease=2\nminor=1\n"
                        "[fraction_of_biomass]\nfast_cycling=0.5\nslow_cycling=0.3\nligneous=0.2\n"
                        "[days_to_50_percent_decomposition]\nsingle=362\nfast_cycling=5\nslow_cycling=50\n"
                        "ligneous=500\n"));
  // file_version keeps what the file said, while the save below writes the program's own 4.15.17.
  EXPECT_EQ(record.file_version.major, 3);
  const std::string written = save(record);
  EXPECT_NE(written.find("major=4"), std::string::npos) << written;
  EXPECT_NE(written.find("release=15"), std::string::npos);
  EXPECT_NE(written.find("minor=17"), std::string::npos);
  // The sections in declaration order.
  const std::size_t manure = written.find("[manure]"), version = written.find("[version]"),
                    fractions = written.find("[fraction_of_biomass]"),
                    days = written.find("[days_to_50_percent_decomposition]");
  ASSERT_NE(days, std::string::npos) << written;
  EXPECT_LT(manure, version);
  EXPECT_LT(version, fractions);
  EXPECT_LT(fractions, days);

  Record again;
  ASSERT_TRUE(read_text(again, written));
  EXPECT_EQ(again.details_URL, "https://example.org/dairy");
  EXPECT_EQ(again.description, "dairy");
  EXPECT_FLOAT_EQ(again.carbon, 35);
  EXPECT_FLOAT_EQ(again.nitrogen, 3.5f);
  EXPECT_TRUE(again.cycling_pools);
  // Array equality compares the floats exactly, so the digits written must read back to the very
  // same values.
  EXPECT_EQ(again.fraction_of_biomass, record.fraction_of_biomass);
  EXPECT_EQ(again.days_to_50_percent_decomposition, record.days_to_50_percent_decomposition);
  // A second save that matches byte for byte shows that reading and writing lose nothing more
  // after the first round.
  EXPECT_EQ(save(again), written);
}

TEST_F(Biomass_decomposition_parameters, DamagedFilesReadWhatTheyHold) {
  struct Case {
    const char *name;
    const char *text;
    float carbon;
  };
  // A repeated section lets the later value win, so carbon ends as 7 and not 5. A file cut in the
  // middle of a key still gives the values before the cut.
  for (const Case &c : {Case{"cut", "[manure]\ncarbon=22\nnitro", 22},
                        Case{"bad numbers", "[manure]\ncarbon=abc\nnitrogen=1e999\n", 16},
                        Case{"repeated sections", "[manure]\ncarbon=5\n[manure]\ncarbon=7\n", 7},
                        Case{"binary", "\x01\x02[\xff\xfe\n=\n[", 16}}) {
    SCOPED_TRACE(c.name);
    Record record;
    // The result is left unchecked, since only the state of the record after a damaged read
    // matters here.
    read_text(record, c.text);
    // 16 marks the cases that make no claim about carbon; they check only the single fraction and
    // the ligneous time.
    if (c.carbon != 16) {
      EXPECT_FLOAT_EQ(record.carbon, c.carbon);
    }
    EXPECT_FLOAT_EQ(record.fraction_of_biomass[single_pool], 1.0f);
    EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[ligneous_pool], 70);
  }
}

// Python's configparser (without interpolation) reads what is written.
TEST_F(Biomass_decomposition_parameters, WrittenFileParsesWithConfigparser) {
  Record record;
  // Percent signs and semicolons can have a special meaning for INI readers, so this description
  // tests that they come through as plain text.
  record.description = "50% dairy; 100% sure";
  save(record);
  // split()[0] takes the first word of a value, so text after the number does not upset float(). A
  // failed assert ends Python with a non-zero status, which is what the test looks at.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.read(sys.argv[1])\n"
      "assert c['version']['major']=='4' and c['version']['release']=='15' and c['version']['minor']=='17'\n"
      "assert c['manure']['cycling_pools']=='false'\n"
      "assert abs(float(c['manure']['carbon'].split()[0])-16)<1e-6\n"
      "assert abs(float(c['days_to_50_percent_decomposition']['ligneous'].split()[0])-70)<1e-6\n"
      "assert 'single' not in c['fraction_of_biomass']\n"
      "assert c['manure']['description']=='50% dairy; 100% sure'\n";
  std::ofstream(path("check.py")) << script;
  const auto run = test_support::run_program({"python3", path("check.py"), path("out.VD_biomatter")},
                                             test_support::Error_output{true, {}});
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
