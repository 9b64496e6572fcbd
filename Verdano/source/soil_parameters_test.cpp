/*
 * Checks the soil record through real files in a temporary folder and through direct layer edits.
 * The file tests save a record, split the text into sections with sections_of and compare names,
 * keys and line counts, or load text and look at the members. The layer tests fill a profile with
 * number_profile, whose values reveal the layer they came from, so a wrong shift shows up as a
 * wrong number. Section and key order are compared exactly, so a change to the order of
 * declarations in expect_structure fails here.
 */
#include "Verdano/source/soil_parameters.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// A file that cannot be read gives empty text, so the failure shows up later as missing sections.
std::string read_text(const std::string &path) { return test_support::read_file(path).value_or(""); }

template <typename Record>
bool save(Record &record, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return test_support::write_document(file, record);
}
template <typename Record>
bool load(Record &record, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return file.get(record);
}

// The name is held without its brackets and the lines keep the order of the file, which the tests
// index directly.
struct Section {
  std::string name;
  std::vector<std::string> lines;
};

// Splits the text at line ends. Lines before the first header and blank lines are dropped, so
// counts of lines cover entries only.
std::vector<Section> sections_of(const std::string &text) {
  std::vector<Section> sections;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack a line end; pos then passes the end of the text and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // The size test keeps "[]" from counting as a header with an empty name.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']')
      sections.push_back({line.substr(1, line.size() - 2), {}});
    else if (!line.empty() && !sections.empty())
      sections.back().lines.push_back(line);
  }
  return sections;
}

// The result points into the given vector, so the vector must outlive it. Of several sections with
// one name the first is found.
const Section *find(const std::vector<Section> &sections, const std::string &name) {
  for (const Section &section : sections)
    if (section.name == name) return &section;
  return nullptr;
}

class Soil_file : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  // Declared after folder because its initial value is built from it, and members are initialised
  // in order of declaration.
  std::string path = folder / "test.sil";
};

// Pins the layout of an untouched record: number_layers is 0, yet all 20 layers are written, since
// write_used_layers_only is off by default.
TEST_F(Soil_file, NewRecordIsWrittenWithEveryLayer) {
  Soil_parameters soil;
  ASSERT_TRUE(save(soil, path));
  const std::vector<Section> sections = sections_of(read_text(path));
  std::vector<std::string> names;
  for (const Section &section : sections) names.push_back(section.name);
  const std::vector<std::string> expected_names{"soil",
                                                "version",
                                                "profile",
                                                "evaporative_layer_thickness",
                                                "user_value",
                                                "STATSGO",
                                                "thickness",
                                                "bypass_coef",
                                                "bulk_density",
                                                "perm_wilt_point",
                                                "field_capacity",
                                                "water_pot_at_FC",
                                                "sand",
                                                "clay",
                                                "silt",
                                                "sat_hydraul_cond",
                                                "saturation",
                                                "air_entry_pot",
                                                "b",
                                                "pH",
                                                "cation_exchange_capacity",
                                                "organic_matter",
                                                "organic_matter_low",
                                                "organic_matter_high",
                                                "NH4/Langmuir/K",
                                                "NH4/Langmuir/Q",
                                                "CropGro"};
  EXPECT_EQ(names, expected_names);

  const Section *surface = find(sections, "soil");
  ASSERT_NE(surface, nullptr);
  std::vector<std::string> keys;
  for (const std::string &line : surface->lines) keys.push_back(line.substr(0, line.find('=')));
  // The single pH is absent because it is declared for reading only. override_curve_number is
  // declared by both the common base and Soil_parameters, yet is expected once, at the place of
  // its first declaration.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"description", "hydrologic_group", "hydrologic_condition",
                                      "override_curve_number", "compute_surface_storage", "steepness", "slope_length",
                                      "albedo_dry", "albedo_wet", "water_vapor_conductance_atmosphere_adj",
                                      "surface_storage", "cation_exchange_capacity", "fallow_curve_number"}));
  EXPECT_EQ(surface->lines[0], "description=-");
  EXPECT_EQ(surface->lines[1], "hydrologic_group=A");
  EXPECT_EQ(surface->lines[2], "hydrologic_condition=GOOD");
  // rfind with position 0 is a test for a prefix, so digits or text after the expected number do
  // not matter.
  EXPECT_EQ(surface->lines[5].rfind("steepness=0.01", 0), 0u);
  EXPECT_EQ(surface->lines[6].rfind("slope_length=10", 0), 0u);
  EXPECT_EQ(find(sections, "profile")->lines, std::vector<std::string>{"number_layers=0"});
  // The marks have no units line: 20 lines for 20 layers, against 21 in the layer sections below.
  EXPECT_EQ(find(sections, "user_value")->lines.size(), 20u);

  struct Layer_section {
    const char *name;
    const char *value;
  } layers[] = {
      {"sand", "60"},     {"clay", "20"},       {"silt", "20"}, {"pH", "7"}, {"cation_exchange_capacity", "20"},
      {"thickness", "0"}, {"bulk_density", "0"}};
  for (const Layer_section &layer : layers) {
    const Section *section = find(sections, layer.name);
    ASSERT_NE(section, nullptr) << layer.name;
    ASSERT_EQ(section->lines.size(), 21u) << layer.name;
    EXPECT_EQ(section->lines[0].rfind("units=", 0), 0u);
    // With the units at index 0, the index of a line equals its layer number, so this is the
    // deepest layer.
    EXPECT_EQ(section->lines[20].rfind(std::string("20=") + layer.value, 0), 0u) << section->lines[20];
  }
  for (const char *name : {"NH4/Langmuir/K", "NH4/Langmuir/Q"}) {
    const Section *section = find(sections, name);
    ASSERT_NE(section, nullptr);
    // The array holds elements 0 to 19 and is declared from 1, which gives 19 values plus the
    // units line.
    ASSERT_EQ(section->lines.size(), 20u) << name;  // units and "1".."19"
    EXPECT_EQ(section->lines[19].rfind("19=", 0), 0u);
  }
  EXPECT_EQ(find(sections, "NH4/Langmuir/K")->lines[1].rfind("1=2000", 0), 0u);
  EXPECT_EQ(find(sections, "NH4/Langmuir/Q")->lines[1].rfind("1=0.003", 0), 0u);
}

