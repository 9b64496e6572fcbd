/*
 * Describes the rows of two dBase soil tables and opens those tables when they are first asked
 * for. The two expect_structure methods tie column names to the members of a record's values. A
 * province text becomes a row number through province_index, and that number picks both the folder
 * and the slot of a layer table. Database keeps the opened tables, so later calls get the same
 * object back.
 */
#include "CanSIS/NSDB/nsdb_database.h"

#include <filesystem>

#include "orvex/string/ascii.h"

namespace CanSIS::NSDB {

namespace {

// The largest signed 16-bit number, used as the length limit of the component table's text
// columns; the layer table gives its own widths.
constexpr uint16_t long_text = 32767;

}  // namespace

// The position of a row is its meaning: province_index returns it, and Database::layers has one
// slot for each row. A row added here needs the same size there, and reordering changes which
// folder an index opens.
const std::array<Province, 14> &provinces() {
  static const std::array<Province, 14> rows{{{"__", ""},
                                              {"AB", "Alberta"},
                                              {"BC", "British Columbia"},
                                              {"MB", "Manitoba"},
                                              {"NB", "New Brunswick"},
                                              {"NL", "Newfoundland and Labrador"},
                                              {"NT", "Northwest Territories"},
                                              {"NS", "Nova Scotia"},
                                              {"NU", "Nunavut"},
                                              {"ON", "Ontario"},
                                              {"PE", "Prince Edward Island"},
                                              {"QC", "Quebec"},
                                              {"SK", "Saskatchewan"},
                                              {"YT", "Yukon"}}};
  return rows;
}

// The search starts at 1 because row 0 is the answer for no match, which an empty text gets too.
// For example, "british columbia" matches the name in row 2 and gives 2.
uint8_t province_index(std::string_view text) {
  for (std::size_t i = 1; i < provinces().size(); ++i)
    if (ORVEX::ascii::equal_ignoring_case(text, provinces()[i].code) ||
        ORVEX::ascii::equal_ignoring_case(text, provinces()[i].name))
      return static_cast<uint8_t>(i);
  return 0;
}

// The result is that of the base class; the column declarations below do not change it.
bool Component_record::expect_structure(bool for_write) {
  const bool base = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("component");
  Component_struct &v = values;
  expect_int32("POLY_ID", v.POLY_ID);
  expect_nat8("CMP", v.CMP);
  expect_nat8("PERCENT", v.PERCENT);
  // The first pair spells out the type, which the bare pairs after it take on. The pointers lead
  // into values, so the members themselves are bound.
  for (auto [key, text] : {std::pair<const char *, std::string *>{"SLOPE", &v.SLOPE},
                           {"STONE", &v.STONE},
                           {"LOCSF", &v.LOCSF},
                           {"PROVINCE", &v.PROVINCE},
                           {"SOIL_CODE", &v.SOIL_CODE},
                           {"MODIFIER", &v.MODIFIER},
                           {"PROFILE", &v.PROFILE},
                           {"SOIL_ID", &v.SOIL_ID},
                           {"CMP_ID", &v.CMP_ID}})
    expect_string(key, *text, long_text);
  set_has_structure(true);
  return base;
}

// The numbers after the text members are their column widths, such as 3 for SOIL_CODE.
bool Soil_layer_record::expect_structure(bool for_write) {
  const bool base = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("NSDB");
  Soil_layer_struct &v = values;
  expect_string("SOIL_ID", v.SOIL_ID, 12);
  // When reading, two column names lead to the one member SOIL_ID; when writing, SOIL_ID alone is
  // declared.
  if (!for_write) expect_string("SOILTYPE", v.SOIL_ID, 12);
  expect_string("PROVINCE", v.PROVINCE, 2);
  expect_string("SOIL_CODE", v.SOIL_CODE, 3);
  expect_string("MODIFIER", v.MODIFIER, 5);
  expect_string("PROFILE", v.PROFILE, 1);
  expect_int8("LAYER_NO", v.LAYER_NO);
  expect_int16("UDEPTH", v.UDEPTH);
  expect_int16("LDEPTH", v.LDEPTH);
  expect_string("HZN_LIT", v.HZN_LIT, 1);
  expect_string("HZN_MAS", v.HZN_MAS, 3);
  expect_string("HZN_SUF", v.HZN_SUF, 7);
  expect_string("HZN_MOD", v.HZN_MOD, 1);
  expect_int8("COFRAG", v.COFRAG);
  expect_string("DOMSAND", v.DOMSAND, 2);
  expect_int8("VFSAND", v.VFSAND);
  expect_int8("TSAND", v.TSAND);
  expect_int8("TSILT", v.TSILT);
  expect_int8("TCLAY", v.TCLAY);
  expect_float32("ORGCARB", v.ORGCARB);
  expect_float32("PHCA", v.PHCA);
  expect_float32("PH2", v.PH2);
  expect_int8("BASES", v.BASES);
  expect_int16("CEC", v.CEC);
  expect_float32("KSAT", v.KSAT);
  expect_int16("KP0", v.KP0);
  expect_int16("KP10", v.KP10);
  expect_int16("KP33", v.KP33);
  expect_int16("KP1500", v.KP1500);
  expect_float32("BD", v.BD);
  expect_int16("EC", v.EC);
  expect_int8("CACO3", v.CACO3);
  expect_int16("VONPOST", v.VONPOST);
  expect_int16("WOOD", v.WOOD);
  set_has_structure(true);
  return base;
}

Database::Database(std::string folder_, int32_t open_mode_) : folder(std::move(folder_)), open_mode(open_mode_) {}

// The index is over POLY_ID and then CMP, the order in which find_record takes its keys. The
// reference points into this Database and must not outlive it.
ORVEX::Dynamic_int32_int32_indexed_dBase_data_source &Database::component_table() {
  if (!components)
    components = std::make_unique<ORVEX::Dynamic_int32_int32_indexed_dBase_data_source>(
        (std::filesystem::path(folder) / component_table_name).string(), "POLY_ID", "CMP", open_mode);
  return *components;
}

// Province 2 opens the table in the subfolder "BC"; the file name is the same for all provinces.
ORVEX::Dynamic_string_int32_indexed_dBase_data_source &Database::layer_table(uint8_t province) {
  // Must come before the lookups below, as the number indexes both layers and provinces().
  if (province >= layers.size()) province = 0;
  auto &slot = layers[province];
  if (!slot)
    slot = std::make_unique<ORVEX::Dynamic_string_int32_indexed_dBase_data_source>(
        (std::filesystem::path(folder) / std::string(provinces()[province].code) / layer_table_name).string(),
        "SOIL_ID", "LAYER_NO", open_mode);
  return *slot;
}

ORVEX::Dynamic_string_int32_indexed_dBase_data_source &Database::layer_table(std::string_view province) {
  return layer_table(province_index(province));
}

}  // namespace CanSIS::NSDB
