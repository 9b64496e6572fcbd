/*
 * Checks the options mainly in the run controller's profile: initial values, labels, reading,
 * writing and copying. Options_record wraps an options object in a record, and load and save pass
 * that record through a scenario file in a temporary folder. Values read land in the referenced
 * options object, so the tests inspect it after the record is gone. Saved files are checked as raw
 * text and through an outside reader too, so a mistake made alike in reading and writing would
 * still show.
 */
#include "Verdano/source/model_options.h"

#include <string>

#include <gtest/gtest.h>

#include "orvex/application/testdata/outside_ini.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// A scenario file holding nothing but the options.
class Options_record : public ORVEX::Data_record {
public:
  // Holds a reference, not a copy: the options must outlive the record, and a load changes the
  // caller's object.
  explicit Options_record(Verdano_Model_options &options) : Data_record("scenario"), options(options) {}
  // The base class declares its structure first, then the options add their sections to the same
  // record. for_write has to reach them unchanged, because the run controller's entries in
  // "simulation" are declared for reading but must not be written.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    options.setup_structure(*this, for_write);
    set_has_structure(true);
    return true;
  }
  Verdano_Model_options &options;
};

bool load(Verdano_Model_options &options, const std::string &path) {
  Options_record record(options);
  ORVEX::VV_File file(path.c_str());
  return file.get(record);
}

bool save(Verdano_Model_options &options, const std::string &path) {
  Options_record record(options);
  ORVEX::VV_File file(path.c_str());
  return test_support::write_document(file, record);
}

using Profile = Verdano_Model_options::Profile;

// append_label_to adds to the string it is given, so the text starts empty to end up as the label
// alone.
std::string label_of(const Enum_abstract &value) {
  std::string text;
  value.append_label_to(text);
  return text;
}

TEST(Verdano_Model_options, RunControllerDefaultsAndLabels) {
  Verdano_Model_options options(Profile::run_controller);
  // Both pointers are null in the class definition. The run controller's profile has to point them
  // at dates of its own before anything dereferences them.
  EXPECT_EQ(*options.starting_date, 2000001);
  EXPECT_EQ(*options.ending_date, 2001001);
  // The member's initial value is 7, so the 0 seen here depends on the profile given to the
  // constructor.
  EXPECT_EQ(options.hourly, 0u);
  EXPECT_EQ(options.CPF_water_percents, 2047u);
  EXPECT_EQ(label_of(options.organic_matter_and_residue_model), "V4.4");
  EXPECT_EQ(label_of(options.infiltration_model), "cascade");
  EXPECT_EQ(label_of(options.evapotranspiration_model), "automatic");
  EXPECT_EQ(label_of(options.orchard_interception_model), "Pardweth-Halvorsk");
  EXPECT_STREQ(options.output_options.c_str(), "no_options.vd_output_options");
  struct Case {
    const char *label;
    int32_t value;
  } cases[] = {{"none", 0}, {"V4.9", 1}, {"V4.4", 2}, {"V4.1", 3}, {"V4.2", 4}, {"V4.3", 5}};
  // These numbers belong to the profile's own label list, not to the enum in the class. "V4.4"
  // gives 2, which the enum calls multiple_SOM_multiple_residues, while the enum's V4_4 is 4.
  for (const Case &c : cases) {
    EXPECT_TRUE(options.organic_matter_and_residue_model.set_label(c.label)) << c.label;
    EXPECT_EQ(options.organic_matter_and_residue_model.get(), c.value) << c.label;
  }
  EXPECT_TRUE(options.infiltration_model.set_label("finite_diff"));
  // The enum's finite_diff is 3, but this profile has the label at 2, so a stored value can't be
  // compared with the enum constant here.
  EXPECT_EQ(options.infiltration_model.get(), 2);
}

