/*
 * Checks the crop record from the outside: each file test puts a short text into a temporary
 * folder, reads it into a record, looks at the fields and then saves the record. What was saved is
 * read by an independent parser into a map keyed "section/key", so the tests can tell a key with a
 * wrong value from one that should not be there at all. Saving can itself change the record, so
 * the order of checks before and after written matters. The last two tests run the Verdano and
 * Tollimer records side by side, on one older file and on the fallow crop.
 */
#include "programs/Tollimer/engine/crop_parameters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_parameters;
namespace labels = Tollimer::crop_labels;

// GoogleTest builds a new fixture for each test, so every test has its own folder object and file
// names need to be unique only within one test.
class Crop_parameters_file : public ::testing::Test {
protected:
  // Binary mode keeps the bytes as given, which the CR LF cases rely on. The stream is a temporary
  // that is closed at the end of its statement, so the file is complete before its path is
  // returned. An existing file of that name is replaced.
  std::string file(const std::string &name, const std::string &text) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // False means that nothing was read, as for a missing file; odd values inside a file are not
  // reported here.
  static bool read(Crop_parameters &crop, const std::string &path) { return ORVEX::VV_File(path.c_str()).get(crop); }
  static bool write(Crop_parameters &crop, const std::string &path) {
    return test_support::write_document(path.c_str(), crop);
  }
  // Reads in binary mode so that a change in line ends shows up in a comparison.
  static std::string text_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes the record, checks the file with configparser and returns its
  // values.
  std::map<std::string, std::string> written(Crop_parameters &crop, const std::string &name) {
    // The name may be that of a file that already exists, and the record is then saved over it;
    // the description test uses this to save back to the file it has read.
    const std::string path = folder / name;
    // These are EXPECT checks because the ASSERT forms return without a value and so do not
    // compile in a function that returns a map.
    EXPECT_TRUE(write(crop, path));
    const auto parsed = test_support::read_with_configparser(path);
    EXPECT_EQ(parsed.status, 0);
    return parsed.values;
  }
  test_support::Temporary_folder folder;
};

// The number that starts a written value (the entry's captions follow it).
double number(const std::map<std::string, std::string> &values, const std::string &key) {
  // stod stops at the first character that cannot belong to the number, so the captions do no
  // harm. A missing key makes at() throw, and a value that starts with no number makes stod throw;
  // either way the test fails.
  return std::stod(values.at(key));
}

// The version 4.12.19 marks the text as current, so no old key is converted. WUE_changes=true is
// needed for the 7.5 to be used at all.
const char *const seed_crop =
    "[version]\nmajor=4\nrelease=12\nminor=19\n"
    "[crop]\ndescription=Winter wheat\nmodel=crop\nharvested_part=seed\nland_use=SMALL_GRAIN\nlinger=45\n"
    "[phenology]\nemergence=120\nflowering=1100\npeak_LAI=1150\nfilling=1200\nmaturity=1650.5\nbase_temp=0\n"
    "[transpiration]\nkc=0.45\n"
    "[growth]\nWUE_changes=true\nTUE_at_1pKa_VPD=6\nTUE_at_1pKa_VPD_veg=7.5\nmax_RUE_mode=total_radiation\n"
    "RUE_max=3.2\n"
    "[vernalization]\nenabled=true\nend=45\n"
    "[harvest_index]\nunstressed=0.42\nflowering_sensitivity=0.9\nfilling_duration=35\n"
    "[hardiness]\nenabled=true\nsalvageable_days_before_maturity=3\ndamage_cold_temp=-7\n";

