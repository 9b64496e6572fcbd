// The soil profiles as the soil convertor reads them from ICASA and older
// DSSAT soil files.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ICASA/icasa_file.h"
#include "ICASA/soil_unit.h"

namespace {

// Members are initialised in the order of declaration, so stream has to stand before file, which
// keeps a reference to it and reads it in the constructor's body. profile() goes through at(), so
// a unit or profile that was not read throws and fails the test instead of reading past the end.
struct Soil_file {
  explicit Soil_file(const std::string &text) : stream(text), file(stream, "SOIL") { lines = file.read(); }
  const ICASA::Soil_unit::Group &profile(std::size_t unit, std::size_t index) const {
    return *file.soil_units.at(unit)->station_groups.at(index);
  }
  std::istringstream stream;
  ICASA::File file;
  int lines = 0;
};

// The format gets the depth i * 10 first and i second, so it must take two ints in that order:
// with "%6d  0.1  0.3  %d\n" the third row has depth 30 and last value 3. Rows longer than 127
// characters would be cut by snprintf.
std::string layer_rows(int count, const char *format) {
  std::string rows;
  char line[128];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, format, i * 10, i);
    rows += line;
  }
  return rows;
}

TEST(ICASA_File_soil_profiles, AnOlderFileOpensItsTitleAsAGroupAndEachProfileLineAsAProfile) {
  Soil_file read(
      "*SOILS: General DSSAT Soil Input File\n"
      "\n"
      "*IBWA000001  SCS  SIL  150\n"
      "@  SLB  SLLL  SDUL\n"
      "    10  0.10  0.25\n"
      "*IBWA000002\n"
      "@  SLB  SLLL  SDUL\n"
      "    20  0.12  0.28\n");
  // The text has no "$" line, so the one unit comes from the default unit name "SOIL". The title
  // line goes to groups and the two profile lines to station_groups, which keeps the title out of
  // the profiles.
  ASSERT_EQ(read.file.soil_units.size(), 1u);
  const ICASA::Soil_unit &unit = *read.file.soil_units[0];
  ASSERT_EQ(unit.groups.size(), 1u);
  EXPECT_EQ(unit.groups[0]->name, "SOILS");
  ASSERT_EQ(unit.station_groups.size(), 2u);
  // The profile line's fields: ID, source, texture, depth and description.
  const ICASA::Soil_unit::Group &first = read.profile(0, 0);
  EXPECT_EQ(first.ID, "IBWA000001");
  EXPECT_EQ(first.properties.source, "SCS");
  EXPECT_EQ(first.properties.texture.label(), "???");  // not an ICASA texture code
  EXPECT_EQ(first.properties.depth, 150);
  EXPECT_EQ(first.description, "IBWA000001");  // none given
  EXPECT_EQ(read.profile(0, 1).ID, "IBWA000002");
  // A profile's first row lands in horizons[1], and the second profile counts from 1 again.
  EXPECT_EQ(read.profile(0, 1).horizons[1].base_depth, 20);
  EXPECT_EQ(read.lines, 8);
}

TEST(ICASA_File_soil_profiles, DSSATProfileLinesGiveTheirFieldsAndKeepTheDescription) {
  const struct {
    const char *line, *ID, *source, *texture;
    int depth;
    const char *description;
  } cases[] = {
      {"*UFGA210001  SCS         SA     203 Millhopper Fine Sand", "UFGA210001", "SCS", "SA", 203,
       "Millhopper Fine Sand"},
      {"*IB00000001  IBSNAT      SICL    210 DEFAULT - DEEP SILTY CLAY", "IB00000001", "IBSNAT", "SICL", 210,
       "DEFAULT - DEEP SILTY CLAY"},
      {"*IB00000009  -99         -99     -99 -99", "IB00000009", "-99", "???", -99, "-99"},
      // No depth among the fields: all after the ID is the description.
      {"*XYZW000001  Some old soil", "XYZW000001", "", "???", 0, "Some old soil"},
  };
  for (const auto &c : cases) {
    Soil_file read(std::string(c.line) + "\n@  SLB  SLLL\n    10  0.10\n");
    const ICASA::Soil_unit::Group &profile = read.profile(0, 0);
    EXPECT_EQ(profile.ID, c.ID) << c.line;
    EXPECT_EQ(profile.properties.source, c.source) << c.line;
    EXPECT_EQ(profile.properties.texture.label(), c.texture) << c.line;
    EXPECT_EQ(profile.properties.depth, c.depth) << c.line;
    EXPECT_EQ(profile.description, c.description) << c.line;
    // No SITE column is given here, so the station name is the description of the profile line.
    EXPECT_EQ(profile.site.station_name, c.description) << c.line;
  }
}

