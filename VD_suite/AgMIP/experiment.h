#pragma once
// The AgMIP ACE data model over the JSON object model: the map at the top of
// a data set and its experiments, with the ACMO metadata of an experiment.
// An experiment is a parameter record too: the ACMO exporter fills one from a
// scenario file's sections "experiment" and "version".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvex/JSON/json.h"
#include "orvex/chronometry/date_clad_32.h"

namespace AgMIP {

class Experiment;
class Soil;
class Weather;
class Management;
class Initial_conditions;

// The date's text as year, month and day without separators ("19820315");
// empty for the date 0.
std::string compact_date_text(int32_t date);

// A date entry whose text is year, month and day without separators
// ("19820315"); a text of no such date gives the date 0.
class Compact_date_entry final : public ORVEX::VV_base_entry {
public:
  Compact_date_entry(std::string_view key, ORVEX::Date_abstract &date);
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return ORVEX::VV_type::date; }

private:
  ORVEX::Date_abstract &date;
};

// Declares a compact date entry in the record's current section (the first
// declaration of a key wins).
void expect_compact_date(ORVEX::Data_record &record, std::string_view key, ORVEX::Date_abstract &date);

// Earliest and latest of the dates included.
class Date_range {
public:
  void include(int32_t date);
  ORVEX::Date_clad_32 earliest{9999999};
  ORVEX::Date_clad_32 latest{-9999999};
};

class Map : public ORVEX::JSON::Object {
public:
  class Experiments;
  class Weathers;
  class Soils;
  class Management_regimens;
  Map();
  ~Map() override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  // Each a new structure that the map keeps until it is destroyed.
  virtual Experiments *provide_experiments();
  virtual Weathers *provide_weathers();
  virtual Soils *provide_soils();
  virtual Management_regimens *provide_management_regimens();
  virtual Experiment *provide_experiment();
  // The structures handed out while reading, in the order made.
  const std::vector<std::unique_ptr<ORVEX::JSON::Structure>> &get_provided() const { return provided; }

  // Keeps a structure handed out while reading.
  template <typename T>
  T *keep(std::unique_ptr<T> structure) {
    T *kept = structure.get();
    provided.push_back(std::move(structure));
    return kept;
  }

private:
  std::vector<std::unique_ptr<ORVEX::JSON::Structure>> provided;
};

class Map::Experiments : public ORVEX::JSON::Object::Array {
public:
  explicit Experiments(Map &map) : Array("experiments"), map(map) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;

private:
  Map &map;
};

class Experiment : public ORVEX::JSON::Object {
public:
  struct ACMO_Metadata {
    std::string field_overlay, seasonal_strategy, rotational_analysis;
    uint16_t run_number = 0, clim_rep = 0;
    bool field_dome_applied = false;
    uint16_t stratum = 0;
    std::string reg_id, rap_id, man_id, wsta_id, crid_text, cul_id, cul_name, pdate;
    float hwah = 0, cwah = 0;
    std::string hdate;
    uint16_t irrigation_count = 0;
    float ir_tot = 0;
    std::string irop_text;
    uint16_t fe_count = 0;
    float fen_tot = 0, fep_tot = 0, fek_tot = 0, om_tot = 0;
    uint16_t tillage_count = 0;
    std::string tiimp_text, eid, wid, sid, doid, dsid, drid;
  };

  explicit Experiment(Map &map);
  bool expect_structure(bool for_write) override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  // Each a new structure kept by the map.
  virtual Soil *provide_soil();
  virtual Management *provide_management();  // also becomes the experiment's management
  virtual Weather *provide_weather();        // over the experiment's date range
  virtual Initial_conditions *provide_initial_conditions();

  Map &map;
  Date_range date_range;
  std::string data_source, crop_model_version, exname, local_name, in, people, institution, fl_loc_1, fl_loc_2,
      fl_loc_3, site, trt_name, id_field;
  ORVEX::Date_clad_32 sdat{0}, enda{0};
  uint16_t exp_dur = 0;
  std::string wst_id;
  uint16_t flob = 0;
  std::string fl_drntype;
  uint16_t fldrd = 0, fldrs = 0, flst = 0;
  std::string soil_id, fl_name;
  float fl_lat = 0, fl_long = 0, flele = 0, farea = 0, fllwr = 0, flsla = 0;
  std::string clim_id;
  bool seasonal_dome_applied = false, dome_applied = false;
  ACMO_Metadata acmo;
  uint8_t rotation = 0;
  std::string suite_id;
  int16_t sc_year = 0;
  Management *management = nullptr;  // kept by the map
};

// The version numbers of a parameter file's section "version" (read also
// from a section headed "verion").
struct Version_code {
  uint8_t major = 0, release = 0, minor = 0;
  void setup_structure(ORVEX::Data_record &record, bool for_write);
};

class Experiment_with_version : public Experiment {
public:
  explicit Experiment_with_version(Map &map) : Experiment(map) {}
  bool expect_structure(bool for_write) override;
  Version_code version;
};

}  // namespace AgMIP