// Covers a current file on its whole way: read, saved, read again and saved again. The keys that
// belong to tubers and fruit crops must not appear for a seed crop.
TEST_F(Crop_parameters_file, ASeedCropRoundTripsAndWritesOnlyItsKeys) {
  Crop_parameters crop;
  ASSERT_TRUE(read(crop, file("wheat.crp", seed_crop)));
  EXPECT_EQ(crop.harvested_part.get(), labels::seed);
  EXPECT_EQ(crop.phenology.emergence, 120);
  EXPECT_FLOAT_EQ(crop.phenology.maturity, 1650.5f);
  EXPECT_FLOAT_EQ(crop.get_kc(), 0.45f);
  EXPECT_EQ(crop.linger, 45);
  // The argument picks between the two values of the file, 6 and 7.5; this works only because the
  // file sets WUE_changes.
  EXPECT_FLOAT_EQ(crop.get_TUE_at_1pKa_VPD(false), 6);
  EXPECT_FLOAT_EQ(crop.get_TUE_at_1pKa_VPD(true), 7.5f);
  EXPECT_FLOAT_EQ(crop.get_RUE_max(), 3.2f);
  EXPECT_TRUE(crop.vernalization->enabled);
  EXPECT_FLOAT_EQ(crop.get_damage_cold_temperature(), -7);
  EXPECT_FALSE(crop.deciduous);  // only a fruit crop is deciduous
  EXPECT_TRUE(crop.harvests_yield());

  const auto values = written(crop, "written.crp");
  EXPECT_EQ(values.at("version/major"), "4");
  EXPECT_EQ(values.at("version/release"), "12");
  EXPECT_EQ(values.at("version/minor"), "19");
  EXPECT_EQ(values.at("crop/description"), "Winter wheat");
  EXPECT_EQ(values.at("crop/harvested_part"), "seed");
  // Goes through number() since a written number may be followed by captions, which a comparison
  // with plain text would trip over.
  EXPECT_EQ(number(values, "phenology/emergence"), 120);
  EXPECT_EQ(number(values, "harvest_index/filling_duration"), 35);
  EXPECT_TRUE(values.count("harvest_index/flowering_sensitivity"));
  EXPECT_TRUE(values.count("growth/light_to_biomass_units"));
  EXPECT_TRUE(values.count("growth/light_to_biomass_units_shown"));
  EXPECT_TRUE(values.count("root/max_root_depth"));
  // Keys of other kinds of crop, and the older places morphology/max_root_depth and
  // growth/opt_temp_for_growth. Each would show that the writer had declared more than this crop
  // needs.
  for (const char *absent :
       {"phenology/tuber_init", "phenology/rapid_fruit_growth", "harvest_index/tuber_init_sensitivity",
        "harvest_index/tuber_growth_sensitivity", "crop/deciduous", "fruit/grape", "dormancy/chill_requirement",
        "canopy_characteristics/initial_width", "layout/row_spacing", "morphology/max_root_depth",
        "growth/opt_temp_for_growth"})
    EXPECT_EQ(values.count(absent), 0u) << absent;

  // Read back, every value equal; written again, the same text.
  Crop_parameters again;
  ASSERT_TRUE(read(again, folder / "written.crp"));
  EXPECT_EQ(again.phenology.filling, 1200);
  EXPECT_FLOAT_EQ(again.get_TUE_at_1pKa_VPD(true), 7.5f);
  EXPECT_FLOAT_EQ(again.get_unstressed_harvest_index(), 0.42f);
  EXPECT_EQ(again.hardiness->salvageable_days_before_maturity, 3);
  EXPECT_TRUE(write(again, folder / "again.crp"));
  // The first saved file is the reference and not seed_crop, because saving adds keys that the
  // short text leaves out. Equal text here means that a further round trip loses and adds nothing.
  EXPECT_EQ(text_of(folder / "again.crp"), text_of(folder / "written.crp"));
}