// Each layer stands for one case: layer 1 holds the value that counts as not given, layer 2 a
// value to keep, layer 3 a zero.
TEST_F(Soil_file, SingleProfileValuesOfOlderFilesFillTheLayers) {
  folder.write("old.sil",
               "[soil]\npH=6.5\ncation_exchange_capacity=15\n[profile]\nnumber_layers=3\n"
               "[pH]\n1=7\n2=5.5\n3=0\n[cation_exchange_capacity]\n1=10\n2=20\n3=0\n"
               "[thickness]\nunits=cm\n1=0.1\n2=0.2\n3=0.3\n");
  Soil_parameters soil;
  ASSERT_TRUE(load(soil, folder / "old.sil"));
  EXPECT_FLOAT_EQ(soil.pH[1], 6.5f);
  EXPECT_FLOAT_EQ(soil.pH[2], 5.5f);
  EXPECT_FLOAT_EQ(soil.pH[3], 6.5f);
  EXPECT_FLOAT_EQ(soil.pH[4], 7.0f);  // beyond the layer count
  EXPECT_FLOAT_EQ(soil.cation_exchange_capacity[1], 15.0f);
  EXPECT_FLOAT_EQ(soil.cation_exchange_capacity[2], 20.0f);
  EXPECT_FLOAT_EQ(soil.cation_exchange_capacity[3], 15.0f);
  // The units entry does not convert the values.
  EXPECT_FLOAT_EQ(soil.thickness[2], 0.2f);

  ASSERT_TRUE(save(soil, path));
  const std::vector<Section> sections = sections_of(read_text(path));
  // Saving must not bring the old single key back, although the loaded record still holds
  // profile_pH.
  for (const std::string &line : find(sections, "soil")->lines) EXPECT_NE(line.rfind("pH=", 0), 0u) << line;
  // The units line comes from the declaration, not from the file that was read, so the "cm" of the
  // old file is gone.
  EXPECT_EQ(find(sections, "thickness")->lines[0], "units=m");
}