TEST(Verdano_Model_options, RunControllerReadsHexPercentsBinaryHourlyAndMissingSections) {
  test_support::Temporary_folder folder;
  // hourly is read in base 2 (101 gives 5) and water_percents in base 16, with or without 0x. An
  // absent key keeps its initial value, 2047 for the percents, whereas a key with nothing after
  // the equals sign gives 0. Text that is no mask, a bare "0x" or a negative number included,
  // gives 0 and is kept in unread.
  struct Case {
    const char *text;
    uint32_t percents;
    uint32_t hourly;
    bool water;
    const char *unread = "";  // the text kept when it is no base-16 mask
  } cases[] = {
      {"[submodels]\nhourly=101\n", 2047, 5, false},
      {"[crop_production_function]\nwater_percents=7ff\nwater=true\n", 2047, 0, true},
      {"[crop_production_function]\nwater_percents=0x7FF\n", 2047, 0, false},
      {"[crop_production_function]\r\nwater_percents=3\r\n", 3, 0, false},
      {"[crop_production_function]\nwater_percents=\n[submodels]\nhourly=\n", 0, 0, false},
      {"[crop_production_function]\nwater_percents=0\n", 0, 0, false},
      {"[crop_production_function]\nwater_percents=zz\n", 0, 0, false, "zz"},
      {"[crop_production_function]\nwater_percents=7fg\n", 0, 0, false, "7fg"},
      {"[crop_production_function]\nwater_percents=-1\n", 0, 0, false, "-1"},
      {"[crop_production_function]\nwater_percents=0x\n", 0, 0, false, "0x"},
  };
  for (const Case &c : cases) {
    Verdano_Model_options options(Profile::run_controller);
    // The load must succeed for an unreadable mask as well: "zz" is recorded, not treated as a
    // failed file.
    ASSERT_TRUE(load(options, folder.write("s.vdn", c.text))) << c.text;
    EXPECT_EQ(options.CPF_water_percents, c.percents) << c.text;
    EXPECT_EQ(options.hourly, c.hourly) << c.text;
    EXPECT_EQ(options.CPF_water, c.water) << c.text;
    EXPECT_EQ(options.CPF_water_percents_unread, c.unread) << c.text;
    EXPECT_STREQ(options.CPF_irrigation_adjustment.c_str(), "<Optional (Currently not_selected)>.rcl") << c.text;
  }
}

// Older run controller files hold the output and submodels entries in
// "simulation"; the run controller reads them there and writes them only in
// their own sections.
TEST(Verdano_Model_options, RunControllerReadsOutputAndSubmodelsFromSimulation) {
  test_support::Temporary_folder folder;
  struct Case {
    const char *text;
    bool run_time_graph;
    uint32_t hourly;
    float PT_constant;
  };
  // When both sections hold hourly, the one later in the file wins: 101 followed by 11 ends as 3,
  // the reverse order as 5. The last case shows that a "simulation" section without the older keys
  // leaves a value read from "output" alone.
  const Case cases[] = {
      {"[simulation]\nrun_time_graph=false\nhourly=101\nPT_constant=1.5\n", false, 5, 1.5f},
      {"[simulation]\nhourly=101\n[submodels]\nhourly=11\n", true, 3, 1.26f},
      {"[submodels]\nhourly=11\n[simulation]\nhourly=101\n", true, 5, 1.26f},
      {"[output]\nrun_time_graph=false\n[simulation]\nstarting_date=2003001\n", false, 0, 1.26f},
  };
  for (const Case &c : cases) {
    Verdano_Model_options options(Profile::run_controller);
    ASSERT_TRUE(load(options, folder.write("s.vdn", c.text))) << c.text;
    EXPECT_EQ(options.run_time_graph, c.run_time_graph) << c.text;
    EXPECT_EQ(options.hourly, c.hourly) << c.text;
    EXPECT_FLOAT_EQ(options.Priestley_Taylor.PT_constant, c.PT_constant) << c.text;
  }
  Verdano_Model_options options(Profile::run_controller);
  const std::string path = folder.write("s.vdn", cases[0].text);
  ASSERT_TRUE(load(options, path));
  ASSERT_TRUE(save(options, path));
  const std::string text = test_support::read_file(path).value_or("");
  const auto simulation = text.find("[simulation]\n");
  ASSERT_NE(simulation, std::string::npos) << text;
  // Cuts out the text up to the next section heading. If "simulation" is the last section, find
  // returns npos and the oversized length makes substr stop at the end of the text.
  const std::string section = text.substr(simulation, text.find("\n[", simulation + 1) - simulation);
  EXPECT_EQ(section.find("hourly"), std::string::npos) << section;
  EXPECT_EQ(section.find("run_time_graph"), std::string::npos) << section;
  EXPECT_EQ(test_support::outside_ini_value(path, "submodels", "hourly"), "101");
  EXPECT_EQ(test_support::outside_ini_value(path, "output", "run_time_graph"), "false");
  // The translator's build reads them only in their own sections.
  Verdano_Model_options translator(Profile::translator);
  // The same text has run_time_graph=false under "simulation"; the value stays true because this
  // profile does not look there.
  ASSERT_TRUE(load(translator, folder.write("t.vdn", cases[0].text)));
  EXPECT_TRUE(translator.run_time_graph);
}

