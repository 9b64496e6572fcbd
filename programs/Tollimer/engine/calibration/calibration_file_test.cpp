// The calibration file: defaults of a plain crop file, the calibrator's
// sections and numbered sections with their older "_" spellings, the text
// forms of dates and switches, round trips, damaged files, and the search of
// seasons by year.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Parameters = Crop_calibration::Parameters;
using Season = Crop_calibration::Season_phenology;

// A value configparser read, or a mark of its absence.
std::string at(const std::map<std::string, std::string> &values, const std::string &key) {
  // Returning a text with the key in it, instead of throwing, lets a failed comparison show which
  // key the written file lacks.
  const auto found = values.find(key);
  return found == values.end() ? "(no " + key + ")" : found->second;
}

// The values of a written file as Python's configparser reads it, keyed
// "section/key"; only "=" separates a key from its value (keys hold ":").
struct Parsed {
  // Stays -1 until the Python program has run, so a test that asserts 0 cannot pass on a reader
  // that was never started.
  int status = -1;
  std::map<std::string, std::string> values;
};
// Puts a small script beside the file, runs it and takes its output apart line by line. An
// independent reader shows that the file is plain INI text, not merely something the record's own
// reader accepts. Python's configparser silently skips a file it cannot open, so status 0 with no
// values can also mean a wrong path.
Parsed read_with_configparser(const std::string &path) {
  const std::string script = path + ".py";
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before Python starts. Interpolation is off to leave "%" alone, optionxform keeps the
  // case of keys such as ZEB_filename, and latin-1 can decode any byte.
  std::ofstream(script) << "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None, strict=False, delimiters=('=',))\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='latin-1')\n"
                           "for s in c.sections():\n"
                           "    for k, v in c.items(s):\n"
                           "        print(s + '/' + k + '=' + v)\n";
  const test_support::Program_output run = test_support::run_program({"/usr/bin/python3", script, path});
  Parsed parsed;
  parsed.status = run.status;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    // The line is split at its first "=", so a value may hold more of them. A line without one,
    // such as the continuation of a value, is dropped.
    const std::size_t equal = line.find('=');
    if (equal != std::string::npos) parsed.values[line.substr(0, equal)] = line.substr(equal + 1);
  }
  return parsed;
}

// Collects the list's items in list order so that tests can index them. The cast is unchecked, so
// T must be the type the list really holds. The pointers still belong to the list and are valid
// only while their items stay in it.
template <typename T>
std::vector<T *> items(const ORVEX::Enumeration_list &list) {
  std::vector<T *> found;
  ORVEX::for_each_item(list, [&](ORVEX::Item *item) { found.push_back(static_cast<T *>(item)); });
  return found;
}

class Calibration_file : public ::testing::Test {
protected:
  // The log's name is relative, so each test moves into its own temporary folder, where its log
  // cannot meet that of another test.
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.path());  // the calibration object writes "calibration.log" here
  }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time that folder is cleaned up.
  void TearDown() override { fs::current_path(previous); }
  std::string file(const std::string &name, const std::string &text) { return folder.write(name, text); }
  // The fixture is shared by several tests. Those that save copy its text into the temporary
  // folder first and never write to this path.
  static std::string fixture() { return std::string(TESTDATA_DIR) + "/two_seasons.crp"; }
  static std::string text_of(const std::string &path) {
    // Binary mode keeps CR LF as it is, which the comparisons of line ends rely on. A file that
    // cannot be opened gives an empty text, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::Temporary_folder folder;
  fs::path previous;
};

