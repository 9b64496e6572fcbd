// The example project's database files (examples/projects/example, copied
// into the template "example", Database/<kind>/): its rotation sows its own
// crop with its own management, named from the rotation's folder, and each
// file reads whole through the model's records.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Verdano/source/crop_parameters.h"
#include "Verdano/source/management_parameters.h"
#include "Verdano/source/rotation_parameters.h"
#include "orvex/parameters/vv_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path bundled = fs::path(SUITE_SOURCE_DIR) / "examples/projects/example";

template <typename Record>
bool read(Record &record, const fs::path &file) {
  ORVEX::VV_File reader(file.c_str());
  return reader.get(record);
}

TEST(Example_project, ItsRotationSowsItsOwnCropWithItsOwnManagement) {
  Verdano::Rotation_parameters rotation;
  ASSERT_TRUE(read(rotation, bundled / "example.VD_rotation"));
  EXPECT_EQ(rotation.end_year, 2021);
  EXPECT_EQ(rotation.years, 1);
  ASSERT_EQ(rotation.sowing_events.count(), 1u);
  auto *sowing = dynamic_cast<Verdano::Sowing_event *>(rotation.sowing_events.get_at(0));
  ASSERT_NE(sowing, nullptr);
  // Sown on its own date, within the example scenario's January 2021, not
  // relative to the run's first day.
  EXPECT_EQ(sowing->synchronization.mode.get(), Synchronization_mode_clad::actual_date);
  EXPECT_EQ(sowing->synchronization.get_date32(), 2021010);
  EXPECT_EQ(sowing->synchronization.determine_date(2021001), 2021010);
  const Verdano::Sowing_operation &operation = sowing->sowing_operation();
  EXPECT_EQ(std::string(operation.crop.c_str()), "../Crop/example.VD_crop");
  EXPECT_EQ(std::string(operation.management.c_str()), "../Management/example.VD_management");
}

TEST(Example_project, ItsCropAndManagementReadWhole) {
  Verdano::Crop_parameters crop;
  ASSERT_TRUE(read(crop, bundled / "example.VD_crop"));
  EXPECT_EQ(crop.get_description(), "Example farm maize: a crop of the suite's example project");
  EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::seed);
  EXPECT_EQ(crop.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::C4);
  EXPECT_EQ(crop.life_cycle.get(), Verdano::Life_cycle_labeled::annual);
  EXPECT_EQ(crop.land_use.get(), Verdano::Land_use_labeled::ROW_CROPS);

  Verdano::Management_parameters management;
  ASSERT_TRUE(read(management, bundled / "example.VD_management"));
  EXPECT_NE(management.get_description().find("Example farm management"), std::string::npos);
  EXPECT_EQ(management.land_treatment.get(), Land_treatment_labeled::STRAIGHT);
  EXPECT_TRUE(management.crop_management);
}

}  // namespace