TEST(ICASA_File_soil_profiles, RowsOfBothLayerTablesDescribeTheSameHorizons) {
  Soil_file read("*SOIL:P1 Two tables\n@  SLB  SLLL  SDUL  SLCL\n" + layer_rows(6, "%6d  0.1  0.3  %d\n") +
                 "@  SLB  SLPX  SLPT\n" + layer_rows(6, "%6d  2.5  %d\n"));
  const ICASA::Soil_unit::Group &profile = read.profile(0, 0);
  // The second table repeats the depths 10 to 60, so its rows fill in the same horizons: 12 rows,
  // 6 horizons.
  ASSERT_EQ(profile.horizon_count, 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(profile.horizons[k].base_depth, 10 * k);
    EXPECT_FLOAT_EQ(profile.horizons[k].clay, static_cast<float>(k));
    EXPECT_FLOAT_EQ(profile.horizons[k].total_phosphorus, static_cast<float>(k));
    EXPECT_FLOAT_EQ(profile.horizons[k].extractable_phosphorus, 2.5f);
  }
}

TEST(ICASA_File_soil_profiles, PropertiesAliasesAndMissingValuesAreStoredAsRead) {
  Soil_file read(
      "*SOIL:P1 Profile\n"
      "@ SCOM  SALB  SLU1  SLDR  SLRO  SLNF  SLPF  SMHB  SMPX  SMKE\n"
      "    BN  0.13     6  0.60   -99  1.00  1.00 XX001 XX002 XX003\n"
      "@  SLB  SDUL  SSAT  SLHW  SCEC  SBDM\n"
      "    15  0.30     *  6.20     -  1.35\n"
      "    30  0.31\n"
      "@  SLB\n"
      "    99\n");
  const ICASA::Soil_unit::Group &profile = read.profile(0, 0);
  EXPECT_EQ(profile.properties.color, 0);
  EXPECT_FLOAT_EQ(profile.properties.albedo, 0.13f);
  EXPECT_FLOAT_EQ(profile.properties.evaporation_limit, 6.0f);
  EXPECT_FLOAT_EQ(profile.properties.drainage_rate, 0.6f);
  // "-99" is itself a number and is stored as -99, while the marker "*" further down has no
  // numeric part and is stored as 0.
  EXPECT_FLOAT_EQ(profile.properties.runoff_curve_number, -99.0f);
  EXPECT_EQ(profile.properties.SMHB_text, "XX001");
  // The SMHB text is kept as written, but the phosphorus and potassium methods are held as codes,
  // and XX002 and XX003 give 0.
  EXPECT_EQ(profile.properties.phosphorus_method.get_int32(), 0);
  EXPECT_EQ(profile.properties.potassium_method.get_int32(), 0);
  EXPECT_FLOAT_EQ(profile.horizons[1].drained_upper_limit, 0.30f);  // SDUL read as SLDUL
  EXPECT_FLOAT_EQ(profile.horizons[1].saturation, 0.0f);            // "*" is missing: 0
  EXPECT_FLOAT_EQ(profile.horizons[1].pH_in_water, 6.2f);           // SLHW read as SLPHW
  EXPECT_FLOAT_EQ(profile.horizons[1].bulk_density, 1.35f);
  // A short row: the columns it lacks stay 0; a header of SLB alone makes no
  // cluster, so its row describes no horizon.
  EXPECT_FLOAT_EQ(profile.horizons[2].pH_in_water, 0.0f);
  EXPECT_EQ(profile.horizon_count, 2);
  EXPECT_EQ(profile.horizons[3].base_depth, 0);
}

TEST(ICASA_File_soil_profiles, InputPastTheLimitsIsCut) {
  const std::string long_ID(40, 'I');
  Soil_file read("*SOIL:" + long_ID + " " + std::string(1200, 'd') + "\n@  SLB  SLLL\n" +
                 layer_rows(25, "%6d  0.%d\n"));
  const ICASA::Soil_unit::Group &profile = read.profile(0, 0);
  EXPECT_EQ(profile.ID, long_ID.substr(0, ICASA::max_name_length));
  EXPECT_LE(profile.description.size(), ICASA::max_description_length);
  // The 25 rows have to outnumber horizon_limit for the cut to show; with a limit above 25 the
  // count would stop at 25 and this check would fail.
  EXPECT_EQ(profile.horizon_count, ICASA::Soil_unit::Group::horizon_limit);
  EXPECT_EQ(profile.horizons[19].base_depth, 190);
}

TEST(ICASA_File_soil_profiles, EmptyFilesAndCommentsOnlyHoldNoSoilUnit) {
  for (const char *text : {"", "! only a comment\n# and a skipped line\n\n", "=\n"}) {
    Soil_file read(text);
    // Either outcome passes: no unit, or a unit without profiles. The test for an empty list comes
    // first so that soil_units[0] is read only when there is one.
    EXPECT_TRUE(read.file.soil_units.empty() || read.file.soil_units[0]->station_groups.empty()) << text;
  }
}

}  // namespace