TEST_F(Calibration_file, ACropFileWithoutCalibrationSectionsHasEveryDefault) {
  // A default-constructed date holds today's date, and the typical season's defaults are compared
  // with it.
  const ORVEX::Date_clad_32 today;
  Parameters record;
  ASSERT_TRUE(record.read_file(file("plain.crp", "[crop]\ndescription=Wheat\n[phenology]\nemergence=120\n")));
  EXPECT_EQ(record.phenology.emergence, 120);
  EXPECT_EQ(record.ZEB_filename.text(), "noname.zeb");
  EXPECT_EQ(record.observed_data_mode.get(), Crop_calibration::Observed_data_mode_labeled::typical_season_mode);
  EXPECT_EQ(record.biomass_LAI_calibration_mode.get(), Parameters::Biomass_LAI_calibration_mode_labeled::both_SLA_SLP);
  const Season &typical = record.typical_season;
  EXPECT_TRUE(typical.enabled);
  EXPECT_TRUE(typical.typical);
  // The typical season points at the record's own phenology and holds no copy, so an edit to one
  // is seen through the other. An observed season has a phenology of its own.
  EXPECT_EQ(typical.phenology, &record.phenology);
  for (const ORVEX::Date_clad_32 *date :
       {&typical.planting_date, &typical.emergence_date, &typical.tuber_initiation_date, &typical.peak_LAI_date,
        &typical.begin_flowering_date, &typical.begin_grain_filling_date, &typical.begin_rapid_fruit_growth_date,
        &typical.maturity_date})
    EXPECT_EQ(date->get_date32(), today.get_date32());
  // Complete senescence is the exception among the typical dates: it starts empty, as 0, and not
  // at today.
  EXPECT_EQ(typical.complete_senescence_date.get_date32(), 0);
  EXPECT_EQ(record.phenology_observed.count(), 0u);
  EXPECT_EQ(record.observations.count(), 0u);
  EXPECT_EQ(record.production.count(), 0u);
}

// The typical season of a file without its dates starts at today's date (the
// calibration needs one), but a save writes none of them: only a date set
// since. A file's own dates are written again with their text; the dates it
// does not give stay empty and are not written either.
TEST_F(Calibration_file, ATypicalSeasonDateIsWrittenOnlyWhenTheFileHeldItOrItWasSet) {
  const ORVEX::Date_clad_32 today;
  const char *const keys[] = {"planting_date",           "emergence_date",       "tuber_initiation_date",
                              "peak_LAI_date",           "begin_flowering_date", "begin_grain_filling_date",
                              "rapid_fruit_growth_date", "maturity_date"};
  const std::string path = file("plain.crp", "[crop]\ndescription=Wheat\n");
  Parameters record;
  ASSERT_TRUE(record.read_file(path));
  ASSERT_TRUE(record.write_file(path));
  // Saving twice shows that the first save does not turn the default dates into dates held by the
  // file, which the second would then write.
  ASSERT_TRUE(record.write_file(path));
  // The saves leave the dates in memory alone: they are still today's although the file has none.
  EXPECT_EQ(record.typical_season.planting_date.get_date32(), today.get_date32());
  auto parsed = read_with_configparser(path);
  ASSERT_EQ(parsed.status, 0);
  for (const char *key : keys)
    EXPECT_EQ(parsed.values.count(std::string("phenology_typical_season/") + key), 0u) << key << "\n" << text_of(path);
  // A date the user sets is written; the rest still are not.
  record.typical_season.maturity_date.set_YD(2001, 250);
  ASSERT_TRUE(record.write_file(path));
  parsed = read_with_configparser(path);
  // A call of rfind with position 0 that returns 0 tests how the text starts. Dates are written as
  // year times 1000 plus the day of the year, with more text after the number, so day 250 of 2001
  // starts with 2001250.
  EXPECT_EQ(at(parsed.values, "phenology_typical_season/maturity_date").rfind("2001250", 0), 0u);
  EXPECT_EQ(parsed.values.count("phenology_typical_season/planting_date"), 0u);
  // Read again: the date set, the others empty; saved, the file is the same.
  const std::string once = text_of(path);
  Parameters again;
  ASSERT_TRUE(again.read_file(path));
  EXPECT_EQ(again.typical_season.maturity_date.get_date32(), 2001250);
  // The file now has a date of the typical season, so the ones it lacks read as 0. With no such
  // date in the file, as in the first read above, they were today's.
  EXPECT_EQ(again.typical_season.planting_date.get_date32(), 0);
  ASSERT_TRUE(again.write_file(path));
  EXPECT_EQ(text_of(path), once);
  // A file with one date of its own.
  const std::string held = file("held.crp", "[phenology_typical_season]\nmaturity_date=2001250 (2001/9/7)\n");
  Parameters with_empty;
  ASSERT_TRUE(with_empty.read_file(held));
  ASSERT_TRUE(with_empty.write_file(held));
  parsed = read_with_configparser(held);
  // The whole text is compared here, not just its start: a date that was not edited keeps the
  // words in parentheses the file gave it. Day 250 of 2001 is 7 September.
  EXPECT_EQ(at(parsed.values, "phenology_typical_season/maturity_date"), "2001250 (2001/9/7)");
  EXPECT_EQ(parsed.values.count("phenology_typical_season/emergence_date"), 0u) << text_of(held);
}