// Reads the same old keys twice, once without a version and once under 4.12.19. The version alone
// decides whether they are converted.
TEST_F(Crop_parameters_file, SupersededKeysConvertOnlyInOlderFiles) {
  // Three kinds of change are covered: a key that moves to another section (kc), one that gets a
  // new name in its section (salvagable_days), and one that changes its name and meaning of place
  // together with the normalisation (class, which becomes harvested_part).
  const std::string old_keys =
      "[crop]\nkc=0.6\nclass=tuber\nmax_root_depth=1.2\n"
      "[hardiness]\nsalvagable_days=3\n"
      "[morphology]\nsurface_root_density=4.5\n";
  Crop_parameters old;
  ASSERT_TRUE(read(old, file("old.crp", old_keys)));
  EXPECT_FLOAT_EQ(old.get_kc(), 0.6f);
  EXPECT_EQ(old.harvested_part.get(), labels::tuber);
  EXPECT_FLOAT_EQ(old.get_max_root_depth(), 1.2f);
  EXPECT_FLOAT_EQ(old.root.surface_root_density, 4.5f);
  // Stops the test if the section is missing, because the next line goes through the pointer.
  ASSERT_TRUE(old.hardiness);
  EXPECT_EQ(old.hardiness->salvageable_days_before_maturity, 3);
  const auto values = written(old, "converted.crp");
  EXPECT_FLOAT_EQ(number(values, "transpiration/kc"), 0.6f);
  EXPECT_EQ(values.at("crop/harvested_part"), "tuber");
  EXPECT_EQ(number(values, "hardiness/salvageable_days_before_maturity"), 3);
  // The old spelling must be gone as well; if both keys were saved, a later reader could find two
  // values for one setting.
  EXPECT_EQ(values.count("hardiness/salvagable_days"), 0u);
  EXPECT_EQ(number(values, "root/surface_root_density"), 4.5);
  EXPECT_EQ(values.count("morphology/surface_root_density"), 0u);
  // The tuber came from the old class key, so these keys also show that the conversion takes
  // effect before the set of written keys is chosen.
  EXPECT_TRUE(values.count("phenology/tuber_init"));  // a tuber's keys
  EXPECT_TRUE(values.count("harvest_index/tuber_growth_sensitivity"));
  EXPECT_EQ(values.count("crop/kc"), 0u);

  Crop_parameters current;
  ASSERT_TRUE(read(current, file("current.crp", std::string("[version]\nmajor=4\nrelease=12\nminor=19\n") + old_keys)));
  // 0.5 is the constructed default, so the 0.6 under [crop] was left alone.
  EXPECT_FLOAT_EQ(current.get_kc(), 0.5f);
  // The tuber of the class key is ignored too, and a crop without a harvested part becomes a seed
  // crop.
  EXPECT_EQ(current.harvested_part.get(), labels::seed);
}

// The text names no harvested part, life cycle or stem type, so fruit_part, perennial and woody
// all follow from model=fruit.
TEST_F(Crop_parameters_file, AFruitCropReadsItsFruitLayoutAndHardinessSections) {
  Crop_parameters grape;
  ASSERT_TRUE(read(grape, file("grape.crp",
                               "[crop]\nmodel=fruit\nland_use=ROW_CROPS\n[fruit]\ngrape=true\nmax_fruit_load=15000\n"
                               "[layout]\nrow_spacing=3\n[vernalization]\nend=40\n[hardiness]\nenabled=false\n"
                               "[canopy_characteristics]\nfruit_damage_cold_temp=-3\n")));
  EXPECT_EQ(grape.harvested_part.get(), labels::fruit_part);
  EXPECT_EQ(grape.life_cycle.get(), labels::perennial);
  EXPECT_EQ(grape.stem_type.get(), labels::woody);
  // The file says ROW_CROPS, but for a fruit crop the land use is set to value 0.
  EXPECT_EQ(grape.land_use.get(), labels::FALLOW);
  EXPECT_TRUE(grape.deciduous);
  // The file does contain [vernalization] with end=40; a fruit crop ends without the section all
  // the same.
  EXPECT_FALSE(grape.vernalization || grape.photoperiod || grape.salinity || grape.residue || grape.nitrogen);
  // Hardiness is present but disabled here, and the accessor still returns -3, since it tests only
  // the pointer.
  EXPECT_FLOAT_EQ(grape.get_fruit_damage_cold_temperature(), -3);
  const auto values = written(grape, "grape_written.crp");
  EXPECT_EQ(number(values, "fruit/max_fruit_load"), 15000);
  EXPECT_EQ(number(values, "layout/row_spacing"), 3);
  EXPECT_EQ(values.at("crop/deciduous"), "true");
  EXPECT_EQ(number(values, "canopy_characteristics/fruit_damage_cold_temp"), -3);
  EXPECT_TRUE(values.count("dormancy/chill_requirement"));
  EXPECT_TRUE(values.count("phenology/rapid_fruit_growth"));
  for (const char *absent : {"vernalization/end", "photoperiod/start", "nitrogen/fixation", "salinity/tolerance_P",
                             "residue/carbon_fraction", "leaf/fract_LAI_mature", "growth/early_growth_limit_temp"})
    EXPECT_EQ(values.count(absent), 0u) << absent;
  Crop_parameters again;
  ASSERT_TRUE(read(again, folder / "grape_written.crp"));
  EXPECT_FLOAT_EQ(again.fruit.max_fruit_load, 15000);
  // layout is an optional section, so this also relies on the second read having created it.
  EXPECT_FLOAT_EQ(again.layout->row_spacing, 3);
}

