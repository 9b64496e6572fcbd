#pragma once
// The Canadian national soil database (NSDB): the component table of the
// soil landscapes of Canada (up to 30 components per polygon POLY_ID) and one
// soil layer table per province (up to 10 layers per soil), both dBase
// tables opened on first use and searched through indexes held in memory.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"
#include "orvex/parameters/data_record.h"

namespace CanSIS::NSDB {

struct Province {
  std::string_view code;
  std::string_view name;
};
// The 14 rows, index 0 "__" for none.
const std::array<Province, 14> &provinces();
// The row whose code or name equals the text ignoring case; 0 when none does.
uint8_t province_index(std::string_view text);

struct Component_struct {
  int32_t POLY_ID = 0;
  uint8_t CMP = 0;
  uint8_t PERCENT = 0;
  std::string SLOPE, STONE, LOCSF, PROVINCE, SOIL_CODE, MODIFIER, PROFILE, SOIL_ID, CMP_ID;
};

class Component_record : public ORVEX::Data_record {
public:
  Component_record() : ORVEX::Data_record("component") {}
  ~Component_record() override { delete_structure(); }
  bool expect_structure(bool for_write) override;
  Component_struct values;
};

struct Soil_layer_struct {
  std::string SOIL_ID, PROVINCE, SOIL_CODE, MODIFIER, PROFILE;
  int8_t LAYER_NO = 0;
  int16_t UDEPTH = 0, LDEPTH = 0;
  std::string HZN_LIT, HZN_MAS, HZN_SUF, HZN_MOD;
  int8_t COFRAG = 0;
  std::string DOMSAND;
  int8_t VFSAND = 0, TSAND = 0, TSILT = 0, TCLAY = 0;
  float ORGCARB = 0, PHCA = 0, PH2 = 0;
  int8_t BASES = 0;
  int16_t CEC = 0;
  float KSAT = 0;
  int16_t KP0 = 0, KP10 = 0, KP33 = 0, KP1500 = 0;
  float BD = 0;
  int16_t EC = 0;
  int8_t CACO3 = 0;
  int16_t VONPOST = 0, WOOD = 0;
};

class Soil_layer_record : public ORVEX::Data_record {
public:
  Soil_layer_record() : ORVEX::Data_record("NSDB") {}
  ~Soil_layer_record() override { delete_structure(); }
  bool expect_structure(bool for_write) override;
  Soil_layer_struct values;
};

class Database {
public:
  static constexpr const char *component_table_name = "ca_all_slc_v3r2_cmp.dbf";
  static constexpr const char *layer_table_name = "soil_layer_bc_v2r20130705.dbf";

  Database(std::string folder, int32_t open_mode);
  ORVEX::Dynamic_int32_int32_indexed_dBase_data_source &component_table();
  ORVEX::Dynamic_string_int32_indexed_dBase_data_source &layer_table(uint8_t province);
  ORVEX::Dynamic_string_int32_indexed_dBase_data_source &layer_table(std::string_view province);

  const std::string folder;
  const int32_t open_mode;

private:
  std::unique_ptr<ORVEX::Dynamic_int32_int32_indexed_dBase_data_source> components;
  std::array<std::unique_ptr<ORVEX::Dynamic_string_int32_indexed_dBase_data_source>, 14> layers;
};

}  // namespace CanSIS::NSDB
