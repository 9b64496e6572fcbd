#include "USDA/NRCS/soil_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "USDA/NRCS/survey_test_support.h"
#include "orvex/OS/seclusion.h"

namespace {

using namespace USDA_NRCS::STATSGO2_SSURGO;

// Keeps a copy of what every delivered map unit's predominant soil held.
class Recording_database : public VD::Soil_database {
public:
  struct Soil {
    std::string name;
    std::string description;
    uint8_t layers;
    std::vector<float> thickness, sand, clay;
    bool bedrock;
    float slope_length, albedo_dry, albedo_wet, capability_dryland;
    int32_t hydrologic_group;
  };
  bool set_soil(const std::string &, Soil_parameters_class_common &) override { return true; }
  bool set_map_unit_soil(const std::string &key, const std::string &name,
                         VD::Component_composition &composition) override {
    EXPECT_EQ(key, name);
    const VD::Composed_soil_parameters &s = composition.soil_parameters;
    Soil soil{name,
              s.description,
              s.number_layers,
              {},
              {},
              {},
              s.bound_by_bedrock,
              s.slope_length,
              s.albedo_dry,
              s.albedo_wet,
              s.capability_class_dryland,
              s.hydrologic_group.get()};
    for (uint8_t layer = 1; layer <= s.number_layers; ++layer) {
      soil.thickness.push_back(s.thickness[layer]);
      soil.sand.push_back(s.sand[layer]);
      soil.clay.push_back(s.clay[layer]);
    }
    soils.push_back(soil);
    return true;
  }
  std::vector<Soil> soils;
};

// A generator over every map unit of a tabular folder, recording what it delivers.
struct Generator_run {
  Generator_run(const std::string &tabular, const std::string &index) : options(tabular, index) {
    all.include_pattern_cstr("*");
  }
  Database::Arguments options;
  ORVEX::Seclusion all{false};
  Recording_database soils;
  std::ostringstream log;
  Soil_generator generator{options, all, soils, log};
};

TEST(Soil_generator, DeliversThePredominantComponentOfEveryMapUnit) {
  test_support::Temporary_folder folder;
  const std::string tabular = survey_test::make_tabular_folder(folder);
  Generator_run run(tabular, folder / "index");
  Recording_database &soils = run.soils;
  std::ostringstream &log = run.log;
  Soil_generator &generator = run.generator;
  EXPECT_EQ(generator.process(), 5u);
  ASSERT_EQ(soils.soils.size(), 2u) << log.str();

  const auto &alpha = soils.soils[0];  // map unit 100: C1 (60 %) over C2 (40 %)
  EXPECT_EQ(alpha.name, "100");
  EXPECT_EQ(alpha.description, "Alpha");
  ASSERT_EQ(alpha.layers, 4);  // layers 1 and 3, back-filled 2, filler 4
  EXPECT_FLOAT_EQ(alpha.thickness[0], 0.30f);
  EXPECT_FLOAT_EQ(alpha.thickness[1], 0.25f);  // layer 3's thickness (hzdepb - hzdept = 25 cm)
  EXPECT_FLOAT_EQ(alpha.thickness[2], 0.25f);
  EXPECT_NEAR(alpha.thickness[3], 3.0f - 0.30f - 0.25f, 1e-5f);  // the profile depth counts layers 1 and 3
  EXPECT_FLOAT_EQ(alpha.sand[1], 20.0f);                         // GR-SIL
  EXPECT_FLOAT_EQ(alpha.clay[2], 16.0f);
  EXPECT_FLOAT_EQ(alpha.sand[3], 20.0f);  // the filler takes the texture above
  EXPECT_FALSE(alpha.bedrock);
  EXPECT_FLOAT_EQ(alpha.slope_length, 100.0f);
  EXPECT_FLOAT_EQ(alpha.albedo_dry, 0.08f);
  EXPECT_FLOAT_EQ(alpha.albedo_wet, 0.136f);
  EXPECT_FLOAT_EQ(alpha.capability_dryland, 2.0f);
  EXPECT_EQ(alpha.hydrologic_group, 1);  // B

  const auto &gamma = soils.soils[1];  // map unit 200: UWB ends the profile
  EXPECT_EQ(gamma.name, "200");
  EXPECT_EQ(gamma.layers, 1);
  EXPECT_TRUE(gamma.bedrock);
  EXPECT_FLOAT_EQ(gamma.slope_length, 0.0f);
}

TEST(Soil_generator, AComponentMetAgainIsHeldOnceByItsMapUnit) {
  test_support::Temporary_folder folder;
  const std::string tabular = survey_test::make_tabular_folder(folder);
  // H45 sorts between C2's H4 and C3's H5 but belongs to C1 again.
  std::string row;
  for (int column = 0; column < 170; ++column) row += column == 4 ? "|5" : column == 169 ? "|\"C1\"" : "|";
  row = row.substr(1) + "|\"H45\"\r\n";
  std::ofstream(tabular + "/chorizon.txt", std::ios::app) << row;
  Generator_run run(tabular, folder / "index");
  Recording_database &soils = run.soils;
  std::ostringstream &log = run.log;
  Soil_generator &generator = run.generator;
  EXPECT_EQ(generator.process(), 6u);
  EXPECT_NE(log.str().find("mapunit has component\n"), std::string::npos);
  ASSERT_EQ(soils.soils.size(), 2u);
  EXPECT_EQ(soils.soils[0].name, "100");
  EXPECT_EQ(soils.soils[0].description, "Alpha");
}

TEST(Soil_generator, PredominanceNeedsALargerShareAndAGoodBetterOrSameClass) {
  struct Case {
    const char *P_pct, *P_dry, *P_irrigated, *K_pct, *K_dry, *K_irrigated;
    bool replaces;
  };
  const std::vector<Case> cases{
      {"40", "2", "3", "40", "3", "3", false},  // equal share never replaces
      {"40", "2", " ", "60", " ", " ", true},   // same (blank) irrigated class
      {"40", "2", "3", "60", "6", "7", false},  // not good, not better, not the same
      {"40", "6", "7", "60", "2", "2", true},   // good
  };
  for (const Case &c : cases) {
    Component_composition P, K;
    const int32_t pct = P.record.column_index("comppct_r"), dry = P.record.column_index("nirrcapcl"),
                  irrigated = P.record.column_index("irrcapcl");
    auto fill = [&](Component_composition &component, const char *share, const char *d, const char *i) {
      std::vector<std::string_view> fields(109, "");
      fields[static_cast<std::size_t>(pct)] = share;
      fields[static_cast<std::size_t>(dry)] = d;
      fields[static_cast<std::size_t>(irrigated)] = i;
      component.record.assign(fields);
    };
    fill(P, c.P_pct, c.P_dry, c.P_irrigated);
    fill(K, c.K_pct, c.K_dry, c.K_irrigated);
    EXPECT_EQ(is_more_predominant(K, P), c.replaces) << c.K_pct << " " << c.K_dry << " " << c.K_irrigated;
  }
}

}  // namespace
