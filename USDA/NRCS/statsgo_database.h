#pragma once
// The state soil geographic database (STATSGO): one folder per state, named
// by its two-letter abbreviation, whose "SPATIAL" folder holds the component
// table COMP.dbf and the layer table LAYER.dbf. Each table is read once and
// indexed in memory (map unit number x sequence number [x layer number]);
// records are then read by direct seek. A table that is missing or not a
// dBase table is reported once on the log and finds nothing.
//
// A map unit identifier (MUID) is the state abbreviation and the map unit
// number, zero-padded to three digits ("WA001").

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "USDA/NRCS/dbase_data_source.h"
#include "USDA/NRCS/statsgo_enumerations.h"
#include "orvex/dbase/data_record_console.h"
#include "orvex/geocoordinates/us_states.h"

namespace STATSGO {

using State = ORVEX::US_state;
// The 79 states and areas by FIPS 5-2 code (0 to 78).
std::span<const State> state_table();
// The first index whose abbreviation or name equals the text ignoring case; 0 when none.
uint8_t state_index(std::string_view text);
// The abbreviation followed by the number, zero-padded to three digits.
std::string compose_MUID(std::string_view abbreviation, uint32_t number);

struct MUID_parts {
  uint8_t state_index = 0;
  // The number from the third character on; -1 when the text is shorter
  // than three characters or holds no decimal number there (or a negative one).
  int32_t number = -1;
};
MUID_parts parse_MUID(std::string_view MUID);

// One component of a map unit (a row of COMP).
class COMP_data_record : public ORVEX::console::Data_record {
public:
  COMP_data_record();
  ~COMP_data_record() override;
  bool expect_structure(bool for_write) override;
  // Splits "surftex" into its two texture codes and takes the capability
  // subclasses' last characters.
  bool get_end() override;
  // Rebuilds "surftex" from the two texture codes.
  bool set_start() override;

  std::string stssaid, muid, muidseqnum, s5id, musym, compname, surftex, otherph, sclnirr, sclirr;
  uint16_t seqnum = 0, comppct = 0, slopel = 0, slopeh = 0;
  USDA_NRCS::Component_kind_labeled COMPKIND;
  USDA_NRCS::Hydrologic_group_labeled hydgrp;
  USDA_NRCS::Capability_class_labeled clnirr, clirr;
  STATSGO::Prime_farmland_class_labeled primfml;
  // Derived from "surftex", "sclnirr" and "sclirr".
  USDA_texture::Texture_code_labeled surface_texture_1, surface_texture_2;
  USDA_NRCS::Capability_subclass_labeled subclass_nonirrigated, subclass_irrigated;
};

// One layer of a component (a row of LAYER).
class LAYER_data_record : public ORVEX::console::Data_record {
public:
  LAYER_data_record();
  ~LAYER_data_record() override;
  bool expect_structure(bool for_write) override;

  std::string STSSAID, MUID, MUIDSEQNUM, S5ID, TEXTURE1, TEXTURE2, TEXTURE3, TFACT, WEG;
  uint16_t SEQNUM = 0, LAYERNUM = 0, LAYERID = 0, LAYDEPL = 0, LAYDEPH = 0;
  float KFACT = 0, KFFACT = 0;
  uint16_t INCH10L = 0, INCH10H = 0, INCH3L = 0, INCH3H = 0, NO4L = 0, NO4H = 0, NO10L = 0, NO10H = 0, NO40L = 0,
           NO40H = 0, NO200L = 0, NO200H = 0, CLAYL = 0, CLAYH = 0, LLL = 0, LLH = 0, PIL = 0, PIH = 0, CACO3L = 0,
           CACO3H = 0;
  float AWCL = 0, AWCH = 0, BDL = 0, BDH = 0, OML = 0, OMH = 0, PHL = 0, PHH = 0, CECL = 0, CECH = 0;
  STATSGO::Shrinksw_code_labeled SHRINKSW;
};

// The in-memory index of a table by map unit number, sequence number and
// (for LAYER) layer number. Keys outside the index, short or unreadable map
// unit identifiers and repeated keys are reported on the log and left out.
class Key_indexer : public ORVEX::Indexer_abstract {
public:
  static constexpr int32_t map_unit_limit = 1000;
  static constexpr int32_t sequence_limit = 30;
  static constexpr int32_t layer_limit = 20;

  // keys: 2 (MUID, SEQNUM) or 3 (and LAYERNUM).
  Key_indexer(uint8_t keys, std::ostream &log);
  bool is_key(std::string_view field_name) const override;
  void take(std::string_view value, std::string_view field_name) override;
  void set_record(int32_t record_number) override { record = record_number; }
  void commit() override;
  uint8_t key_count() const override { return keys; }
  const char *key_name(uint8_t index) const override;
  // The record number of the key, 0 when none.
  int32_t find(std::string_view MUID, int32_t sequence, int32_t layer = 0) const;
  // The record number by map unit number, 0 when none or out of the index.
  int32_t find_number(int32_t map_unit, int32_t sequence, int32_t layer = 0) const;

private:
  std::size_t slot(int32_t map_unit, int32_t sequence, int32_t layer) const;

  const uint8_t keys;
  std::ostream &log;
  std::vector<int32_t> records;
  int32_t record = 0;
  int32_t map_unit = 0, sequence = 0, layer = 0;
  bool map_unit_read = false;
};

class MUID_SEQNUM_indexer : public Key_indexer {
public:
  explicit MUID_SEQNUM_indexer(std::ostream &log) : Key_indexer(2, log) {}
};

class LAYER_indexer : public Key_indexer {
public:
  explicit LAYER_indexer(std::ostream &log) : Key_indexer(3, log) {}
};

class Database {
public:
  // The tables of one state, opened and indexed on first use.
  class State_tables {
  public:
    State_tables(const std::string &STATSGO_folder, uint8_t state_index, std::ostream &log);
    ~State_tables();

    ORVEX::dBase_data_source &COMP_table();
    ORVEX::dBase_data_source &LAYER_table();
    bool read_COMP(std::string_view MUID, int32_t sequence, COMP_data_record &record);
    bool read_LAYER(std::string_view MUID, int32_t sequence, int32_t layer, LAYER_data_record &record);
    // The sequence numbers 1, 2, ... found in the COMP index before the
    // first missing one (at most 29).
    uint8_t count_components(std::string_view MUID);
    // Whether both tables can be read (a missing or damaged one is named on the log).
    bool readable();

    const std::string abbreviation;
    const uint8_t index;
    const std::string SPATIAL_folder;  // "<STATSGO folder>/<abbreviation>/SPATIAL"

  private:
    // Reads the table's definition; a missing or damaged table is reported once.
    void report_unreadable(ORVEX::dBase_data_source &table);

    std::ostream &log;
    bool unreadable = false;  // a table was reported
    std::unique_ptr<MUID_SEQNUM_indexer> COMP_index;
    std::unique_ptr<ORVEX::dBase_data_source> COMP;
    std::unique_ptr<LAYER_indexer> LAYER_index;
    std::unique_ptr<ORVEX::dBase_data_source> LAYER;
  };

  static constexpr std::size_t state_slots = 80;

  // log receives the index messages.
  explicit Database(std::string STATSGO_folder, std::ostream &log);
  virtual ~Database();

  State_tables &state_tables(uint8_t state_index);

  const std::string STATSGO_folder;

protected:
  std::ostream &log;

private:
  std::array<std::unique_ptr<State_tables>, state_slots> states;
};

}  // namespace STATSGO
