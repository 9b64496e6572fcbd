// The generator's level files, opened in an editor and saved untouched: a
// level file holds only its [inherit] of the database file, and a save keeps
// it so (the level goes on following the database; no inherited value is
// copied into it), while a value the user changes is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "orvex/application/suite_directory.h"
#include "orvex/command/record_walk.h"
#include "orvex/dbase/generic_data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "programs/generator/engine/scenarios_generator_engine.h"
#include "programs/untouched_save/editor_documents.h"

namespace {

using namespace untouched_save;

// Every value of the file as the reading with inheritance gives it, by
// "section/key".
std::map<std::string, std::string> values_through(const fs::path &file) {
  ORVEX::Generic_data_record record("none");
  ORVEX::VV_File source(file.string().c_str(), true);
  EXPECT_TRUE(source.get(record)) << file;
  std::map<std::string, std::string> values;
  ORVEX::for_each_section(record, [&](const ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      std::string key, value;
      entry.get_key(key);
      entry.append_to_string(value);
      values[section.get_name() + "/" + key] = value;
      return true;
    });
    return true;
  });
  return values;
}

// The model's soil as its parameter class reads the file, written out in
// full by the same class (the inheritance a save leaves to the database set
// aside).
std::string model_soil(const fs::path &file, const fs::path &written) {
  Smart_soil_parameters soil;
  ORVEX::VV_File source(file.string().c_str());
  EXPECT_TRUE(source.get(soil)) << file;
  soil.ref_inherit_list().delete_all_items();
  soil.ref_inherited_values().clear();
  ORVEX::VV_File out(written.string().c_str());
  out.set_new_output(true);
  EXPECT_TRUE(test_support::write_document(out, soil)) << written;
  return read(written);
}

class Generated_level : public Untouched_save {
protected:
  void SetUp() override {
    Untouched_save::SetUp();
    const fs::path root = folder.path() / "tree";
    project = root / "Scenarios/project";
    soil_database = project / "Database/Soil/s1.VD_soil";
    rotation_database = root / "Database/Rotation/r1.VD_rotation";
    fs::create_directories(soil_database.parent_path());
    fs::create_directories(rotation_database.parent_path());
    fs::create_directories(root / "Database/Weather");
    fs::create_directories(project / "template");
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Brunnick/testdata/valley_loam.sil", soil_database);
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Cadrillon/testdata/fixture.rot", rotation_database);
    scenario_database = project / "Database/Scenario/sc1.Verdano_scenario";
    fs::create_directories(scenario_database.parent_path());
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Ambrovel/testdata/fixture.Verdano_scenario",
                  scenario_database);
    std::ofstream(root / "Database/Weather/46.52N117.48W.ZEB", std::ios::binary) << std::string("ZEB\0\1", 5);
    std::ofstream(project / "template/.Verdano_scenario") << "[scenario]\nname=template\n";
    std::ofstream(project / "template/46.52N117.48W.VD_geocoordinate") << "[geocoordinate]\n";
    std::ofstream(project / "levels.seclusion") << "Soil\nRotation\nScenario\nWeather\n";
    // The generator's searches of the path end at the test's folder, and it
    // takes the suite installed there.
    environment.set("HOME", folder.path().string());
    fs::create_directories(folder.path() / "suite/Verdano");
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder((folder.path() / "suite").wstring());
    {
      test_support::Working_folder in(project);
      std::ostringstream out, err;
      ASSERT_EQ(generator::run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, out, err), 0)
          << err.str();
    }
    soil_level = project / "out/s1/s1.VD_soil";
    rotation_level = project / "out/s1/r1/r1.VD_rotation";
    soil_level = made_level("s1.VD_soil");
    rotation_level = made_level("r1.VD_rotation");
    scenario_level = made_level("sc1.Verdano_scenario");
  }
  void TearDown() override { ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L""); }

  // The level file of the name the generator made, holding one [inherit]
  // line; what an untouched save gives (the same bytes) kept in saved_text.
  fs::path made_level(const std::string &name) {
    for (const auto &entry : fs::recursive_directory_iterator(project / "out"))
      if (entry.path().filename() == name) {
        const std::string text = read(entry.path());
        EXPECT_TRUE(text.starts_with("[inherit]\n1=") && text.find('\n', 12) == text.size() - 1) << text;
        saved_text[entry.path()] = text;
        return entry.path();
      }
    ADD_FAILURE() << "the generator made no " << name;
    return {};
  }

  std::map<fs::path, std::string> saved_text;
  fs::path project, soil_database, rotation_database, scenario_database, soil_level, rotation_level, scenario_level;
};

TEST_F(Generated_level, BrunnickSavesTheSoilLevelUntouchedAsItsInheritOnly) {
  const auto database_values = values_through(soil_database);
  ASSERT_FALSE(database_values.empty());
  const std::string database_text = read(soil_database);
  const std::string model_before = model_soil(soil_level, folder.path() / "model_before.sil");
  {
    Brunnick_document document(soil_level, folder.path());
    document.touch_nothing();
    ASSERT_TRUE(document.save());
  }
  // The [inherit] line keeps its number.
  EXPECT_EQ(read(soil_level), saved_text[soil_level]);
  EXPECT_EQ(values_through(soil_level), database_values);
  EXPECT_EQ(read(soil_database), database_text);
  EXPECT_EQ(model_soil(soil_level, folder.path() / "model_after.sil"), model_before);
  // Saved again, it stays so.
  {
    Brunnick_document document(soil_level, folder.path());
    ASSERT_TRUE(document.save());
  }
  EXPECT_EQ(read(soil_level), saved_text[soil_level]);
}