// Reads the shared fixture once and checks how its older spellings, dates and switches arrive in
// the record. Many other tests build on these numbers: two observed seasons, four observations and
// two production years.
TEST_F(Calibration_file, TheFixtureReadsCountsAliasesDatesAndSwitches) {
  const ORVEX::Date_clad_32 today;
  Parameters record;
  ASSERT_TRUE(record.read_file(fixture()));
  EXPECT_EQ(record.ZEB_filename.text(), "station.zeb");
  EXPECT_EQ(record.observed_data_mode.get(),
            Crop_calibration::Observed_data_mode_labeled::experimental_measurment_mode);
  EXPECT_EQ(record.biomass_LAI_calibration_mode.get(), Parameters::Biomass_LAI_calibration_mode_labeled::only_SLA);
  EXPECT_FLOAT_EQ(record.canopy_growth_LAI_based.specific_leaf_area, 18);

  // The typical season's rapid fruit growth comes only from its own key.
  EXPECT_EQ(record.typical_season.begin_rapid_fruit_growth_date.get_date32(), 2000200);
  EXPECT_EQ(record.typical_season.planting_date.get_date32(), 2000120);

  const auto seasons = items<Season>(record.phenology_observed);
  // The size is asserted, not merely expected, because the lines below index the vector and would
  // read past its end if a season were missing.
  ASSERT_EQ(seasons.size(), 2u);
  EXPECT_TRUE(seasons[0]->enabled);
  EXPECT_FALSE(seasons[0]->typical);
  EXPECT_NE(seasons[0]->phenology, &record.phenology);
  EXPECT_EQ(seasons[0]->planting_date.get_date32(), 2001120);
  EXPECT_EQ(seasons[0]->begin_flowering_date.get_date32(), 2001180);
  // An observed season's rapid fruit growth comes only from the "begin_" key.
  EXPECT_EQ(seasons[0]->begin_rapid_fruit_growth_date.get_date32(), 2001200);
  EXPECT_EQ(seasons[0]->complete_senescence_date.get_date32(), 0);
  // A season's key is the year it matures in. Searching the list by year depends on this.
  EXPECT_EQ(seasons[0]->get_key_nat32(), 2001u);
  // The section spelled "phenology_observed_1": Off, a date with any text in
  // parentheses, and missing dates empty (never today's).
  EXPECT_FALSE(seasons[1]->enabled);
  EXPECT_EQ(seasons[1]->emergence_date.get_date32(), 2002150);
  EXPECT_EQ(seasons[1]->peak_LAI_date.get_date32(), 0);
  EXPECT_EQ(seasons[1]->complete_senescence_date.get_date32(), 0);

  // "observation_count" and "[observation_2]".
  const auto points = items<Crop_calibration::Biomass_GAI_point>(record.observations);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[2]->date.get_date32(), 2001200);
  EXPECT_FLOAT_EQ(points[2]->biomass, 6000);
  EXPECT_FLOAT_EQ(points[3]->GAI, 3.9f);
  // An observation's key is its full date number, not just its year, so several points of one
  // season keep different keys.
  EXPECT_EQ(points[1]->get_key_nat32(), 2001180u);

  const auto years = items<Crop_calibration::Season_production>(record.production);
  ASSERT_EQ(years.size(), 2u);
  EXPECT_EQ(years[1]->year, 2002);
  EXPECT_FLOAT_EQ(years[1]->yield, 8000.5f);
  EXPECT_FLOAT_EQ(years[0]->biomass_at_maturity, 12000);
  EXPECT_EQ(record.active_growth_observations.count(), 0u);
}

