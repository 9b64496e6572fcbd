/*
 * Runs the soil generator on small survey folders written to disk and checks what arrives in the
 * soil database, then tests the predominance rule directly on hand-filled components. A
 * Generator_run ties together the options, a selection that takes everything, a recording soil
 * database and the generator. process() pushes the finished map units into the recorder, and the
 * assertions read the copies kept there. The input files must be complete and closed before
 * process() is called.
 */
#include "USDA/NRCS/soil_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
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
  // Plain values copied out of the composition, because the generator destroys a map unit once it
  // has handed it over; a kept pointer or reference would dangle by the time the test looks.
  struct Soil {
    std::string name;
    std::string description;
    uint8_t layers;
    std::vector<float> thickness, sand, clay;
    bool bedrock;
    float slope_length, albedo_dry, albedo_wet, capability_dryland;
    int32_t hydrologic_group;
  };
  // Accepts the soil without recording it; only the map unit's own soil, passed to
  // set_map_unit_soil, is of interest here.
  bool set_soil(const std::string &, Soil_parameters_class_common &) override { return true; }
  bool set_map_unit_soil(const std::string &key, const std::string &name,
                         VD::Component_composition &composition) override {
    // The survey's map units carry their key as their name, so map unit 100 must arrive as "100"
    // in both arguments.
    EXPECT_EQ(key, name);
    const VD::Composed_soil_parameters &s = composition.soil_parameters;
    Soil soil{name,
              s.description,
              s.number_layers,
              {},
              {},
              {},
              s.bound_by_bedrock(),
              s.slope_length,
              s.albedo_dry,
              s.albedo_wet,
              s.capability_class_dryland,
              s.hydrologic_group.get()};
    // Layers are numbered from 1 in the soil parameters, while the recorded vectors start at 0:
    // layer 1 lands in thickness[0], and a four-layer soil fills indexes 0 to 3.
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
  // The members, the generator included, are built before this body runs, so the pattern joins the
  // selection after the generator has received it. The tests call process() only afterwards.
  Generator_run(const std::string &tabular, const std::string &index) : options(tabular, index) {
    all.include_pattern_cstr("*");
  }
  Database::Arguments options;
  ORVEX::Seclusion all{false};
  Recording_database soils;
  std::ostringstream log;
  // Declared last on purpose: it holds on to the options, selection, recorder and log above.
  // Members are built in declaration order and destroyed in reverse, so those exist before the
  // generator and outlive it.
  Soil_generator generator{options, all, soils, log, std::cerr};
};

TEST(Soil_generator, DeliversThePredominantComponentOfEveryMapUnit) {
  test_support::Temporary_folder folder;
  const std::string tabular = survey_test::make_tabular_folder(folder);
  Generator_run run(tabular, folder / "index");
  Recording_database &soils = run.soils;
  std::ostringstream &log = run.log;
  Soil_generator &generator = run.generator;
  // Counts the horizons read over both map units, including those of components that do not become
  // predominant.
  EXPECT_EQ(generator.process(), 5u);
  // An ASSERT rather than an EXPECT, since the entries 0 and 1 are indexed below; the log is
  // printed to show why a map unit is absent.
  ASSERT_EQ(soils.soils.size(), 2u) << log.str();

  const auto &alpha = soils.soils[0];  // map unit 100: C1 (60 %) over C2 (40 %)
  EXPECT_EQ(alpha.name, "100");
  EXPECT_EQ(alpha.description, "Alpha");
  ASSERT_EQ(alpha.layers, 4);  // layers 1 and 3, back-filled 2, filler 4
  EXPECT_FLOAT_EQ(alpha.thickness[0], 0.30f);
  EXPECT_FLOAT_EQ(alpha.thickness[1], 0.25f);  // layer 3's thickness (hzdepb - hzdept = 25 cm)
  EXPECT_FLOAT_EQ(alpha.thickness[2], 0.25f);
  // The filler is 2.45 m thick. With the back-filled layer 2 left out of the depth, the four
  // thicknesses add up to 3.25 m rather than 3 m.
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
  // Bedrock ends the profile, so no filler layer is added and the single soil layer remains.
  EXPECT_EQ(gamma.layers, 1);
  EXPECT_TRUE(gamma.bedrock);
  EXPECT_FLOAT_EQ(gamma.slope_length, 0.0f);
}

