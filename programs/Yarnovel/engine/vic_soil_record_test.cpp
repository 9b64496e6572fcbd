/*
 * Checks the record reader, the layer division and the writer on small records whose results can
 * be worked out by hand. calibrated_text builds the input in the reader's field order, and fields
 * splits a written line so that values are tested by column index. Calibrated_file is not
 * exercised here.
 */
#include "programs/Yarnovel/engine/vic_soil_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/soil_provider.h"

namespace {

// A calibrated record: the depths, bulk densities, initial moistures and
// residual moistures vary, everything else is fixed.
std::string calibrated_text(const std::string &depths, const std::string &bulk, const std::string &init,
                            const std::string &residual) {
  // Ends with the frozen soil flag and has no July temperature, which fits the reader's default
  // settings.
  return "1 7 45.0625 -120.0625 0.2 0.001 10 0.9 2  11 12 13  100 200 300  -999 -999 -999  " + init + "  800  " +
         depths + "  9.5 4  20 21 22  0.4 0.5 0.6  " + bulk + "  2650 2650 2650  -8  0.3 0.31 0.32  " +
         "0.1 0.11 0.12  0.001 0.0005 400  " + residual + "  0\n";
}

// Splitting on white space makes the padding from setw irrelevant to the column indexes.
std::vector<std::string> fields(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(VIC_soil_record, ThicknessesDivideTheProfileAfterTheFirstTenthOfAMetre) {
  struct Case {
    double depth;
    uint8_t layers;
    std::vector<double> expected;
  };
  // A depth of 0.3 in three layers lies where the two rules of output_thicknesses meet, and both
  // give 0.1 within the tolerance. The single layer of 0.05 is raised to 0.1.
  for (const Case &c : std::vector<Case>{{0.3, 3, {0.1, 0.1, 0.1}},
                                         {1.5, 3, {0.1, 0.1, 1.3}},
                                         {0.2, 3, {0.1, 0.05, 0.05}},
                                         {0.05, 1, {0.1}},
                                         {2.0, 1, {2.0}}}) {
    const auto T = VIC::output_thicknesses(c.depth, c.layers);
    for (std::size_t p = 0; p < c.expected.size(); ++p) EXPECT_NEAR(T[p], c.expected[p], 1e-9) << c.depth;
  }
}

TEST(VIC_soil_record, ReaderResetsMoistureAndResidualsAndDropsACutRecord) {
  // The first 80 characters of the second record reach just past the phi_s values, so its reading
  // fails at init_moist.
  std::istringstream in(calibrated_text("0.1 0.3 1.0", "1300 1400 1590", "20 60 500", "-99999 0.01 0.02") +
                        calibrated_text("0.1 0.3 1.5", "1300 1400 1500", "20 60 500", "0 0 0").substr(0, 80));
  std::ostringstream messages;
  VIC::Soil_con record;
  ASSERT_TRUE(VIC::read_VIC_soil_record(in, record, messages, "cal.txt", 1));
  EXPECT_EQ(record.gridcel, 7);
  EXPECT_EQ(record.resid_moist[0], 0.0);
  // Bulk 1590 over 2650 leaves a porosity of 0.4, and 1 m of depth then holds 400 mm. The 500 mm
  // given is above that and is reset.
  EXPECT_NEAR(record.max_moist[2], 400.0, 1e-9);
  EXPECT_NEAR(record.init_moist[2], 400.0, 1e-9);
  EXPECT_NE(messages.str().find("Initial soil moisture (500.000000 mm) is greater than the maximum moisture "
                                "(400.000000 mm) for layer 2.\n\tResetting soil moisture to maximum.\n"),
            std::string::npos)
      << messages.str();
  EXPECT_NE(messages.str().find("\ncell: 7,  lat: 45.0625, long: -120.0625\n"), std::string::npos);
  EXPECT_FALSE(VIC::read_VIC_soil_record(in, record, messages, "cal.txt", 2));
  EXPECT_NE(messages.str().find("calibrated VIC record 2 of cal.txt is cut short"), std::string::npos);
  // The stream is still in its failed state from the cut record, so this call returns false at
  // once.
  EXPECT_FALSE(VIC::read_VIC_soil_record(in, record, messages, "cal.txt", 3));
}

TEST(VIC_soil_record, RecordsHaveAsManyFieldsAsTheHeaderAndTakeTheSoilsValues) {
  std::istringstream in(calibrated_text("0.1 0.3 1.5", "1300 1400 1500", "20 60 500", "0 0 0"));
  std::ostringstream messages;
  VIC::Soil_con calibrated;
  ASSERT_TRUE(VIC::read_VIC_soil_record(in, calibrated, messages));

  // Two layer counts show that every group grows alike in header and record: 66 columns for three
  // layers, 98 for five.
  for (const uint8_t layers : {uint8_t{3}, uint8_t{5}}) {
    std::ostringstream header, line;
    VIC::write_header(header, layers, 3);
    VIC::write_record(line, nullptr, calibrated, 42, layers, 3);
    std::vector<std::string> names;
    // The header has a tab before its line end, so the last piece is the bare line end and is left
    // out of the names.
    std::istringstream header_in(header.str());
    for (std::string name; std::getline(header_in, name, '\t');)
      if (name != "\n") names.push_back(name);
    EXPECT_EQ(fields(line.str()).size(), names.size()) << header.str();
  }
  // Without a soil: mid-depths 0.05, 0.15, 0.25 take calibrated layers 1, 2, 2.
  std::ostringstream plain;
  VIC::write_record(plain, nullptr, calibrated, 0, 3, 3);
  const std::vector<std::string> without = fields(plain.str());
  EXPECT_EQ(without[1], "7");  // the calibrated gridcel for cell 0
  EXPECT_EQ(without[9], "11.0000");
  EXPECT_EQ(without[10], "12.0000");
  EXPECT_EQ(without[11], "12.0000");

  // Source layers count from 1. The single layer of 1.5 m covers all three output middles: 0.05,
  // 0.15 and 0.85.
  VD::Composed_soil_parameters soil;
  soil.number_layers = 1;
  soil.thickness[1] = 1.5f;
  soil.sand[1] = 40;
  soil.clay[1] = 20;
  soil.silt[1] = 40;
  soil.bulk_density[1] = 1.3f;
  soil.organic_matter[1] = 2.0f;
  soil.user_value[1] = user_set::bulk_density | 0x0001;
  // write_record ignores a soil whose layer 1 has no texture hydraulics, and the checks below
  // would then see calibrated values.
  soil.provide_texture_hydraulics(1)->recompute();
  std::ostringstream composed;
  VIC::write_record(composed, &soil, calibrated, 42, 3, 3);
  const std::vector<std::string> with = fields(composed.str());
  EXPECT_EQ(with[1], "42");
  // dz, then bulk density (kg/m3), organic fraction and organic bulk density.
  EXPECT_EQ(with[22], "0.1000");
  // The last layer takes the rest of the profile: 1.5 - 0.1 - 0.1. Index 22 is the first
  // thickness, after 9 single columns, 4 groups of three and the elevation.
  EXPECT_EQ(with[24], "1.3000");
  EXPECT_EQ(with[33], "1300.0000");
  EXPECT_EQ(with[39], "0.0200");
  // The solid fraction 1300 / 2650 times 1300.
  EXPECT_EQ(with[42], "637.7358");
  EXPECT_EQ(with[48], "-8");
  EXPECT_EQ(with[63], "0.2000");  // clay fraction of the soil
}

}  // namespace