// Saved as a file of another folder, a level that only inherits still gives
// the database's values: its inherited file's name is written as the new
// folder reaches it.
TEST_F(Generated_level, ALevelSavedAsAFileOfAnotherFolderStillInheritsTheDatabasesValues) {
  const auto database_values = values_through(soil_database);
  const fs::path copy = folder.path() / "elsewhere/deeper/copy.VD_soil";
  fs::create_directories(copy.parent_path());
  {
    Brunnick_document document(soil_level, folder.path());
    document.touch_nothing();
    ASSERT_TRUE(document.save_as(copy));
  }
  EXPECT_EQ(values_through(copy), database_values) << read(copy);
  EXPECT_EQ(read(copy), "[inherit]\n1=..\\..\\tree\\Scenarios\\project\\out\\Database\\Soil\\s1.VD_soil\n");
  EXPECT_EQ(read(soil_level).find("[inherit]"), 0u);
}

TEST_F(Generated_level, ASoilLevelKeepsItsOwnLineAndTheValueTheUserChanged) {
  std::ofstream(soil_level, std::ios::app) << "[soil]\nsteepness=7.50\n";
  {
    Brunnick_document document(soil_level, folder.path());
    document.record.albedo_dry = 0.25f;
    ASSERT_TRUE(document.save());
  }
  // The file's own line keeps its number's text (the older syntax adds the
  // caption after it).
  const std::string steepness = values_through(soil_level).at("soil/steepness");
  EXPECT_EQ(steepness.substr(0, steepness.find(' ')), "7.50");
  const std::string saved = read(soil_level);
  EXPECT_TRUE(saved.starts_with(saved_text[soil_level])) << saved;
  EXPECT_NE(saved.find("albedo_dry="), std::string::npos) << saved;
  // No other value of the database comes in.
  EXPECT_EQ(saved.find("albedo_wet="), std::string::npos) << saved;
  EXPECT_EQ(saved.find("slope_length="), std::string::npos) << saved;
}

TEST_F(Generated_level, CadrillonSavesTheRotationLevelUntouchedAsItsInheritOnly) {
  const auto database_values = values_through(rotation_database);
  ASSERT_FALSE(database_values.empty());
  {
    Cadrillon_document document(rotation_level, folder.path());
    document.touch_nothing();
    ASSERT_TRUE(document.save());
  }
  EXPECT_EQ(read(rotation_level), saved_text[rotation_level]);
  EXPECT_EQ(values_through(rotation_level), database_values);
}

TEST_F(Generated_level, AmbrovelSavesTheScenarioLevelUntouchedAsItsInheritOnly) {
  const auto database_values = values_through(scenario_database);
  ASSERT_FALSE(database_values.empty());
  {
    Ambrovel_document document(scenario_level, folder.path() / "Ambrovel");
    document.touch_nothing();
    ASSERT_TRUE(document.save());
  }
  EXPECT_EQ(read(scenario_level), saved_text[scenario_level]);
  EXPECT_EQ(values_through(scenario_level), database_values);
}

// A level over a database another writer made keeps its bytes in the
// editor of its kind: a rotation without [version], a soil that Brambolet
// wrote, a soil that holds no layers, a scenario written by hand.
TEST_F(Generated_level, ALevelOverADatabaseOfAnotherWriterKeepsItsBytes) {
  const auto brunnick_saves_untouched = [&](const fs::path &file) {
    Brunnick_document document(file, folder.path());
    document.touch_nothing();
    ASSERT_TRUE(document.save());
  };
  const auto copied = [](const char *source) {
    return [source](const fs::path &database) {
      fs::copy_file(fs::path(SUITE_SOURCE_DIR) / source, database, fs::copy_options::overwrite_existing);
    };
  };
  const auto written_as = [](const char *text) {
    return [text](const fs::path &database) { std::ofstream(database, std::ios::binary) << text; };
  };
  const struct {
    const char *name;
    fs::path *database, *level;
    std::function<void(const fs::path &)> write_database, save_untouched;
  } cases[] = {
      {"a rotation without [version]", &rotation_database, &rotation_level,
       copied("examples/projects/example/example.VD_rotation"),
       [&](const fs::path &file) {
         Cadrillon_document document(file, folder.path());
         document.touch_nothing();
         ASSERT_TRUE(document.save());
       }},
      {"a soil that Brambolet wrote", &soil_database, &soil_level, Brambolet_soil, brunnick_saves_untouched},
      {"a soil of no layers", &soil_database, &soil_level,
       written_as("[soil]\ndescription=bare\n[profile]\nnumber_layers=0\n"), brunnick_saves_untouched},
      {"a soil without a profile", &soil_database, &soil_level, written_as("[soil]\ndescription=bare\n"),
       brunnick_saves_untouched},
      {"a scenario written by hand", &scenario_database, &scenario_level,
       copied("programs/untouched_save/testdata/by_hand.Verdano_scenario"),
       [&](const fs::path &file) {
         Ambrovel_document document(file, folder.path() / "Ambrovel");
         document.touch_nothing();
         ASSERT_TRUE(document.save());
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.write_database(*c.database);
    const std::string database = read(*c.database);
    c.save_untouched(*c.level);
    EXPECT_EQ(read(*c.level), saved_text[*c.level]);
    EXPECT_EQ(read(*c.database), database);
  }
}

}  // namespace
