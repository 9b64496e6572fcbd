/*
 * Checks what a map read from JSON holds against values taken from the same file by jq, an
 * independent reader, and against fixed values for dates and defaults. The fixture writes the JSON
 * file with a Python script before its test, so that test needs python3 and jq on the machine. The
 * later tests use short inline JSON or add entries directly, and cover repeated keys, alternative
 * key names, compact dates and the version sections.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "VD_suite/AgMIP/ace_records.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace AgMIP;

// Goes through the provided structures in order and stops at the first of the wanted type, or
// gives null. The map still owns the result, so it must not be used after the map is gone.
template <typename T>
T *first_of(const AgMIP::Map &map) {
  for (const auto &structure : map.get_provided())
    if (auto *found = dynamic_cast<T *>(structure.get())) return found;
  return nullptr;
}

// Gives null both for an index past the end and for an element of another type, so one check by
// the caller covers both cases.
template <typename T>
T *element(const ORVEX::JSON::Object::Array &array, uint32_t index) {
  return index < array.get_elements().count() ? dynamic_cast<T *>(array.get_elements().get_at(index)) : nullptr;
}

// Inside this unnamed namespace the plain name Map means this fixture and hides the one brought in
// by the using directive. That is why the tests write AgMIP::Map in full.
class Map : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string file = folder / "ace.json";
  void SetUp() override {
    const test_support::Program_output made =
        test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/ace_fixture.py", file});
    // A fatal failure in SetUp keeps the test body from running, so no test reads a file that was
    // not made.
    ASSERT_EQ(made.status, 0);
  }
  // jq's value of the filter (raw, one line).
  std::string jq(const std::string &filter) {
    // The -r option prints strings without their JSON quotes, so the text can be compared directly
    // with a field.
    const test_support::Program_output result = test_support::run_program({"jq", "-r", filter, file});
    EXPECT_EQ(result.status, 0) << "jq (package jq) " << filter;
    // jq ends its output with a newline, which would make every string comparison fail.
    std::string text = result.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // std::stof throws if the text does not start with a number, for example the "null" that jq
  // prints for a missing key, so a wrong filter stops the test and is not taken as 0.
  float jq_float(const std::string &filter) { return std::stof(jq(filter)); }
};

TEST_F(Map, ReadsIntoTheACEClassesWithJqsValues) {
  AgMIP::Map map;
  std::ifstream in(file);
  map.read(in);
  EXPECT_TRUE(map.get_read_outcome().complete) << map.get_read_outcome().problem;

  auto *experiments = first_of<AgMIP::Map::Experiments>(map);
  ASSERT_NE(experiments, nullptr);
  ASSERT_EQ(experiments->get_elements().count(), 1u);
  auto *experiment = element<Experiment>(*experiments, 0);
  ASSERT_NE(experiment, nullptr);
  EXPECT_EQ(experiment->exname, jq(".experiments[0].exname"));
  EXPECT_EQ(experiment->trt_name, jq(".experiments[0].trt_name"));
  EXPECT_EQ(experiment->acmo.pdate, jq(".experiments[0].pdate"));
  // 31 days of January, 28 of February and 15 of March make day 74.
  EXPECT_EQ(experiment->sdat.get_date32(), 1982074);  // 15 March 1982
  EXPECT_FLOAT_EQ(experiment->fl_lat, jq_float(".experiments[0].fl_lat"));
  EXPECT_EQ(std::to_string(experiment->rotation), jq(".experiments[0].rotation"));
  // A member in the file that no class declares must not show up as an entry.
  EXPECT_EQ(experiment->get_current_section()->find_entry("unknown_member"), nullptr);

  // Management events, each kind in its own fields.
  ASSERT_NE(experiment->management, nullptr);
  Management::Events *events = experiment->management->get_events();
  ASSERT_NE(events, nullptr);
  // The count is compared as text because jq returns text. The fixed indexes used below rely on
  // the order of the events in the file.
  ASSERT_EQ(std::to_string(events->get_elements().count()), jq(".experiments[0].management.events | length"));
  using Event = Management::Events::Event;
  const Event *planting = element<Event>(*events, 0), *irrigation = element<Event>(*events, 1),
              *tillage = element<Event>(*events, 2), *harvest = element<Event>(*events, 3);
  // Also fails if an element has an unexpected type, and it guards the dereferences that follow.
  ASSERT_TRUE(planting && irrigation && tillage && harvest);
  EXPECT_EQ(planting->event, jq(".experiments[0].management.events[0].event"));
  EXPECT_STREQ(planting->planting.crid, jq(".experiments[0].management.events[0].crid").c_str());
  EXPECT_FLOAT_EQ(planting->planting.plpop, jq_float(".experiments[0].management.events[0].plpop"));
  EXPECT_STREQ(irrigation->irrigation.irop, jq(".experiments[0].management.events[1].irop").c_str());
  EXPECT_FLOAT_EQ(irrigation->irrigation.irval, jq_float(".experiments[0].management.events[1].irval"));
  // Day 91 is 1 April 1982, after 90 days in January to March.
  EXPECT_EQ(irrigation->date.get_date32(), 1982091);
  EXPECT_EQ(tillage->notes, jq(".experiments[0].management.events[2].ti_op_name"));
  EXPECT_STREQ(harvest->harvest.harm, jq(".experiments[0].management.events[3].harm").c_str());
  EXPECT_FLOAT_EQ(harvest->harvest.harea, jq_float(".experiments[0].management.events[3].harea"));
  EXPECT_EQ(harvest->notes, jq(".experiments[0].management.events[3].ha_comments"));
  EXPECT_STREQ(harvest->harvest.hacom, "t");  // a fixed text of width 1 is cut

  // Initial conditions with their layers in file order.
  auto *conditions = first_of<Initial_conditions>(map);
  ASSERT_NE(conditions, nullptr);
  EXPECT_EQ(conditions->icpcr, jq(".experiments[0].initial_conditions.icpcr"));
  ASSERT_NE(conditions->get_layers(), nullptr);
  ASSERT_EQ(conditions->get_layers()->get_elements().count(), 2u);
  using Conditions = Initial_conditions::Layer_array::Conditions;
  // Uses the second layer, so a mix-up in the order of the layers would show.
  EXPECT_FLOAT_EQ(element<Conditions>(*conditions->get_layers(), 1)->icbl,
                  jq_float(".experiments[0].initial_conditions.soilLayer[1].icbl"));

  // The experiment's weather widens the experiment's date range.
  auto *weather = first_of<Weather>(map);
  ASSERT_NE(weather, nullptr);
  EXPECT_EQ(weather->wst_id, jq(".experiments[0].weather.wst_id"));
  // The file gives this station no name, so the default of the class must survive the read.
  EXPECT_EQ(weather->wst_name, "anonymous");
  // The daily records themselves are not kept, so the range is the trace they leave: 1 to 10
  // January 1982. The experiment's sdat, day 74, lies outside it, which shows that the range comes
  // from the weather alone.
  EXPECT_EQ(experiment->date_range.earliest.get_date32(), 1982001);
  EXPECT_EQ(experiment->date_range.latest.get_date32(), 1982010);

  // Soils with layers and \u escapes.
  auto *soils = first_of<AgMIP::Map::Soils>(map);
  ASSERT_NE(soils, nullptr);
  auto *soil = element<Soil>(*soils, 0);
  ASSERT_NE(soil, nullptr);
  EXPECT_EQ(soil->soil_id, jq(".soils[0].soil_id"));
  EXPECT_EQ(soil->soil_name, jq(".soils[0].soil_name"));
  EXPECT_FLOAT_EQ(soil->soil_lat, jq_float(".soils[0].soil_lat"));
  ASSERT_NE(soil->get_layers(), nullptr);
  using Layer = Soil::SoilLayer::Layer_properties;
  EXPECT_FLOAT_EQ(element<Layer>(*soil->get_layers(), 1)->slbdm, jq_float(".soils[0].soilLayer[1].slbdm"));
  EXPECT_EQ(element<Layer>(*soil->get_layers(), 0)->slmh, jq(".soils[0].soilLayer[0].slmh"));

  // The weathers list: stations share its date range and keep their defaults.
  auto *weathers = first_of<AgMIP::Map::Weathers>(map);
  ASSERT_NE(weathers, nullptr);
  ASSERT_EQ(std::to_string(weathers->get_elements().count()), jq(".weathers | length"));
  EXPECT_EQ(element<Weather>(*weathers, 0)->wst_name, jq(".weathers[0].wst_name"));
  EXPECT_EQ(element<Weather>(*weathers, 1)->wst_id, "unknown");
  // From 31 December 1979 to 5 January 1980. The range crosses a year end, where comparing only
  // the day numbers, 365 and 5, would swap the two limits.
  EXPECT_EQ(weathers->date_range.earliest.get_date32(), 1979365);
  EXPECT_EQ(weathers->date_range.latest.get_date32(), 1980005);

  // Managements.
  auto *regimens = first_of<AgMIP::Map::Management_regimens>(map);
  ASSERT_NE(regimens, nullptr);
  auto *management = element<Management>(*regimens, 0);
  ASSERT_TRUE(management && management->get_events());
  auto *fertilizer = element<Event>(*management->get_events(), 0);
  ASSERT_NE(fertilizer, nullptr);
  EXPECT_STREQ(fertilizer->fertilizer.fecd, jq(".managements[0].events[0].fecd").c_str());
  EXPECT_FLOAT_EQ(fertilizer->fertilizer.feamn, jq_float(".managements[0].events[0].feamn"));
}

// The later of two equal keys wins, so slbdm ends as 1.45 and not 1.3. A single "soil" at the top
// level is found without a soils list, and "Experiments" with a capital letter is accepted as
// well.
TEST(ACE_records, RepeatedKeysAndTopLevelMembers) {
  AgMIP::Map map;
  std::istringstream in(R"({"soil": {"soil_id": "S", "soilLayer": [{"slbdm": 1.3, "slbdm": 1.45}]},
                            "Experiments": [{"exname": "E"}]})");
  map.read(in);
  auto *soil = first_of<Soil>(map);
  ASSERT_TRUE(soil && soil->get_layers());
  auto *layer = element<Soil::SoilLayer::Layer_properties>(*soil->get_layers(), 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(layer->slbdm, 1.45f);
  EXPECT_EQ(soil->soil_id, "S");
  auto *experiments = first_of<AgMIP::Map::Experiments>(map);
  ASSERT_TRUE(experiments);
  EXPECT_EQ(element<Experiment>(*experiments, 0)->exname, "E");
}

TEST(ACE_records, ReadsTheTranslatorsKeysAndCompactDates) {
  AgMIP::Map map;
  // Mixes quoted and unquoted numbers, as in "10000" and 12.5, since both forms must reach a float
  // field. The keys tr_name, cul_id, hapc and habpc are second names for fields that also have
  // another key.
  std::istringstream in(R"({"Experiments": [{"exname": "E", "tr_name": "Rainfed", "farea": "10000",
      "fl_lat": 12.5, "sdat": "19820401", "enda": "19820230",
      "management": {"events": [{"event": "planting", "cul_id": "IB0035"},
                                {"event": "harvest", "hapc": 95, "habpc": "12.5"}]}}]})");
  map.read(in);
  auto *experiments = first_of<AgMIP::Map::Experiments>(map);
  ASSERT_NE(experiments, nullptr);
  const auto *experiment = element<Experiment>(*experiments, 0);
  ASSERT_NE(experiment, nullptr);
  EXPECT_EQ(experiment->trt_name, "Rainfed");
  EXPECT_FLOAT_EQ(experiment->farea, 10000);
  EXPECT_FLOAT_EQ(experiment->fl_lat, 12.5f);  // unquoted, and the last member too
  EXPECT_EQ(experiment->sdat.get_date32(), 1982091);
  EXPECT_EQ(experiment->enda.get_date32(), 0);  // 30 February: no date
  ASSERT_TRUE(experiment->management && experiment->management->get_events());
  using Event = Management::Events::Event;
  const auto *planting = element<Event>(*experiment->management->get_events(), 0);
  const auto *harvest = element<Event>(*experiment->management->get_events(), 1);
  ASSERT_TRUE(planting && harvest);
  EXPECT_STREQ(planting->planting.verdano_cul_id, "IB0035");  // all six characters
  EXPECT_FLOAT_EQ(harvest->harvest.hap_percent, 95);
  EXPECT_FLOAT_EQ(harvest->harvest.hab_percent, 12.5f);

  struct Case {
    const char *text;
    int32_t date;
  };
  // The cases are a leap day (31 + 29 = 60), 29 February in a common year, the last day of a year,
  // a thirteenth month, seven digits, and a letter O in place of a zero. The four that are not
  // dates must give 0.
  for (const Case &c : {Case{"19800229", 1980060}, Case{"19810229", 0}, Case{"19821231", 1982365}, Case{"19821301", 0},
                        Case{"1982041", 0}, Case{"1982O401", 0}}) {
    // Starts at 1 so that a result of 0 proves that set_str wrote it and did not leave the date
    // untouched.
    ORVEX::Date_clad_32 date(1);
    Compact_date_entry("d", date).set_str(c.text);
    EXPECT_EQ(date.get_date32(), c.date) << c.text;
  }
}

TEST(Experiment, DeclaresEachKeyOnceAndReadsVersionFromEitherSection) {
  // Declared before the experiment that refers to it, so it is destroyed after it.
  AgMIP::Map map;
  Experiment_with_version experiment(map);
  // The sections and their entries exist only after this call, so it has to come before
  // find_section.
  experiment.expect_structure(false);
  // An exact count, so adding or removing a declared key in that section means changing this
  // number too.
  EXPECT_EQ(experiment.find_section("experiment")->get_entries().count(), 71u);  // "tr_name" too
  // Both spellings are accepted as section names and must lead to the same field. Each turn uses a
  // new experiment, so a value left by the first name cannot make the second one pass.
  for (const char *name : {"version", "verion"}) {
    AgMIP::Map other_map;
    Experiment_with_version other(other_map);
    other.expect_structure(false);
    // The value goes in as text and must come out as the number 17, which shows that the entry is
    // bound to version.release.
    other.find_section(name)->add_entry("release", "17", false);
    EXPECT_EQ(other.version.release, 17) << name;
  }
}

}  // namespace