// Uses values that differ from the defaults, so an entry that is not written or not read shows up
// as a default in the second record.
TEST_F(Soil_file, ReadSaveReadKeepsEveryValue) {
  Soil_parameters soil;
  soil.description = "Loam";
  soil.number_layers = 4;
  soil.hydrologic_group.set(5);
  soil.hydrologic_condition.set(Hydrologic_condition_clad::FAIR);
  soil.override_curve_number = 72;
  soil.fallow_curve_number = 80;
  soil.compute_surface_storage = false;
  soil.steepness = 3.5f;
  soil.SLPF = 0.8f;
  soil.component = "Ambersett";
  soil.impermeable = true;
  // Combines the marks for saturation (0x1000) and bulk density (0x0008), so more than one bit has
  // to survive.
  soil.user_value[2] = 0x1008;
  soil.thickness[1] = 0.1f;
  // Layer 20 lies far below the 4 layers in use; it comes back only because reading and writing
  // both cover all 20.
  soil.organic_matter_high[20] = 2.5f;
  soil.air_entry_pot[3] = -2.25f;
  soil.NH4_Langmuir.K.set(4, 1500);
  soil.NH4_Langmuir.Q.set(19, 0.004f);
  ASSERT_TRUE(save(soil, path));
  const std::string first = read_text(path);

  Soil_parameters reread;
  ASSERT_TRUE(load(reread, path));
  EXPECT_EQ(reread.description, "Loam");
  EXPECT_EQ(reread.number_layers, 4);
  EXPECT_EQ(reread.hydrologic_group.get(), 5);
  EXPECT_EQ(reread.hydrologic_condition.get(), Hydrologic_condition_clad::FAIR);
  EXPECT_EQ(reread.override_curve_number, 72);
  EXPECT_EQ(reread.fallow_curve_number, 80);
  EXPECT_FALSE(reread.compute_surface_storage);
  EXPECT_FLOAT_EQ(reread.steepness, 3.5f);
  EXPECT_FLOAT_EQ(reread.SLPF, 0.8f);
  EXPECT_EQ(reread.component, "Ambersett");
  EXPECT_TRUE(reread.impermeable);
  EXPECT_EQ(reread.user_value[2], 0x1008);
  EXPECT_FLOAT_EQ(reread.organic_matter_high[20], 2.5f);
  EXPECT_FLOAT_EQ(reread.air_entry_pot[3], -2.25f);
  EXPECT_FLOAT_EQ(reread.NH4_Langmuir.K.get(4), 1500);
  EXPECT_FLOAT_EQ(reread.NH4_Langmuir.Q.get(19), 0.004f);
  // Comparing the whole text of both saves also covers values not checked one by one above, such
  // as thickness[1].
  ASSERT_TRUE(save(reread, folder / "second.sil"));
  EXPECT_EQ(read_text(folder / "second.sil"), first);
}

// A profile whose layer n has sand 10 n and the marks n.
void number_profile(Soil_parameters &soil, uint8_t layers) {
  soil.number_layers = layers;
  // Fills all 20 layers whatever the count, so values that move up from below the profile can be
  // recognised.
  for (uint8_t n = 1; n <= 20; ++n) {
    soil.sand[n] = 10.0f * n;
    soil.thickness[n] = 0.1f * n;
    soil.user_value[n] = n;
    // Index 19 is the last element, so layer 20 shares it with layer 19 and leaves 2000 there.
    soil.NH4_Langmuir.K.set(n < 20 ? n : 19, 100.0f * n);
  }
}

