/*
 * Checks the exact description and report text of operations with and without an SCS code, first
 * over the plain field operation and then over the harvest or clipping family.
 */
#include "programs/Tollimer/engine/verdano_operation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Verdano/source/field_operation.h"

namespace {

using Tollimer::Verdano_operation;

TEST(Verdano_operation, WritesItsDescriptionAndReportLines) {
  // No template argument is given, so the base is the default, the plain field operation.
  Verdano_operation sowing(Verdano_Op_labeled::SOWING);
  sowing.NRCS_field_op = "Disc plow";
  EXPECT_EQ(sowing.get_description_text(), "Sowing (field operation:Disc plow):");
  EXPECT_EQ(sowing.get_operation_type_label(), "SOWING");
  std::ostringstream plain;
  sowing.write(plain);
  // No SCS code was passed, so both SCS lines must be missing.
  EXPECT_EQ(plain.str(), "op_ID=0\ntype=Sowing\n");

  Verdano_operation harvest(Verdano_Op_labeled::HARVEST, 89);
  harvest.OP_ID = 7;
  // Taken from the model's own lookup, so the test does not depend on the wording of the practice.
  const std::string practice = Verdano::field_operation_description(89);
  EXPECT_EQ(harvest.get_description_text(), "Harvest (SCS code:" + practice + "):");
  std::ostringstream lines;
  harvest.write(lines);
  EXPECT_EQ(lines.str(), "op_ID=7\ntype=Harvest\nSCS_code=89\nSCS_practice=" + practice + "\n");

  Verdano_operation profile(Verdano_Op_labeled::PROFILE_PRINT);
  EXPECT_EQ(profile.get_description_text(), "Profile print:");
}

TEST(Harvest_or_clipping_operation, DescribesAndWritesItselfAsTheCalibratorsHarvest) {
  // Built without arguments, yet the expected texts below contain code 89: the family supplies its
  // type and code itself.
  Tollimer::Harvest_or_clipping_operation harvest;
  harvest.biomass_fate_percents.use = 80;
  const std::string practice = Verdano::field_operation_description(89);
  EXPECT_EQ(harvest.get_description_text(), "Harvest (SCS code:" + practice + "): Remove from field 80%");
  EXPECT_EQ(harvest.get_operation_type_label(), "HARVEST");
  EXPECT_STREQ(harvest.get_model_label(), "Verdano");
  std::ostringstream lines;
  harvest.write(lines);
  EXPECT_EQ(lines.str(), "op_ID=0\ntype=Harvest\nSCS_code=89\nSCS_practice=" + practice + "\n");
}

}  // namespace