// Each row gives a file text and the harvested part expected after reading. Without a part the
// result is seed; PASTURE turns root into leaf; tuber is kept, while deciduous=true is dropped.
TEST_F(Crop_parameters_file, ReadingNormalisesTheHarvestedPart) {
  const struct {
    const char *text;
    int32_t harvested_part;
  } cases[] = {
      {"[crop]\nmodel=crop\n", labels::seed},
      {"[crop]\nmodel=crop\nharvested_part=root\nland_use=PASTURE\n", labels::leaf},
      {"[crop]\nmodel=crop\ndeciduous=true\nharvested_part=tuber\n", labels::tuber},
  };
  // All cases use one file name, each replacing the text of the one before, with a new record so
  // that nothing carries over.
  for (const auto &c : cases) {
    Crop_parameters crop;
    ASSERT_TRUE(read(crop, file("case.crp", c.text)));
    EXPECT_EQ(crop.harvested_part.get(), c.harvested_part) << c.text;
    EXPECT_FALSE(crop.deciduous) << c.text;
    // Without [hardiness] no hardiness, and none written.
    EXPECT_FALSE(crop.hardiness);
    // The 0 comes from the null pointer; the default inside a Hardiness would be -10.
    EXPECT_EQ(crop.get_lethal_cold_temperature(), 0);
  }
  Crop_parameters pasture;
  // No model is named, so this also shows that the constructed default behaves as model=crop.
  ASSERT_TRUE(read(pasture, file("pasture.crp", "[crop]\nland_use=PASTURE\n")));
  EXPECT_FALSE(pasture.harvests_yield());
  const auto values = written(pasture, "pasture_written.crp");
  EXPECT_EQ(values.at("crop/harvested_part"), "leaf");
  EXPECT_EQ(values.at("crop/description"), "-");
  EXPECT_TRUE(values.count("harvest_index/growth_sensitivity"));
  EXPECT_EQ(values.count("hardiness/enabled"), 0u);

  Crop_parameters crop;
  // Each setting contradicts another: vernalization is enabled with an end of 0, photoperiod is
  // enabled with start and end both 0, and a _veg value is given although WUE_changes is off.
  ASSERT_TRUE(read(crop, file("switches.crp",
                              "[vernalization]\nenabled=true\nend=0\n[photoperiod]\nenabled=1\nstart=0\nend=0\n"
                              "[growth]\nmax_RUE_mode=unspecified\nlight_to_biomass=0.0025\nWUE_changes=false\n"
                              "TUE_at_1pKa_VPD_veg=9\n")));
  EXPECT_FALSE(crop.vernalization->enabled);
  EXPECT_FALSE(crop.photoperiod->enabled);
  // With the mode unspecified the value is derived from light_to_biomass: 0.0025 kg/MJ times 1000
  // is 2.5. The float product need not be exact, hence the tolerance.
  EXPECT_NEAR(crop.get_RUE_max(), 2.5, 1e-5);
  EXPECT_EQ(crop.max_RUE_mode.get(), labels::photosynthetically_active_radiation);
  EXPECT_FLOAT_EQ(crop.get_TUE_at_1pKa_VPD(true), 5);  // WUE_changes off: the main value
}