// Four separate records keep the cases independent: a normal deletion, the refused last layer, the
// refused full profile and a normal insertion.
TEST(Soil_parameters, LayersAreDeletedAndInserted) {
  Soil_parameters four;
  number_profile(four, 4);
  EXPECT_TRUE(four.delete_layer(2));
  EXPECT_EQ(four.number_layers, 3);
  // Sand was 10, 20, 30, 40; without layer 2 it reads 10, 30, 40, so the old layers 3 and 4 have
  // each moved up by one.
  EXPECT_FLOAT_EQ(four.sand[2], 30);
  EXPECT_FLOAT_EQ(four.sand[3], 40);
  EXPECT_EQ(four.user_value[3], 4);
  EXPECT_EQ(four.user_value[20], 0);
  EXPECT_FLOAT_EQ(four.sand[20], 200);  // element 20 keeps its value
  EXPECT_FLOAT_EQ(four.NH4_Langmuir.K.get(2), 300);
  EXPECT_EQ(four.NH4_Langmuir.K.get_count(), 19u);

  Soil_parameters one;
  number_profile(one, 1);
  EXPECT_FALSE(one.delete_layer(1));
  EXPECT_EQ(one.number_layers, 1);

  Soil_parameters full;
  number_profile(full, 20);
  EXPECT_FALSE(full.insert_layer(1));
  // The refusal must come before any shift, so the values are untouched.
  EXPECT_FLOAT_EQ(full.sand[1], 10);

  Soil_parameters three;
  number_profile(three, 3);
  EXPECT_TRUE(three.insert_layer(1));
  EXPECT_EQ(three.number_layers, 4);
  // Layers 1 and 2 both hold 10 because the new layer copies the one it displaces; the old layer 3
  // with its 30 is now layer 4.
  EXPECT_FLOAT_EQ(three.sand[1], 10);
  EXPECT_FLOAT_EQ(three.sand[2], 10);
  EXPECT_FLOAT_EQ(three.sand[4], 30);
  // The new layer has no marks, and the old mark 1 has moved down with its layer.
  EXPECT_EQ(three.user_value[1], 0);
  EXPECT_EQ(three.user_value[2], 1);
  EXPECT_FLOAT_EQ(three.NH4_Langmuir.K.get(1), 100);
  EXPECT_FLOAT_EQ(three.NH4_Langmuir.K.get(2), 100);
  EXPECT_FLOAT_EQ(three.NH4_Langmuir.K.get(3), 200);
}

TEST(Soil_parameters, LayerDepths) {
  Soil_parameters soil;
  number_profile(soil, 3);  // 0.1, 0.2, 0.3 m
  // Depth 0 asks for the whole profile and so gives the last layer, not the first.
  EXPECT_EQ(soil.get_layer_at_depth(0), 3);
  EXPECT_EQ(soil.get_layer_at_depth(0.05), 1);
  EXPECT_EQ(soil.get_layer_at_depth(0.25), 2);
  // Takes the boundary from the class instead of writing 0.3: both methods add the same floats in
  // the same order, so the sums are exactly equal and the boundary falls to layer 2.
  EXPECT_EQ(soil.get_layer_at_depth(soil.get_depth_to_layer_bottom(2)), 2);
  EXPECT_EQ(soil.get_layer_at_depth(5), 3);
  EXPECT_NEAR(soil.get_layer_center_depth(2), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(soil.get_layer_center_depth(0), 0);
  Soil_parameters empty;
  // Even without layers the search reports layer 1, because its loop runs once before testing.
  EXPECT_EQ(empty.get_layer_at_depth(1), 1);
}

TEST(Soil_parameters, CopiesLayersAndKeepsThicknessOnZero) {
  Soil_parameters soil;
  number_profile(soil, 3);
  soil.copy_layer(1, 3);
  EXPECT_FLOAT_EQ(soil.sand[3], 10);
  // The thickness and the mark of layer 3 are still its own, which shows that copy_layer leaves
  // them out.
  EXPECT_FLOAT_EQ(soil.thickness[3], 0.3f);
  EXPECT_EQ(soil.user_value[3], 3);
  // Element 0 belongs to no layer, and the zero for layer 2 asks for its thickness to be kept.
  const float thicknesses[21] = {0, 0.5f, 0, 0.7f};
  soil.set_layer_thicknesses(thicknesses);
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.5f);
  EXPECT_FLOAT_EQ(soil.thickness[2], 0.2f);
  EXPECT_FLOAT_EQ(soil.thickness[3], 0.7f);
  // number_profile leaves bulk density at its default 0, so the factor of 1000 still gives 0.
  EXPECT_FLOAT_EQ(soil.get_bulk_density_kg_m3(1), 0);
  EXPECT_STREQ(soil.get_type_label(), "Verdano soil");
}

}  // namespace