TEST_F(Calibration_file, SwitchesReadByTheirFirstLettersOrNumber) {
  // The cases mix upper and lower case, words and numbers. A number other than 0 switches on, as
  // "2" does, while "yes" matches none of the forms for on and reads as off.
  const struct {
    const char *text;
    bool enabled;
  } cases[] = {{"Off", false}, {"on", true},   {"ON", true},     {"2", true},   {"0", false},
               {"", false},    {"true", true}, {"False", false}, {"yes", false}};
  for (const auto &c : cases) {
    Parameters record;
    // Elements are numbered from 0, so a count of 1 calls for the section ending in ":0". The date
    // gives the section a second key, so the switch is not its sole content.
    record.read_file(file("switch.crp", std::string("[crop]\nphenology_observed:count=1\n[phenology_observed:0]\n"
                                                    "maturity_date=2001250\nenabled=") +
                                            c.text + "\n"));
    const auto seasons = items<Season>(record.phenology_observed);
    ASSERT_EQ(seasons.size(), 1u) << c.text;
    EXPECT_EQ(seasons[0]->enabled, c.enabled) << '"' << c.text << '"';
  }
}

TEST_F(Calibration_file, WritingGivesCountsInCropAndNumberedSectionsThatReadBack) {
  Parameters record;
  ASSERT_TRUE(record.read_file(fixture()));
  // The record starts with the fixture's two seasons, and this one becomes the third, at index 2.
  // It is allocated with new because the list takes it over.
  auto *third = new Season(false, new Tollimer::Phenology_parameters());
  // The typed day picks the constructor that takes a year and a day of the year: 2003 and 121 make
  // 2003121.
  third->planting_date = ORVEX::Date_clad_32(2003, uint16_t{121});
  third->maturity_date = ORVEX::Date_clad_32(2003, uint16_t{152});
  third->complete_senescence_date = ORVEX::Date_clad_32(2003, uint16_t{160});
  record.phenology_observed.append(third);
  // A name of more than 300 characters shows that neither writing nor reading cuts a long value
  // short.
  record.ZEB_filename.assign(std::string(300, 'w') + "/daily.zeb");
  const std::string path = folder / "written.crp";
  ASSERT_TRUE(record.write_file(path));

  const auto parsed = read_with_configparser(path);
  ASSERT_EQ(parsed.status, 0) << text_of(path);
  const auto &values = parsed.values;
  EXPECT_EQ(at(values, "crop/phenology_observed:count"), "3");
  EXPECT_EQ(at(values, "crop/observation:count"), "4");
  EXPECT_EQ(at(values, "crop/production:count"), "2");
  // The fixture spells this switch "Off", but a file written under a new name gets the writer's
  // own "false". Saving onto the file that was read keeps "Off", as a later test shows.
  EXPECT_EQ(at(values, "phenology_observed:1/enabled"), "false");
  EXPECT_EQ(at(values, "phenology_observed:0/enabled"), "true");
  // Three seasons are numbered 0 to 2, so a section 3 would mean that the numbering started at 1
  // or that one element too many was written.
  EXPECT_EQ(values.count("phenology_observed:3/enabled"), 0u);
  EXPECT_EQ(at(values, "phenology_observed:2/maturity_date").rfind("2003152 (", 0), 0u);
  EXPECT_EQ(at(values, "phenology_typical_season/rapid_fruit_growth_date").rfind("2000200 (", 0), 0u);
  // An empty date leaves no key at all. Written as 0 or as an empty value, it would look like
  // something the file had given.
  EXPECT_EQ(values.count("phenology_typical_season/complete_senescence_date"), 0u);
  EXPECT_EQ(at(values, "phenology_calibration/observed_data_mode"), "experimental_measurment_mode");
  EXPECT_EQ(at(values, "calibrate_biomass_LAI/biomass_LAI_calibration_mode"), "only_SLA");
  EXPECT_EQ(at(values, "calibration/ZEB_filename"), std::string(300, 'w') + "/daily.zeb");
  EXPECT_EQ(at(values, "production:1/year"), "2002");

  Parameters again;
  ASSERT_TRUE(again.read_file(path));
  EXPECT_EQ(again.ZEB_filename.text(), record.ZEB_filename.text());
  const auto seasons = items<Season>(again.phenology_observed);
  // The appended season must come back with its dates, and the switched-off one must still be
  // second, so both the content and the order survive the round trip.
  ASSERT_EQ(seasons.size(), 3u);
  EXPECT_FALSE(seasons[1]->enabled);
  EXPECT_EQ(seasons[2]->complete_senescence_date.get_date32(), 2003160);
  EXPECT_EQ(seasons[1]->emergence_date.get_date32(), 2002150);
  EXPECT_EQ(items<Crop_calibration::Biomass_GAI_point>(again.observations).at(3)->date.get_date32(), 2001220);
  EXPECT_FLOAT_EQ(items<Crop_calibration::Season_production>(again.production).at(1)->yield, 8000.5f);
  // A second write of what was read gives the same file.
  const std::string path2 = folder / "again.crp";
  // Equal bytes after a second round show that writing has settled: no value drifts, gets rounded
  // again or moves when a file is read and saved repeatedly.
  ASSERT_TRUE(again.write_file(path2));
  EXPECT_EQ(text_of(path2), text_of(path));
}