// A file without a description, or with an empty one, saved with no value
// changed stays as it is, bytes and time; a save that changes a value
// writes the description as "-".
TEST_F(Crop_parameters_file, AnEmptyDescriptionIsWrittenAsADashOnlyWhenTheFileChanges) {
  // The third case has CR LF line ends, which a save that rebuilt the text could turn into LF.
  const struct {
    const char *name;
    const char *text;
  } cases[] = {
      {"no description", "[crop]\nmodel=crop\nharvested_part=seed\n[phenology]\nemergence=120\n"},
      {"empty description", "[crop]\ndescription=\nmodel=crop\n[phenology]\nemergence=120\n"},
      {"empty description, CR LF", "[crop]\r\ndescription=\r\nmodel=crop\r\n[phenology]\r\nemergence=120\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file("plain.crp", c.text);
    // An old time, which any write would change.
    const fs::file_time_type old_time = fs::last_write_time(path) - std::chrono::hours(24 * 400);
    // The time is moved back by 400 days, so even a save within the same clock tick would be
    // noticed.
    fs::last_write_time(path, old_time);
    {
      // The inner block ends the life of this record before the bytes and the time are compared.
      Crop_parameters crop;
      ASSERT_TRUE(read(crop, path));
      ASSERT_TRUE(write(crop, path));
      // The dash belongs to the file only; the record in memory keeps its empty description.
      EXPECT_TRUE(crop.description.empty());
    }
    EXPECT_EQ(text_of(path), c.text);
    EXPECT_EQ(fs::last_write_time(path), old_time);
    Crop_parameters crop;
    ASSERT_TRUE(read(crop, path));
    // 120 becomes 125, a real change, so this time the file has to be written.
    crop.phenology.emergence = 125;
    const auto values = written(crop, "plain.crp");
    EXPECT_EQ(values.at("crop/description"), "-");
    EXPECT_EQ(number(values, "phenology/emergence"), 125);
  }
}

// model=crop with harvested_part=fruit is the mixed case: reading keeps the optional sections and
// saving removes them.
TEST_F(Crop_parameters_file, AHarvestedPartFruitDropsItsSectionsWhenWritten) {
  Crop_parameters crop;
  ASSERT_TRUE(read(crop, file("crop.crp", "[crop]\nmodel=crop\nharvested_part=fruit\n")));
  // Checked before saving, because written changes the record and the pointer is null afterwards.
  EXPECT_TRUE(crop.vernalization);
  const auto values = written(crop, "fruit_part.crp");
  EXPECT_EQ(values.count("vernalization/enabled"), 0u);
  EXPECT_EQ(values.count("photoperiod/enabled"), 0u);
  EXPECT_EQ(values.count("nitrogen/fixation"), 0u);
  // The sections are gone from the record as well as from the file, so code that saves a record
  // must not hold on to pointers into them.
  EXPECT_FALSE(crop.vernalization || crop.photoperiod || crop.nitrogen);
}

// Asks only that reading ends, that a record that was read has a definite harvested part, and that
// the saved result can still be parsed.
TEST_F(Crop_parameters_file, DamagedFilesReadWithoutHarm) {
  // In turn: an empty file; a byte order mark with text for a number and 1e999, which exceeds a
  // float; an unknown label, an empty model, a repeated section and 99999999, which exceeds an
  // int16_t; a negative release and an unclosed section; and a key without "=", a line without a
  // key and a lone bracket.
  const char *const damaged[] = {
      "",
      "\xEF\xBB\xBF[crop]\r\nmodel=fruit\r\n[phenology]\r\nemergence=abc\r\nmaturity=1e999\r\n",
      "[crop]\nharvested_part=nonsense\nmodel=\n[phenology]\nemergence=99999999\n[phenology]\nemergence=12\n",
      "[version]\nmajor=300\nrelease=-1\n[inactive_period]\nstart_valid_date=x\n[crop",
      "[hardiness]\nsalvagable_days=\n[crop]\nclass\n=\n[",
  };
  for (const char *text : damaged) {
    Crop_parameters crop;
    // A file that holds nothing leaves the record as constructed.
    if (read(crop, file("damaged.crp", text))) {
      EXPECT_NE(crop.harvested_part.get(), labels::undetermined) << text;
    }
    // Runs even when the read returned false, so a record that is still as constructed must give a
    // parsable file too.
    written(crop, "damaged_written.crp");
  }
  Crop_parameters crop;
  EXPECT_FALSE(read(crop, folder / "missing.crp"));
  // Trying to read a missing file must not leave an empty one behind.
  EXPECT_FALSE(fs::exists(folder / "missing.crp"));
}

TEST_F(Crop_parameters_file, SeedingParametersAndTheFallowCropAreDeclared) {
  // Declared before the record and therefore destroyed after it, so the seeding fields are there
  // for as long as the record that lists them.
  Tollimer::Seeding_parameters seeding;
  Crop_parameters crop;
  // setup_structure declares into whichever section is current, so this call has to come first.
  crop.set_current_section("sowing");
  seeding.setup_structure(crop);
  EXPECT_NE(crop.find_section("sowing")->find_entry("sowing_depth"), nullptr);

  crop.set_fallow();
  EXPECT_EQ(crop.description, "Fallow");
  EXPECT_EQ(crop.get_land_use(), labels::FALLOW);
  EXPECT_FALSE(crop.hardiness || crop.harvest_index || crop.vernalization);
  // 0.01 differs from the default of 0.007, so set_fallow must have set it and not just kept the
  // section.
  EXPECT_FLOAT_EQ(crop.nitrogen->root_conc, 0.01f);
  EXPECT_EQ(crop.get_unstressed_harvest_index(), 0);
  // The fallow peak_LAI of 1000 becomes 995 and maturity goes from 1 to -4, which shows that both
  // the integer and the float requirements are shifted without a lower limit.
  crop.phenology.offset_thermal_time(-5);
  EXPECT_EQ(crop.phenology.peak_LAI, 995);
  EXPECT_FLOAT_EQ(crop.phenology.maturity, -4);
}

}  // namespace

