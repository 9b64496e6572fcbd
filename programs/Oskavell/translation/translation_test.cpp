/*
 * Checks how ACE management events and AgMIP experiments become Verdano management and scenario
 * files. Events are built in memory or read from JSON, passed to translate_event, and then
 * examined twice: first as operations in the translation's event lists, then as text in the
 * written file. Files are written through the Document_save door from fixture_door and read back
 * with Python's configparser, so the checks do not rest on the program's own reader alone. The
 * fixtures give each test a fresh temporary folder, and the message stream collects the warnings
 * that the tests compare word for word.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Oskavell/translation/experiment_translation.h"
#include "programs/Oskavell/translation/management_translation.h"

namespace {

using Ace_event = AgMIP::Management::Events::Event;

// Binary mode keeps line ends as they are on disk, so two files compare equal only when their
// bytes do. A file that cannot be opened gives an empty text.
std::string read_text(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fills a fixed character array of an event. N is deduced from the array, so the bound always
// matches the field.
template <std::size_t N>
void set(char (&field)[N], std::string_view text) {
  // One place is kept for the terminator, because string_view::copy writes none. A six-character
  // field takes "FE001" whole, and a longer text is cut to N - 1 characters.
  const std::size_t length = std::min(text.size(), N - 1);
  text.copy(field, length);
  field[length] = '\0';
}

// Makes an event of one kind, dated YYYYDDD: the default 2001100 is 10 April 2001. The caller owns
// it, so tests that go on to fill in fields hold the pointer beside the reference they work with.
std::unique_ptr<Ace_event> event_of(const char *kind, int32_t date = 2001100) {
  auto event = std::make_unique<Ace_event>();
  event->event = kind;
  event->date.set_date32(date);
  return event;
}

// The operation of the first event of a list.
template <class Operation>
Operation &first_operation(Common_event_list &list) {
  // Two casts are needed: the list hands out its items by a general type, and the event in turn
  // holds its operation by one. The result refers to the operation itself, not to a copy.
  auto *event = dynamic_cast<Common_event *>(list.get_at(0));
  EXPECT_NE(event, nullptr);
  auto *operation = dynamic_cast<Operation *>(event->get_operation());
  EXPECT_NE(operation, nullptr);
  return *operation;
}

// The value of a key in a section of a parameter file, read by Python's
// configparser as outside programs read these files (the value's first
// word: validated numbers carry their caption and hint after the value).
std::string configparser_value(const std::filesystem::path &file, const std::string &section, const std::string &key,
                               bool whole_value = false) {
  // Only "=" separates key from value, because keys such as "tillage:count" contain a colon.
  // Interpolation is off so that a "%" stays literal, optionxform keeps the case of keys such as
  // NRCS_field_op, and latin-1 can decode any byte. The file, section and key travel as arguments,
  // so they need no quoting inside the script.
  const std::string script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(delimiters=('=',), interpolation=None)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='latin-1')\n"
      "value = p.get(sys.argv[2], sys.argv[3])\n"
      "print(value.split(' ')[0] if sys.argv[4] == 'word' else value, end='')\n";
  const test_support::Program_output result = test_support::run_program(
      {"/usr/bin/python3", "-c", script, file.string(), section, key, whole_value ? "whole" : "word"});
  // configparser passes over a file it cannot open, and the lookup then raises. A missing file,
  // section or key therefore all end in a nonzero status and in this marker, which no expected
  // value equals.
  return result.status == 0 ? result.output : "<configparser failed>";
}

// The order of the members matters: translation is built from the path of folder and from
// messages, so both must be declared before it, and they are destroyed after it.
class Management_translation : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::ostringstream messages;
  // Regimen number 1 writes "fixed.mgt"; a higher number goes into the file name. The Management
  // folder does not exist yet, and the tests leave its making to write.
  Verdano_AgMIP::Management_translation translation{(folder.path() / "Management").string(), 1, messages};
  std::string failure;
  ORVEX::Document_save door = test_support::fixture_door();
};

// Each case gives the codes and the amount of nitrogen, then the expected source, method, split,
// implement and message. An unknown fertilizer (FE010) or method (AP010) is still translated, as
// urea or as surface broadcast, and is reported.
TEST_F(Management_translation, FertilizersTakeTheirSourceMethodAndAmounts) {
  struct Case {
    const char *fecd, *feacd;
    float feamn;
    int32_t source, method;
    float NO3, NH4;
    const char *implement;
    const char *message;
  } cases[] = {
      {"FE001", "AP001", 100, Ammonium_source_cowl::ammonium_nitrate, NH4_Appl_method_cowl::surface_broadcast, 50, 50,
       "Fert applic. surface broadcast",
       "Warning: need to lookup the fractions of ammonium and nitrate N in ammonium nitrate\n"},
      {"FE003", "AP009", 40, Ammonium_source_cowl::ammonium_nitrosulfate, NH4_Appl_method_cowl::inject, 20, 20,
       "Fert applic. anhyd knife 12 in",
       "Warning: need to lookup the fractions of ammonium and nitrate N in ammonium nitro sulfate\n"},
      {"FE010", "AP003", 30, Ammonium_source_cowl::urea, NH4_Appl_method_cowl::surface_dribble, 0, 30, "",
       "The specified fertilizer is not implemented in Verdano:FE010\n"},
      {"FE051", "AP010", 25, Ammonium_source_cowl::urea, NH4_Appl_method_cowl::surface_broadcast, 0, 25, "",
       "The specified fertilizer application method is not implemented in Verdano:AP010\n"},
  };
  // A nitrate source splits the amount evenly, so 100 gives 50 of NO3 and 50 of NH4, while urea
  // puts all of its 30 or 25 into NH4.
  for (const Case &c : cases) {
    auto event_made = event_of("fertilizer");
    Ace_event &event = *event_made;
    set(event.fertilizer.fecd, c.fecd);
    set(event.fertilizer.feacd, c.feacd);
    event.fertilizer.feamn = c.feamn;
    // The message stream and the event list are shared by all the cases. Both are emptied here,
    // since the messages are compared whole and first_operation looks only at position 0.
    messages.str("");
    translation.management.fertilization_events.delete_all_items();
    EXPECT_TRUE(translation.translate_event(event));
    auto &fertilizer =
        first_operation<Verdano::Inorganic_nitrogen_operation_class>(translation.management.fertilization_events);
    EXPECT_EQ(fertilizer.ammonium_source.get(), c.source) << c.fecd;
    EXPECT_EQ(fertilizer.NH4_application_method.get(), c.method) << c.feacd;
    EXPECT_FLOAT_EQ(fertilizer.NO3_N, c.NO3);
    EXPECT_FLOAT_EQ(fertilizer.NH4_N, c.NH4);
    EXPECT_EQ(fertilizer.NRCS_field_op, c.implement);
    EXPECT_TRUE(fertilizer.NH4_volatilization_calculated);
    EXPECT_EQ(messages.str(), c.message);
  }
}

// Follows one event of each kind through translation, the written file, and a second reading and
// writing.
TEST_F(Management_translation, EveryKindOfEventGetsItsOperationAndTiming) {
  auto harvest_made = event_of("harvest", 2001250);
  Ace_event &harvest = *harvest_made;
  // A fractional percentage, chosen to show what the whole-number fates make of it below.
  harvest.harvest.hab_percent = 35.7f;
  set(harvest.harvest.harm, "HM003");
  auto tillage_made = event_of("tillage");
  Ace_event &tillage = *tillage_made;
  set(tillage.tillage.tiimp, "TI021");
  auto chisel_made = event_of("tillage");
  Ace_event &chisel = *chisel_made;
  set(chisel.tillage.tiimp, "TI026");
  auto organic_made = event_of("organic_matter");
  Ace_event &organic = *organic_made;
  set(organic.organic_matter.omcd, "RE205");
  set(organic.organic_matter.omacd, "AP010");
  set(organic.organic_matter.om_name, "straw");
  organic.organic_matter.omamt = 60;
  organic.organic_matter.omh2o = 15;
  auto automatic_made = event_of("automatic_irrigation");
  Ace_event &automatic = *automatic_made;
  automatic.automatic_irrigation.irmdp = 30;
  automatic.automatic_irrigation.ireff = 0.9f;
  automatic.automatic_irrigation.iamt = 20;
  automatic.automatic_irrigation.irthr = 0.5f;
  automatic.automatic_irrigation.irept = 1;
  auto irrigation_made = event_of("irrigation");
  Ace_event &irrigation = *irrigation_made;
  irrigation.irrigation.irval = 25;
  auto planting_made = event_of("planting", 2001120);
  Ace_event &planting = *planting_made;
  set(planting.planting.verdano_cul_id, "MZ0001");
  // The order counts for the two tillage events: "TI021" lands at position 0 of its list and
  // "TI026" at position 1, where they are looked up later.
  for (const Ace_event *event : {&harvest, &tillage, &chisel, &organic, &automatic, &irrigation, &planting})
    translation.translate_event(*event);
  // A kind of event without a counterpart is accepted and leaves no message, as the next check
  // confirms.
  EXPECT_TRUE(translation.translate_event(*event_of("weeding")));
  EXPECT_EQ(messages.str(), "");

  Verdano::Management_parameters &management = translation.management;
  auto &cut = first_operation<Verdano::Harvest_or_clipping_operation>(management.harvest_events);
  // The fates are whole numbers, each cut on its own: 35.7 gives 35, and the remaining 64.3 gives
  // 64, so the two add up to 99.
  EXPECT_EQ(cut.biomass_fate_percents.use, 35);
  EXPECT_EQ(cut.biomass_fate_percents.residue, 64);
  EXPECT_EQ(cut.biomass_fate_percents.root_dead, 100);
  EXPECT_EQ(cut.NRCS_field_op, "Harvest, hand pick");
  EXPECT_TRUE(cut.terminate_crop);
  ASSERT_EQ(management.tillage_events.count(), 2u);
  // "TI021" has no implement name. It still makes a tillage operation, with an empty name and no
  // message.
  EXPECT_EQ(first_operation<Verdano::Tillage_operation_class>(management.tillage_events).NRCS_field_op, "");
  auto *second_tillage = dynamic_cast<Common_event *>(management.tillage_events.get_at(1));
  EXPECT_EQ(dynamic_cast<Verdano::Tillage_operation_class *>(second_tillage->get_operation())->NRCS_field_op,
            "Drill, deep furrow  12 to 18 in spacing");
  auto &manure = first_operation<Verdano::Biomatter_application_operation>(management.biomatter_application_events);
  EXPECT_TRUE(manure.organic_matter_source.is(Organic_matter_source_cowl::wheat_straw));
  EXPECT_TRUE(manure.organic_N_application_method.is(Org_N_appl_method_cowl::surface_broadcast_no_incorporation));
  EXPECT_FLOAT_EQ(manure.org_N, 60);
  // Dry matter is what the water content leaves: 100 - 15 = 85.
  EXPECT_FLOAT_EQ(manure.dry_matter, 85);
  EXPECT_EQ(manure.name, "straw");
  EXPECT_EQ(manure.NRCS_field_op, "Manure spreader");
  auto &automatic_mode = first_operation<Verdano::Automatic_irrigation_mode>(management.automatic_irrigation_events);
  // The depth arrives in centimetres and is kept in metres, so 30 becomes 0.3. The efficiency and
  // the amount pass through unchanged.
  EXPECT_FLOAT_EQ(automatic_mode.depletion_observe_depth_m, 0.3f);
  EXPECT_FLOAT_EQ(automatic_mode.net_irrigation_mult, 0.9f);
  EXPECT_FLOAT_EQ(automatic_mode.amount_mm, 20);
  EXPECT_FLOAT_EQ(first_operation<Verdano::Irrigation_operation>(management.irrigation_events).amount_mm, 25);
  // A planting goes to the rotation and not to the management lists. Its sowing names the crop
  // file after the cultivar and refers to this regimen's management file, which has not been
  // written at this point.
  ASSERT_EQ(translation.rotation.sowing_events.count(), 1u);
  auto *sowing = dynamic_cast<Verdano::Sowing_event *>(translation.rotation.sowing_events.get_at(0));
  EXPECT_STREQ(sowing->sowing_operation().crop.c_str(), "..\\..\\..\\..\\Crop\\MZ0001.crp");
  EXPECT_STREQ(sowing->sowing_operation().management.c_str(), "..\\Management\\fixed.mgt");

  // Every event written is on its ACE date; configparser reads the file.
  ASSERT_TRUE(translation.write(door, failure));
  // The name is asked for after write and leads to the file that the rest of the test reads.
  const std::filesystem::path written = translation.written_file();
  EXPECT_EQ(written.filename(), "fixed.mgt");
  const std::string text = read_text(written);
  EXPECT_EQ(text.find("event_synchronization=relative"), std::string::npos);
  EXPECT_EQ(configparser_value(written, "harvest:1", "event_synchronization"), "actual_date");
  EXPECT_EQ(configparser_value(written, "harvest:1", "event_date"), "2001250");
  EXPECT_EQ(configparser_value(written, "harvest:1", "enable_for_model"), "primary_and_secondary");
  // The number is followed by its caption in the file, so only the first word is compared.
  EXPECT_EQ(configparser_value(written, "harvest:1", "use"), "35");
  // Each event's ID is its place among the file's events: none taken from
  // the clock, no two alike.
  std::set<std::string> IDs;
  // Counting the lines beside the set exposes duplicates: a repeated ID adds to the count but not
  // to the set.
  std::size_t ID_lines = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("ID=")) {
      ++ID_lines;
      // Drops the three characters of "ID=".
      IDs.insert(line.substr(3));
      EXPECT_TRUE(line.starts_with("ID=event ")) << line;
    }
  // With fewer than two IDs, the comparison for duplicates would prove nothing.
  EXPECT_GT(ID_lines, 1u);
  EXPECT_EQ(IDs.size(), ID_lines) << text;
  // The whole value is asked for because the name contains blanks; its first word alone would be
  // "Drill,". The double blank must survive too.
  EXPECT_EQ(configparser_value(written, "tillage:2", "NRCS_field_op", true), "Drill, deep furrow  12 to 18 in spacing");
  EXPECT_EQ(configparser_value(written, "management", "tillage:count"), "2");
  EXPECT_EQ(configparser_value(written, "biomatter_application:1", "source"), "wheat_straw");
  EXPECT_EQ(configparser_value(written, "version", "release"), "17");

  // The file read back and written again is the same file.
  Verdano::Management_parameters reread;
  // Reads with the program's own reader, after configparser has judged the same file.
  ASSERT_TRUE(ORVEX::VV_File(written.string().c_str()).get(reread));
  EXPECT_EQ(reread.harvest_events.count(), 1u);
  const std::filesystem::path again = folder.path() / "again.mgt";
  ASSERT_TRUE(test_support::write_document(again.string().c_str(), reread));
  // Compares byte for byte. This can hold only if nothing in the file, IDs included, depends on
  // the moment of writing.
  EXPECT_EQ(read_text(again), text);
}

TEST_F(Management_translation, ASecondRegimenDoesNotReplaceTheFirst) {
  // Shares the folder and the message stream with the fixture's translation; only the regimen
  // number differs.
  Verdano_AgMIP::Management_translation second{(folder.path() / "Management").string(), 2, messages};
  auto irrigation_made = event_of("irrigation");
  Ace_event &irrigation = *irrigation_made;
  irrigation.irrigation.irval = 10;
  translation.translate_event(irrigation);
  ASSERT_TRUE(translation.write(door, failure));
  ASSERT_TRUE(second.write(door, failure));
  EXPECT_EQ(std::filesystem::path(translation.written_file()).filename(), "fixed.mgt");
  EXPECT_EQ(std::filesystem::path(second.written_file()).filename(), "fixed_2.mgt");
  EXPECT_EQ(configparser_value(folder.path() / "Management" / "fixed.mgt", "management", "irrigation:count"), "1");
  // The second regimen received no event. Its file is written all the same, with a count of 0,
  // which also shows that the first one's irrigation did not leak into it.
  EXPECT_EQ(configparser_value(folder.path() / "Management" / "fixed_2.mgt", "management", "irrigation:count"), "0");
}

TEST_F(Management_translation, AFolderThatCannotBeMadeIsNamed) {
  // A file stands where the folder should be.
  std::ofstream(folder.path() / "Management") << "in the way";
  EXPECT_FALSE(translation.write(door, failure));
  // Only the end of the path is looked for, since the temporary folder's name differs from run to
  // run.
  EXPECT_NE(failure.find("Management/fixed.mgt"), std::string::npos) << failure;
  // The file in the way must come through the failed attempt unchanged.
  EXPECT_EQ(read_text(folder.path() / "Management"), "in the way");
}

TEST_F(Management_translation, AFileThatCannotBeWrittenIsNamedWithItsCause) {
  const std::string target = (folder.path() / "Management/fixed.mgt").string();
  // A folder is made at the very path of the file. Its parent therefore exists, and the failure
  // comes from opening the file, not from making the folder.
  std::filesystem::create_directories(target);
  EXPECT_FALSE(translation.write(door, failure));
  EXPECT_EQ(failure, "cannot write the management file " + target + ": Is a directory");
}

// ---- Experiments --------------------------------------------------------------

class Experiment_translation : public ::testing::Test {
protected:
  // Reads one experiment object and writes its scenario into the folder.
  void translate(const std::string &json, const std::string &name) {
    // A new experiment for each call, so one test can translate several without fields carrying
    // over.
    AgMIP::Experiment experiment(map);
    std::istringstream in(json);
    // As the reader does for the elements of "experiments".
    experiment.expect_structure(false);
    experiment.read(in);
    // The experiment's folder has to exist before write, which does not make it; the test with the
    // "gone" folder relies on that.
    std::filesystem::create_directories(folder.path() / name);
    Verdano_AgMIP::Experiment_translation translation;
    std::string failure;
    EXPECT_TRUE(translation.write(door, experiment, (folder.path() / name).string(), failure)) << failure;
  }
  std::string scenario_value(const std::string &name, const std::string &section, const std::string &key) {
    // Returns the whole value, with any caption that follows a number.
    return configparser_value(folder.path() / name / ".Verdano_scenario", section, key, true);
  }

  test_support::Temporary_folder folder;
  AgMIP::Map map;
  ORVEX::Document_save door = test_support::fixture_door();
};

// The folder "gone" is never made. The message must name the file, the folder and the system's
// reason.
TEST_F(Experiment_translation, AScenarioThatCannotBeWrittenIsNamedWithItsCause) {
  const std::string path = (folder.path() / "gone/.Verdano_scenario").string();
  Verdano_AgMIP::Experiment_translation translation;
  std::string failure;
  EXPECT_FALSE(translation.write(door, AgMIP::Experiment(map), (folder.path() / "gone").string(), failure));
  EXPECT_EQ(failure, "cannot write the scenario file " + path + ": cannot write in the folder " +
                         (folder.path() / "gone").string() + ": No such file or directory");
}

TEST_F(Experiment_translation, WritesTheScenarioOfTheExperiment) {
  translate(R"({"exname":"KSAS8101","local_name":"Ashland","soil_id":"KS01","wst_id":"KSAS","farea":"25000",
                "sdat":"19820415","exp_dur":"2"})",
            "KSAS8101");
  // 15 April is day 105 of 1982. Two years later it is day 106, because 1984 is a leap year: the
  // duration moves the calendar date and does not add 730 days.
  EXPECT_EQ(scenario_value("KSAS8101", "simulation", "starting_date"), "1982105");
  EXPECT_EQ(scenario_value("KSAS8101", "simulation", "stop_date"), "1984106");
  // An farea of 25000 becomes a size of 2.5, a factor of 10000. The three characters leave out the
  // caption after the number.
  EXPECT_EQ(scenario_value("KSAS8101", "field", "size").substr(0, 3), "2.5");
  EXPECT_EQ(scenario_value("KSAS8101", "parameter_filenames", "soil"), "..\\..\\Database\\Soil\\KS01.VD_soil");
  EXPECT_EQ(scenario_value("KSAS8101", "parameter_filenames", "weather"), "..\\..\\Database\\Weather\\KSAS.zeb");
  // Of these fields the experiment gives only local_name; the others keep their label with nothing
  // after it.
  EXPECT_EQ(scenario_value("KSAS8101", "scenario", "description"),
            "local_name:Ashland | site: | tr_name: | people: | in: | institution: | data_source: | id_field: | "
            "fl_name:");
  // The experiment says nothing about submodels, CO2 or outputs, so these checks and the ones
  // after them pin the defaults.
  EXPECT_EQ(scenario_value("KSAS8101", "submodels", "hourly"), "1101110");
  EXPECT_EQ(scenario_value("KSAS8101", "submodels", "run_nitrogen"), "true");
  EXPECT_EQ(scenario_value("KSAS8101", "submodels", "run_erosion"), "false");
  EXPECT_EQ(scenario_value("KSAS8101", "CO2", "enable"), "true");
  EXPECT_EQ(scenario_value("KSAS8101", "optimization_output", "carbon_sequestered"), "true");
}

TEST_F(Experiment_translation, EndsOnEndaAndStartsOnSdatAlone) {
  translate(R"({"exname":"A","sdat":"19820415","enda":"19830101","exp_dur":"5"})", "A");
  // The explicit end wins over the duration: five years from the start would have ended in 1987.
  EXPECT_EQ(scenario_value("A", "simulation", "ending_date"), "1983001");
  translate(R"({"exname":"B","sdat":"19820415"})", "B");
  EXPECT_EQ(scenario_value("B", "simulation", "starting_date"), "1982105");
  // With neither an end nor a duration, the scenario ends on the day it starts.
  EXPECT_EQ(scenario_value("B", "simulation", "ending_date"), "1982105");
  translate(R"({"exname":"C","sdat":"19840229","exp_dur":"1"})", "C");
  // 29 February 1984 has no match in 1985. The end is day 59, 28 February, and not 1 March, which
  // is day 60.
  EXPECT_EQ(scenario_value("C", "simulation", "ending_date"), "1985059");
}

// Translated_events hands each event to the translation while the array is being read, so the
// array itself stays empty.
TEST(Translated_events, TranslatesEachEventAndKeepsNone) {
  std::ostringstream messages;
  Verdano_AgMIP::Management_translation translation("", 1, messages);
  Verdano_AgMIP::Translated_events events(translation);
  std::istringstream in(R"([{"event":"irrigation","date":"19820501","irval":"30"},
                            {"event":"fertilizer","date":"19820502","fecd":"FE010","feacd":"AP001","feamn":"20"}])");
  events.read(in);
  EXPECT_TRUE(events.get_elements().is_empty());
  EXPECT_EQ(translation.management.irrigation_events.count(), 1u);
  // The unknown FE010 is reported below, yet its event is still added to the list.
  EXPECT_EQ(translation.management.fertilization_events.count(), 1u);
  EXPECT_EQ(messages.str(), "The specified fertilizer is not implemented in Verdano:FE010\n");
}

}  // namespace