TEST_F(Calibration_file, DamagedFilesReadIntoDefaults) {
  const struct {
    const char *name;
    const char *text;
    // The number of seasons that must result. A count that is negative, made of letters or too
    // large gives none, while a usable count gives that many seasons even where their sections are
    // missing or cut short.
    std::size_t seasons;
  } cases[] = {
      {"count beyond the sections", "[crop]\nphenology_observed:count=3\n[phenology_observed:0]\nenabled=false\n", 3},
      {"negative count", "[crop]\nphenology_observed:count=-4\n[phenology_observed:0]\nenabled=false\n", 0},
      {"count of letters", "[crop]\nphenology_observed:count=many\n", 0},
      {"count beyond 16 bits", "[crop]\nphenology_observed:count=99999999\n", 0},
      {"cut short in a section", "[crop]\nphenology_observed:count=1\n[phenology_observed:0]\nplanting_da", 1},
      {"cut short in a header", "[crop]\nphenology_observed:count=1\n[phenology_obs", 1},
      {"bad dates", "[crop]\nphenology_observed:count=1\n[phenology_observed:0]\nplanting_date=(2001/5/1)\n", 1},
      {"a section without count", "[phenology_observed:0]\nenabled=false\n", 0},
  };
  for (const auto &c : cases) {
    Parameters record;
    record.read_file(file("damaged.crp", c.text));
    const auto seasons = items<Season>(record.phenology_observed);
    // For the cases that expect 0 this check alone proves the list empty. The count 99999999 would
    // become 57599 if it were cut down to 16 bits, so a result of 0 shows that it is refused, not
    // wrapped.
    ASSERT_LE(seasons.size(), c.seasons) << c.name;
    // The guard keeps back() away from an empty vector, where calling it is undefined.
    if (c.seasons > 0 && c.seasons < 10) {
      ASSERT_EQ(seasons.size(), c.seasons) << c.name;
      EXPECT_EQ(seasons.back()->maturity_date.get_date32(), 0) << c.name;
      // In the first case section 0 says false, yet the last of the three seasons is on: elements
      // without a section take the defaults and not the values of the section before them.
      EXPECT_TRUE(seasons.back()->enabled) << c.name;
    }
  }
}

TEST_F(Calibration_file, AMissingFileLeavesTheDefaults) {
  Parameters record;
  // A file that is not there is reported by the result, and the record stays usable with its
  // default values.
  EXPECT_FALSE(record.read_file(folder / "missing.crp"));
  EXPECT_EQ(record.ZEB_filename.text(), "noname.zeb");
}