// A survey row of the record's layout: the named columns set, every other one empty.
template <typename Record>
std::string survey_row(const std::map<std::string, std::string> &values) {
  // A default record serves only to translate column names into positions, so the tests stay
  // independent of the column order. Text values must bring their own quotes, as in "\"100\"".
  const Record layout;
  std::vector<std::string> fields;
  for (const auto &[name, value] : values) {
    const auto column = static_cast<std::size_t>(layout.column_index(name));
    // The map yields its names alphabetically, not in column order, so the row grows whenever a
    // column lies beyond its current end and the gaps stay empty.
    if (fields.size() <= column) fields.resize(column + 1);
    fields[column] = value;
  }
  // Pads the row with empty fields up to the record's full width; max keeps it from being cut
  // should it already be longer.
  fields.resize(std::max<std::size_t>(fields.size(), layout.columns.size()));
  std::string row;
  // The separator goes before each field but the first, so "a", "" and "b" become "a||b" and an
  // empty field keeps its place.
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "|" : "") + fields[i];
  return row + "\r\n";
}

TEST(Soil_generator, TheProfileDoesNotDependOnTheOrderOfTheHorizonKeys) {
  // Map unit 100: component c1 (60 %) with layers 1 and 2 (and, when given, a
  // bedrock layer 3), component c2 (40 %) with layer 1; the keys vary.
  struct Case {
    // The last four members are horizon keys; a null c1_bedrock means that the case has no bedrock
    // horizon.
    const char *name, *c1_layer1, *c1_layer2, *c2_layer1, *c1_bedrock;
  };
  const std::vector<Case> cases{
      {"adjacent", "h1", "h3", "h9", nullptr},
      {"interleaved", "h1", "h3", "h2", nullptr},
      // 9999 < 10000 < 10001 as integers, but "10000" < "10001" < "9999" as texts.
      {"integer texts across a digit boundary", "9999", "10000", "10001", nullptr},
      {"bedrock below, listed first", "h5", "h6", "h9", "h4"},
  };
  // Each case on its own: a failed assertion ends only its case.
  auto check = [](const Case &c) {
    SCOPED_TRACE(c.name);
    test_support::Temporary_folder folder;
    const std::string tabular = folder.make_folder("tabular");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the generator opens it.
    std::ofstream(tabular + "/mapunit.txt")
        << survey_row<USDA_NRCS::Mapunit_record>({{"lkey", "\"L\""}, {"mukey", "\"100\""}});
    std::ofstream(tabular + "/comp.txt") << survey_row<USDA_NRCS::Component_record>({{"comppct_r", "60"},
                                                                                     {"compname", "\"A\""},
                                                                                     {"nirrcapcl", "\"2\""},
                                                                                     {"mukey", "\"100\""},
                                                                                     {"cokey", "\"c1\""}})
                                         << survey_row<USDA_NRCS::Component_record>({{"comppct_r", "40"},
                                                                                     {"compname", "\"B\""},
                                                                                     {"nirrcapcl", "\"2\""},
                                                                                     {"mukey", "\"100\""},
                                                                                     {"cokey", "\"c2\""}});
    // Builds one horizon row. The thickness is given in centimetres, so "10" is expected back as
    // 0.1 m; the two keys are quoted here, the numbers are not.
    auto horizon = [](const char *layer, const char *thickness, const char *sand, const char *silt, const char *clay,
                      const char *cokey, const char *chkey) {
      return survey_row<USDA_NRCS::CHorizon_record>({{"desgnvert", layer},
                                                     {"hzthk_r", thickness},
                                                     {"sandtotal_r", sand},
                                                     {"silttotal_r", silt},
                                                     {"claytotal_r", clay},
                                                     {"cokey", std::string("\"") + cokey + "\""},
                                                     {"chkey", std::string("\"") + chkey + "\""}});
    };
    {
      // The enclosing block ends the stream's life, so the rows are on disk before the run starts.
      // The c2 row stands between the two c1 rows, so file order does not group the components
      // either.
      std::ofstream horizons(tabular + "/chorizon.txt");
      horizons << horizon("1", "10", "40", "40", "20", "c1", c.c1_layer1)
               << horizon("1", "10", "60", "30", "10", "c2", c.c2_layer1)
               << horizon("2", "20", "30", "40", "30", "c1", c.c1_layer2);
      if (c.c1_bedrock) horizons << horizon("3", "50", "", "", "", "c1", c.c1_bedrock);
    }
    // The file is written in every case and is empty without bedrock. Otherwise its one row gives
    // the texture UWB to the bedrock horizon, whose key is the fifth field.
    std::ofstream(tabular + "/chtexgrp.txt")
        << (c.c1_bedrock ? std::string("\"UWB\"||\"Yes\"||\"") + c.c1_bedrock + "\"|\"t1\"\r\n" : std::string());
    Generator_run run(tabular, folder / "index");
    // The bedrock horizon counts as read although it does not become a soil layer: four horizons
    // with it, three without.
    EXPECT_EQ(run.generator.process(), c.c1_bedrock ? 4u : 3u);
    ASSERT_EQ(run.soils.soils.size(), 1u) << run.log.str();
    const auto &soil = run.soils.soils[0];
    // Component c1 wins with 60 % against 40 % and the same class, whichever component's horizon
    // key comes first.
    EXPECT_EQ(soil.description, "A");
    EXPECT_EQ(soil.bedrock, c.c1_bedrock != nullptr);
    ASSERT_EQ(soil.layers, c.c1_bedrock ? 2 : 3);  // with the 2.7 m filler unless bedrock ends the profile
    EXPECT_FLOAT_EQ(soil.thickness[0], 0.1f);
    EXPECT_FLOAT_EQ(soil.thickness[1], 0.2f);
    EXPECT_FLOAT_EQ(soil.sand[0], 40.0f);
    EXPECT_FLOAT_EQ(soil.clay[1], 30.0f);
    if (!c.c1_bedrock) {
      // The filler reaches from the bottom of layer 2 to 3 m: 3.0 - 0.1 - 0.2 = 2.7 m. It repeats
      // the clay of layer 2, 30 %.
      EXPECT_NEAR(soil.thickness[2], 2.7f, 1e-5f);
      EXPECT_FLOAT_EQ(soil.clay[2], 30.0f);
    }
  };
  for (const Case &c : cases) check(c);
}

TEST(Soil_generator, PredominanceNeedsALargerShareAndAGoodBetterOrSameClass) {
  struct Case {
    // P is the component held as predominant so far and K the candidate; each has a share and a
    // dryland and an irrigated class.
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
      // Columns other than the three under test stay empty. Only the records are filled and
      // percent remains 0 in both components, so an expected replacement can come only from the
      // shares in the records.
      std::vector<std::string_view> fields(109, "");
      fields[static_cast<std::size_t>(pct)] = share;
      fields[static_cast<std::size_t>(dry)] = d;
      fields[static_cast<std::size_t>(irrigated)] = i;
      component.record.assign(fields);
    };
    fill(P, c.P_pct, c.P_dry, c.P_irrigated);
    fill(K, c.K_pct, c.K_dry, c.K_irrigated);
    // In the third case K has the larger share, 60 against 40, but its classes 6 and 7 are neither
    // good nor better than 2 and 3, so P stays.
    EXPECT_EQ(is_more_predominant(K, P), c.replaces) << c.K_pct << " " << c.K_dry << " " << c.K_irrigated;
  }
}

}  // namespace