TEST(Verdano_Model_options, RunControllerWritesItsSectionsReadBackByOutsideReader) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "s.vdn";
  Verdano_Model_options options(Profile::run_controller);
  options.constant_organic_matter = true;
  options.hourly = 5;
  options.annual_CO2_change = 1.5f;
  options.own_starting_date = 2005001;
  ASSERT_TRUE(save(options, path));
  const std::string text = test_support::read_file(path).value_or("");
  EXPECT_NE(text.find("water_percents=7ff\n"), std::string::npos) << text;
  EXPECT_NE(text.find("hourly=101\n"), std::string::npos) << text;
  // The newlines inside the search text pin the order too: constant_organic_matter must stand
  // directly between these two keys.
  EXPECT_NE(text.find("subdivide_horizons=true\nconstant_organic_matter=true\nsalinity=false\n"), std::string::npos)
      << text;
  // The match also requires that nothing is written between enable and annual_CO2_change. It ends
  // at 1.5, so further digits after it would be accepted.
  EXPECT_NE(text.find("[CO2]\nenable=false\nannual_CO2_change=1.5"), std::string::npos) << text;
  // "start_date" is not contained in "starting_date", so this search can't be upset by the date
  // that is written.
  EXPECT_EQ(text.find("start_date"), std::string::npos) << text;
  // A date set is written; one left at its default, in a file without it, is not.
  EXPECT_EQ(test_support::outside_ini_value(path, "simulation", "starting_date"), "2005001");
  EXPECT_EQ(text.find("ending_date"), std::string::npos) << text;
  EXPECT_EQ(test_support::outside_ini_value(path, "submodels", "organic_matter_and_residue_model"), "V4.4");
  EXPECT_EQ(test_support::outside_ini_value(path, "crop_production_function", "water"), "false");
  // Reading into a fresh object proves that the values come from the file and not from the object
  // that was saved.
  Verdano_Model_options again(Profile::run_controller);
  ASSERT_TRUE(load(again, path));
  EXPECT_TRUE(again.constant_organic_matter);
  EXPECT_EQ(again.hourly, 5u);
  EXPECT_FLOAT_EQ(again.annual_CO2_change, 1.5f);
}

TEST(Verdano_Model_options, RunControllerCopyKeepsTheAdjustmentFile) {
  Verdano_Model_options source(Profile::run_controller);
  source.CPF_water = true;
  source.CPF_water_percents = 0x15;
  source.constant_organic_matter = true;
  source.own_starting_date = 1999100;
  source.CPF_irrigation_adjustment.set_cstr("/data/other.rcl");
  Verdano_Model_options target(Profile::run_controller);
  // The two objects name different files, so a copy that overwrote the target's name would be
  // noticed.
  target.CPF_irrigation_adjustment.set_cstr("/data/mine.rcl");
  target.copy_from(source);
  EXPECT_TRUE(target.CPF_water);
  EXPECT_EQ(target.CPF_water_percents, 0x15u);
  EXPECT_TRUE(target.constant_organic_matter);
  EXPECT_EQ(target.own_starting_date, 1999100);
  EXPECT_STREQ(target.CPF_irrigation_adjustment.c_str(), "/data/mine.rcl");
}

}  // namespace