TEST_F(Calibration_file, SeasonsAreFoundByTheYearTheyMatureIn) {
  Parameters record;
  ASSERT_TRUE(record.read_file(fixture()));
  // A second season maturing in 2001: the first in list order is found.
  auto *late = new Season();
  // Day 300 of 2001 gives this season the same key as the fixture's first one, so the search has
  // two candidates.
  late->maturity_date = ORVEX::Date_clad_32(2001, uint16_t{300});
  record.phenology_observed.append(late);
  Crop_calibration calibration(record);
  // The pointers are compared, so the season found must be the very object in the list and not an
  // equal copy.
  EXPECT_EQ(calibration.season_phenology_of_year(2001), items<Season>(record.phenology_observed)[0]);
  EXPECT_EQ(static_cast<Season *>(record.phenology_observed.find(2001)), items<Season>(record.phenology_observed)[0]);

  // Years without an observed season take the typical one, moved so that it
  // matures in that year.
  record.typical_season.planting_date = ORVEX::Date_clad_32(2000, uint16_t{300});
  record.typical_season.emergence_date = ORVEX::Date_clad_32(2000, uint16_t{320});
  record.typical_season.maturity_date = ORVEX::Date_clad_32(2001, uint16_t{200});
  record.typical_season.complete_senescence_date = ORVEX::Date_clad_32(0);
  // Two years in a row show that the second move does not build on the first. For 2005 planting
  // becomes 2004300 and maturity 2005200; for 2006 they are 2005300 and 2006200.
  for (const int16_t year : {int16_t{2005}, int16_t{2006}}) {
    const Season *made = calibration.season_phenology_of_year(year);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->planting_date.get_date32(), (year - 1) * 1000 + 300);
    EXPECT_EQ(made->emergence_date.get_date32(), (year - 1) * 1000 + 320);
    EXPECT_EQ(made->maturity_date.get_date32(), year * 1000 + 200);
    // An empty date must stay 0. Moved along with the others, it would turn into a number that
    // looks like a date.
    EXPECT_EQ(made->complete_senescence_date.get_date32(), 0);
    EXPECT_TRUE(made->typical);
    EXPECT_EQ(made->phenology, &record.phenology);
  }
  // Two seasons from the fixture and the late one make three: the seasons made for 2005 and 2006
  // are not added to the observed list, so a later save does not write them.
  EXPECT_EQ(record.phenology_observed.count(), 3u);
}

TEST_F(Calibration_file, TheCalibrationLogIsReplacedEmpty) {
  // The old text makes the difference visible: a log that was appended to, or never opened, would
  // leave a size above 0.
  std::ofstream("calibration.log") << "an older log\n";
  Parameters record;
  {
    Crop_calibration calibration(record);
    calibration.calibrate_biomass_LAI();
    EXPECT_TRUE(fs::exists("calibration.log"));
  }
  // The size is taken after the calibration object is gone, so that text still held in its stream
  // would have reached the file by now.
  EXPECT_EQ(fs::file_size("calibration.log"), 0u);
}

// Sections and keys the calibrator does not declare, as the crop editor,
// the model and people write them.
constexpr const char *undeclared_entries[][3] = {
    {"residue", "RUSLE2_name", "Wheat, winter"},
    {"grain_stress_period", "cold_stress_no_stress_threshold_temp", "5"},
    {"nitrogen", "biomass_to_start_dilution_max_N_conc", "1.5"},
    {"growth", "TUE_stress_sensitivity", "1.2"},
    {"phenology_observed:0", "rapid_fruit_growth_date", "2001205"},
    {"my_notes", "field", "north plot"},
};