namespace {

// The first word of a written value (captions follow it) against the
// expected one, as numbers where the expected one is a number.
bool same_value(const std::string &written, const char *expected) {
  // Without a space find returns npos, and substr then gives the whole value.
  const std::string word = written.substr(0, written.find(' '));
  char *end = nullptr;
  const float number = std::strtof(expected, &end);
  // strtof leaves end at the first character it could not use. For "tuber" that is the start, so
  // the words are compared as text; for "-1102" it is the end of the string.
  if (*end != '\0') return word == expected;
  // The tolerance grows with the number: about 0.0016 for 1602 and about 0.000000004 for 0.0031.
  // The test for an empty word is needed because strtof turns it into 0, which would match an
  // expected 0.
  return !word.empty() && std::fabs(std::strtof(word.c_str(), nullptr) - number) <= 1e-6f * std::fabs(number) + 1e-9f;
}

// An older file (it names no version) with every key that either build
// moves to a new place: each build takes the values it declares and leaves
// the others.
TEST_F(Crop_parameters_file, AnOlderFileGivesEachOldKeyItsNewPlaceInBothBuilds) {
  // The shared test file is only read; both records are saved into the temporary folder.
  const std::string older = SUITE_SOURCE_DIR "/Verdano/source/testdata/older_crop_keys.crp";
  Verdano::Crop_parameters verdano;
  ASSERT_TRUE(ORVEX::VV_File(older.c_str()).get(verdano));
  Crop_parameters tollimer;
  ASSERT_TRUE(read(tollimer, older));
  const std::string verdano_written = folder / "verdano.crp";
  ASSERT_TRUE(test_support::write_document(verdano_written.c_str(), verdano));
  const auto verdano_values = test_support::read_with_configparser(verdano_written);
  ASSERT_EQ(verdano_values.status, 0);
  const auto tollimer_values = written(tollimer, "tollimer.crp");

  // The new key, then its value written by each build (null: not written).
  struct Row {
    const char *key;
    const char *verdano, *tollimer;
  };
  // Keys are listed at their new place. A row with two nulls says that neither build may write
  // that key, which catches an old key being passed through. Where two old keys lead to one new
  // key, the value of the later one is expected.
  const Row rows[] = {
      {"crop/harvested_part", "tuber", "tuber"},
      {"growth/light_to_biomass", nullptr, "0.0031"},
      {"growth/at_pt_limit", nullptr, nullptr},
      {"growth/at_pt_root_limit", nullptr, "0.72"},
      {"transpiration/kc", "0.61", "0.61"},
      {"transpiration/ET_crop_coef", "1.11", "1.11"},
      {"transpiration/max_water_uptake", "9.1", "9.1"},
      // critical_leaf_water_pot, then the later stomatal_closure_LWP
      {"transpiration/stomatal_closure_leaf_water_pot", "-1102", "-1102"},
      {"transpiration/wilt_leaf_water_pot", "-1602", "-1602"},
      {"leaf/max_LAI", "4.1", "4.1"},
      {"leaf/fract_LAI_mature", "0.81", "0.81"},
      {"leaf/initial_GAI", "0.021", "0.021"},
      {"leaf/specific_leaf_area", "21", "21"},
      {"leaf/stem_leaf_partition", "2.1", "2.1"},
      {"leaf/duration", "801", "801"},
      {"leaf/duration_stress_sensitivity", "0.91", "0.91"},
      {"morphology/max_root_depth", nullptr, nullptr},
      {"morphology/max_canopy_height", "1.31", "1.31"},
      // grain_filling, then the later deg_day_begin_grain_filling
      {"phenology/filling", "1202", "1202"},
      {"phenology/flowers", nullptr, nullptr},
      {"phenology/base_temp", "2.1", "2.1"},
      {"phenology/cutoff_temp", "29.1", "29.1"},
      {"phenology/emergence", "101", "101"},
      {"phenology/tuber_init", "901", "901"},
      {"phenology/flowering", "1001", "1001"},
      {"phenology/peak_LAI", "1051", "1051"},
      {"phenology/maturity", "1601", "1601"},
      {"phenology/rapid_fruit_growth", "1301", nullptr},
      {"phenology/water_stress_sensitivity", "0.92", "0.92"},
      {"dormancy/inducement_temperature", nullptr, nullptr},
      {"dormancy/start_valid_date", nullptr, nullptr},
      {"dormancy/leave_valid_date", nullptr, nullptr},
      {"residue/decomposition_time", "31", "31"},
      {"residue/area_covered_to_mass_ratio", "4.1", "4.1"},
      {"harvest_index/unstressed", "0.41", "0.41"},
      {"harvest_index/flowering_sensitivity", "0.51", "0.51"},
      {"harvest_index/filling_sensitivity", "0.52", nullptr},
      {"harvest_index/tuber_init_sensitivity", "0.53", "0.53"},
      {"harvest_index/tuber_growth_sensitivity", "0.54", "0.54"},
      {"fruit/fract_total_solids", "0.31", nullptr},
      {"fruit/max_fruit_load", "15001", nullptr},
      {"fruit/initial_growth_fraction_to_fruit", "0.82", nullptr},
      {"fruit/rapid_growth_fraction_to_fruit", "0.61", nullptr},
      {"vernalization/low_temp", "2.2", "2.2"},
      {"vernalization/high_temp", "9.2", "9.2"},
      // vernalization_start, then the later v_start (and so for the end)
      {"vernalization/start", "12", "12"},
      {"vernalization/end", "42", "42"},
      {"vernalization/min_factor", "0.11", "0.11"},
      // photoperiod_start, then the later pp_start (and so for the end)
      {"photoperiod/start", nullptr, "13.2"},
      {"photoperiod/end", nullptr, "15.2"},
      {"nitrogen/fixation", nullptr, "true"},
      {"nitrogen/uptake_adj", nullptr, nullptr},
      {"nitrogen/availability_adj", nullptr, nullptr},
      {"nitrogen/max_conc_emerge", nullptr, nullptr},
      {"nitrogen/max_conc_mature", nullptr, nullptr},
      {"nitrogen/min_conc_mature", nullptr, nullptr},
      {"nitrogen/max_stubble", nullptr, nullptr},
      {"salinity/osmotic_pot_50", "-101", "-101"},
      {"salinity/tolerance_P", "3.1", "3.1"},
      {"hardiness/salvageable_days_before_maturity", nullptr, "4"},
      {"growth/root_density_distribution_curvature", nullptr, nullptr},
      {"CO2/growth_ratio_elevated_to_baseline_ppm", nullptr, "1.31"},
      {"CO2/elevated_reference_conc", nullptr, "661"},
      {"CO2/baseline_reference_conc", nullptr, "351"},
  };
  for (const Row &row : rows) {
    // Both tuples need the same type to stand in one list, and pointers to the maps avoid copying
    // them for every row.
    for (const auto &[build, values, expected] : {std::tuple{"Verdano", &verdano_values.values, row.verdano},
                                                  std::tuple{"Tollimer", &tollimer_values, row.tollimer}}) {
      const auto found = values->find(row.key);
      if (!expected) {
        // The message reads found->second, which is valid only because GoogleTest evaluates it
        // when the check fails, and then found is not end().
        EXPECT_EQ(found, values->end()) << build << ' ' << row.key << '=' << found->second;
      } else if (found == values->end()) {
        // Reports and goes on, so one run lists every row that is wrong.
        ADD_FAILURE() << build << ' ' << row.key << " not written";
      } else {
        EXPECT_TRUE(same_value(found->second, expected)) << build << ' ' << row.key << '=' << found->second;
      }
    }
  }
  // Values the builds hold without writing them for this crop.
  EXPECT_FLOAT_EQ(tollimer.get_max_root_depth(), 1.41f);
  // This crop is a tuber, so the fruit keys are read but not saved: a null in the table above does
  // not mean that the value was lost on reading.
  EXPECT_FLOAT_EQ(tollimer.fruit.fract_total_solids, 0.31f);
  EXPECT_FLOAT_EQ(tollimer.phenology.rapid_fruit_growth, 1301);
  EXPECT_FLOAT_EQ(verdano.root.max_root_depth, 1.41f);
  // The same the other way round: Verdano holds the converted value but does not write it for this
  // crop.
  EXPECT_FLOAT_EQ(verdano.light_to_biomass, 0.0031f);
}

// The fallow crop of both builds, value by value.
TEST_F(Crop_parameters_file, BothBuildsSetTheSameFallowCrop) {
  Verdano::Crop_parameters verdano;
  verdano.set_fallow();
  Crop_parameters tollimer;
  tollimer.set_fallow();
  EXPECT_EQ(verdano.description, "Fallow");
  EXPECT_EQ(tollimer.description, "Fallow");
  struct Value {
    const char *name;
    double verdano, tollimer, expected;
  };
  // The casts to double are needed because braces do not allow an int16_t variable to be narrowed
  // to a floating type; a float widens to double without one.
  const Value values[] = {
      {"base temperature", verdano.thermal_time.base_temp, tollimer.thermal_time.base_temp, 0},
      {"maximum temperature", verdano.thermal_time.maximum_temp, tollimer.thermal_time.maximum_temp, 40},
      {"emergence", verdano.phenology.emergence, static_cast<double>(tollimer.phenology.emergence), 1},
      {"maturity", verdano.phenology.maturity, tollimer.phenology.maturity, 1},
      {"filling", verdano.phenology.filling, static_cast<double>(tollimer.phenology.filling), 1000},
      {"max water uptake", verdano.transpiration.max_water_uptake, tollimer.get_max_water_uptake_m(), 0},
      {"stomatal closure", verdano.transpiration.stomatal_closure_leaf_water_pot,
       tollimer.get_stomatal_closure_leaf_water_potential(), -1000},
      {"wilting", verdano.transpiration.wilt_leaf_water_pot, tollimer.get_wilt_leaf_water_potential(), -1500},
      {"max LAI", verdano.canopy_growth_LAI_based.max_LAI, tollimer.canopy_growth_LAI_based.max_LAI, 0.011},
      {"regrowth GAI", verdano.canopy_growth_LAI_based.regrowth_GAI, tollimer.canopy_growth_LAI_based.regrowth_GAI,
       0.5},
      {"fraction of LAI at maturity", verdano.canopy_growth_LAI_based.fract_LAI_mature,
       tollimer.canopy_growth_LAI_based.fract_LAI_mature, 0.8},
      {"LWP stopping expansion", verdano.morphology.LWP_stops_canopy_expansion, tollimer.LWP_stops_canopy_expansion,
       0.8},
      {"kc", verdano.morphology.kc, tollimer.get_kc(), 0},
      {"water productivity", verdano.biomass_production.water_productivity_veg, tollimer.get_water_productivity(false),
       5},
      {"RUE", verdano.biomass_production.RUE_PAR, tollimer.get_RUE_max(), 3},
  };
  for (const Value &value : values) {
    // The tolerance covers float storage, since 0.8 kept as a float differs from the double 0.8 by
    // about 0.00000001. Each build is compared with the expected number and not with the other, so
    // an error shared by both would still show.
    EXPECT_NEAR(value.verdano, value.expected, 1e-6) << value.name;
    EXPECT_NEAR(value.tollimer, value.expected, 1e-6) << value.name;
  }
  EXPECT_FALSE(verdano.phenology.maturity_significant);
  // The constructed value is true, so this shows that set_fallow clears it.
  EXPECT_FALSE(tollimer.phenology.maturity_significant);
}

}  // namespace
