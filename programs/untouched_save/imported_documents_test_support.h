#pragma once
// Documents the suite's importers write, each run as its engine runs: the
// untouched-save corpus opens them in the editors, and the table over the
// document writers checks the importers' own rows with them.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "orvex/parameters/document_save.h"
#include "platform/os/run_inputs.h"
#include "programs/Brambolet/engine/icasa_soil_import.h"
#include "programs/Oskavell/engine/ace_verdano_engine.h"
#include "programs/untouched_save/untouched_save.h"

namespace untouched_save {

// The soil file of three profiles in Brambolet's test data.
inline fs::path bundled_soil_profiles() {
  return fs::path(SUITE_SOURCE_DIR) / "programs/Brambolet/engine/testdata/three_profiles.SOL";
}

// Brambolet's import of the soil file into the folder (made first), as a
// console run does it; what the import said goes to `said`.
inline Brambolet::Import_result import_soil_profiles(const fs::path &source, const fs::path &folder,
                                                     std::string &said) {
  fs::create_directories(folder);
  std::ostringstream errors;
  const Brambolet::Import_result result =
      Brambolet::import_ICASA_soils(source.string(), folder.string(), errors, ORVEX::Document_save::Waiting::with_line);
  said = errors.str();
  return result;
}

// Oskavell's translation of the bundled ACE data set into the folder (made
// first), as a project.
inline void translate_data_set(const fs::path &folder) {
  fs::create_directories(folder);
  std::ostringstream errors, messages;
  Verdano_AgMIP::Report report(errors, "ace_sample.json");
  AgMIP::ACE_Verdano_Engine engine(folder.string(), report, messages,
                                   platform::os::Run_inputs::none("the data set is read from memory"));
  EXPECT_TRUE(engine.run(read(fs::path(SUITE_SOURCE_DIR) / "examples/import/ace_sample.json"))) << errors.str();
}

}  // namespace untouched_save