TEST_F(Calibration_file, WhatTheRecordDoesNotDeclareIsWrittenBackWithBothLineEnds) {
  std::string added;
  // Each entry gets its own section header, even where the fixture already has that section, as
  // with "phenology_observed:0". Keys of a repeated section must therefore survive as well.
  for (const auto &entry : undeclared_entries)
    added += std::string("[") + entry[0] + "]\n" + entry[1] + "=" + entry[2] + "\n";
  for (const bool crlf : {false, true}) {
    std::string text = text_of(fixture()) + added;
    // After the insertion the line feed stands one place further on, so the search resumes at two
    // past the old position; from one past it, the same line feed would be found forever. Lines
    // that already end with CR LF get a second CR here, which must not reach the saved file.
    if (crlf)
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, "\r");
    const std::string path = file("kept.crp", text);
    Parameters record;
    ASSERT_TRUE(record.read_file(path));
    // The edit gives the save something to write. The undeclared entries have to survive a real
    // change and not merely a file left as it was.
    record.phenology.emergence = 155;  // an edit, and the rest untouched
    ASSERT_TRUE(record.write_file(path));
    const auto parsed = read_with_configparser(path);
    ASSERT_EQ(parsed.status, 0) << text_of(path);
    for (const auto &entry : undeclared_entries)
      EXPECT_EQ(at(parsed.values, std::string(entry[0]) + "/" + entry[1]), entry[2]) << "CRLF " << crlf;
    // The new number is followed by a space and more text, so the check covers just the start. The
    // trailing space rules out a longer number such as 1550.
    EXPECT_EQ(at(parsed.values, "phenology/emergence").rfind("155 ", 0), 0u);
    // Sections and counts under their older names are the record's own:
    // written once, under the new name, with the text the file gave.
    EXPECT_EQ(at(parsed.values, "phenology_observed:1/enabled"), "Off");
    EXPECT_EQ(at(parsed.values, "observation:2/biomass").rfind("6000", 0), 0u);
    // If an old spelling stayed beside the new one, the file would hold two versions of the same
    // element, and a reader could pick up the stale one.
    for (const char *older : {"phenology_observed_1/enabled", "observation_2/biomass", "crop/observation_count"})
      EXPECT_EQ(parsed.values.count(older), 0u) << older << " CRLF " << crlf;
    // A second save changes nothing.
    const std::string once = text_of(path);
    // The line ends are the file's (the fixture's lines end with CR LF),
    // every line so ended, never going into the values.
    std::size_t line_ends = 0, CR_LF_ends = 0;
    // Counts the line feeds and how many have a CR in front. The test for a position above 0 keeps
    // the index from going below the start when the text begins with a line feed.
    for (std::size_t at = once.find('\n'); at != std::string::npos; at = once.find('\n', at + 1)) {
      ++line_ends;
      if (at > 0 && once[at - 1] == '\r') ++CR_LF_ends;
    }
    // The added lines end with LF alone in the first round, so equal counts mean that the save
    // brought a mixed file to a single kind of line end.
    EXPECT_EQ(CR_LF_ends, line_ends) << "CRLF " << crlf;
    EXPECT_EQ(once.find("\r\r"), std::string::npos);
    // A fresh record is used, so the comparison covers what the saved file says and not what the
    // first record still had in memory.
    Parameters again;
    ASSERT_TRUE(again.read_file(path));
    ASSERT_TRUE(again.write_file(path));
    EXPECT_EQ(text_of(path), once);
  }
}

// A window's save: while another program holds the file's lock, or after
// another program changed the file since it was read, nothing is written
// and the outcome says which; a save that may replace the changed file
// writes it.
TEST_F(Calibration_file, AWindowsSaveNeverWaitsAndTellsAHeldOrChangedFile) {
  const std::string path = file("held.crp", text_of(fixture()));
  Parameters record;
  ASSERT_TRUE(record.read_file(path));
  record.phenology.emergence = 155;
  // These options make a save give up at once on a held lock, as a window must not freeze.
  // Replacing a changed file is left at its default, which refuses.
  const Parameters::Save_options window{.lock_without_waiting = true};
  {
    // A flock lock belongs to the open file description, so this second open conflicts with the
    // save although both happen in one process. That lets the test play the other program.
    const int holder = ::open(path.c_str(), O_RDWR);  // another program's lock
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const Parameters::Save_outcome outcome = record.save_file(path, window);
    ::close(holder);
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(outcome.held_by_another_program);
    // The two reasons are told apart: a held file can be tried again later, while a changed one
    // needs a decision on whose content to keep.
    EXPECT_FALSE(outcome.changed_since_read);
    EXPECT_EQ(text_of(path), text_of(fixture()));
  }
  const std::string theirs = text_of(fixture()) + "[my_notes]\nfield=north plot\n";
  file("theirs.crp", theirs);
  // The new content is written under another name and then renamed over the path, so the path
  // leads to a different file than the one that was read. The save has to notice this by looking
  // at the path again.
  fs::rename(folder / "theirs.crp", path);
  const Parameters::Save_outcome outcome = record.save_file(path, window);
  EXPECT_FALSE(outcome.written);
  EXPECT_FALSE(outcome.held_by_another_program);
  EXPECT_TRUE(outcome.changed_since_read);
  // The refused save has to leave the other program's text whole, the added notes included.
  EXPECT_EQ(text_of(path), theirs);
  // The same save goes through once replacing is allowed, which shows that the refusal before came
  // from the change alone and that the record kept its edit.
  ASSERT_TRUE(record.save_file(path, {.lock_without_waiting = true, .replace_changed_file = true}).written);
  Parameters again;
  ASSERT_TRUE(again.read_file(path));
  EXPECT_EQ(again.phenology.emergence, 155);
}

// Content the record does not declare is carried over only from the file it was read from. A
// different file that happens to exist at the target name contributes nothing, or the notes of two
// crops would be mixed.
TEST_F(Calibration_file, AFileWrittenUnderAnotherNameIsReplacedNotMergedWith) {
  const std::string source = file("source.crp", "[crop]\ndescription=mine\n[my_notes]\nfield=north plot\n");
  const std::string other = file("other.crp", "[crop]\ndescription=theirs\n[their_notes]\nfield=south plot\n");
  Parameters record;
  ASSERT_TRUE(record.read_file(source));
  ASSERT_TRUE(record.write_file(source));  // the file read keeps its own
  EXPECT_NE(text_of(source).find("[my_notes]\nfield=north plot"), std::string::npos);
  ASSERT_TRUE(record.write_file(other));
  const std::string written = text_of(other);
  // Both sides are checked: the other file's section is gone, and the description is the one of
  // the record that was saved.
  EXPECT_EQ(written.find("their_notes"), std::string::npos) << written;
  EXPECT_NE(written.find("description=mine"), std::string::npos) << written;
}

TEST_F(Calibration_file, ARemovedElementIsNotBroughtBackUnderItsOlderName) {
  const std::string path = file("removed.crp", text_of(fixture()));
  Parameters record;
  ASSERT_TRUE(record.read_file(path));
  record.phenology_observed.remove(record.phenology_observed.get_at(1));  // read from [phenology_observed_1]
  // The later element goes first. Removing index 2 before index 3 would move the last observation
  // down to 2 and leave nothing at 3.
  record.observations.remove(record.observations.get_at(3));
  record.observations.remove(record.observations.get_at(2));  // read from [observation_2]
  ASSERT_TRUE(record.write_file(path));
  const std::string written = text_of(path);
  // The old and new spellings of the headers are both looked for, and so are values of the removed
  // elements, because the content could also come back under a different header.
  for (const char *gone : {"[phenology_observed_1]", "[phenology_observed:1]", "[observation_2]", "[observation:2]",
                           "2002125", "biomass=6000"})
    EXPECT_EQ(written.find(gone), std::string::npos) << gone;
  Parameters again;
  ASSERT_TRUE(again.read_file(path));
  // One of two seasons and two of four observations are left, so the counts were lowered along
  // with the sections. A count left too high would bring back elements filled with defaults.
  EXPECT_EQ(again.phenology_observed.count(), 1u);
  EXPECT_EQ(again.observations.count(), 2u);
}

TEST_F(Calibration_file, AnOlderFilesKeysAreWrittenUnderTheirNewNamesOnly) {
  // An older file: [crop] kc moves to the declared [transpiration] kc;
  // at_pt_limit moves to a key this record does not declare, so it stays.
  const std::string path =
      file("older.crp", "[version]\nmajor=3\nrelease=0\nminor=0\n[crop]\nkc=0.77\nat_pt_limit=0.91\n");
  Parameters record;
  ASSERT_TRUE(record.read_file(path));
  // The value already sits in its new place in memory after reading, before any save: the move is
  // part of reading an older file.
  EXPECT_FLOAT_EQ(record.kc, 0.77f);
  record.phenology.emergence = 155;  // a save that writes
  ASSERT_TRUE(record.write_file(path));
  const auto parsed = read_with_configparser(path);
  ASSERT_EQ(parsed.status, 0);
  // Only the start is compared, since 0.77 has no exact float form and may be written with more
  // digits.
  EXPECT_EQ(at(parsed.values, "transpiration/kc").rfind("0.7", 0), 0u);
  EXPECT_EQ(parsed.values.count("crop/kc"), 0u);
  // An old key with no declared new home keeps its name and its exact text, so nothing is lost for
  // programs that still know it.
  EXPECT_EQ(at(parsed.values, "crop/at_pt_limit"), "0.91");
  // The file came in with major 3 and leaves with 4, so the version it states agrees with the
  // names its keys now have.
  EXPECT_EQ(at(parsed.values, "version/major"), "4");
}

}  // namespace
