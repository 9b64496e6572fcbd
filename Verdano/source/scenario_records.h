#pragma once
// The small records and value classes of which the scenario, the simulation
// control and the model options are made.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Verdano/source/labeled_enum_clad.h"
#include "common/weather/vapor_pressure_deficit_max_calculator.h"
#include "orvex/OS/filtered_file_name.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/item.h"
#include "orvex/units/units_codes.h"
#include "orvex/validate/parameter_cowl_t.h"
#include "orvex/validate/parameter_number.h"

namespace ORVEX {
class Data_record;
}

// Units codes of the model's parameters.
namespace Verdano_units {
inline constexpr uint32_t percent = ORVEX::units_code::percent;
inline constexpr uint32_t decimal_percent = ORVEX::units_code::decimal_percent;
inline constexpr uint32_t fraction = ORVEX::units_code::fraction;
inline constexpr uint32_t Celsius = ORVEX::units_code::celsius;
inline constexpr uint32_t day = ORVEX::units_code::day;
inline constexpr uint32_t minute = ORVEX::units_code::minute;
inline constexpr uint32_t metre = ORVEX::units_code::m;
inline constexpr uint32_t millimetre = ORVEX::units_code::mm;
inline constexpr uint32_t kilopascal = ORVEX::units_code::kPa;
inline constexpr uint32_t per_day = ORVEX::units_code::per_day;
inline constexpr uint32_t kg_per_m2 = ORVEX::units_code::kg_per_m2;
inline constexpr uint32_t kg_per_ha = ORVEX::units_code::kg_per_ha;
inline constexpr uint32_t kg_per_m3 = ORVEX::units_code::kg_per_m3;
inline constexpr uint32_t dS_per_m = ORVEX::units_code::dS_per_m;
inline constexpr uint32_t ppm = ORVEX::units_code::mg_per_kg;
inline constexpr uint32_t ratio = ORVEX::units_code::ratio;
}  // namespace Verdano_units

// A per-layer soil quantity: layers 1 to 20 from the surface down; element 0
// is never stored.
using Layer_array = std::array<float, 21>;

namespace VD {

// A number kept with the text it was read from.
class Identification {
public:
  explicit Identification(int32_t number = 0);
  // Keeps the text; the number is its leading decimal integer (0 without one).
  bool set_text(const std::string &text);
  // The number taken again from the text.
  void update_number_from_text();

  int32_t number;
  std::string text;
};

}  // namespace VD

// The leading decimal integer of a text (blanks and a sign allowed); 0
// without leading digits.
int32_t leading_integer(const std::string &text);

// File names of the model's parameter file kinds; a null name is "noname".
class CRP_filename : public ORVEX::Filtered_file_name {
public:
  explicit CRP_filename(const char *name = nullptr);
};
class MGT_filename : public ORVEX::Filtered_file_name {
public:
  explicit MGT_filename(const char *name = nullptr);
};
class SIL_filename : public ORVEX::Filtered_file_name {
public:
  explicit SIL_filename(const char *name = nullptr);
};
class WTB_filename : public ORVEX::Filtered_file_name {
public:
  explicit WTB_filename(const char *name = nullptr);
};
// The project editor's kinds: a name given with an extension keeps it as
// given, one without takes the kind's extension.
class ROT_filename : public ORVEX::Filtered_file_name {
public:
  explicit ROT_filename(const char *name = nullptr);
};
// Biomatter (residue and manure) decomposition parameters.
class Biomass_decomposition_parameters_filename : public ORVEX::Filtered_file_name {
public:
  explicit Biomass_decomposition_parameters_filename(const char *name = nullptr);
};
// The polygon attribute table of a GIS coverage (a dBase file).
class PAT_filename : public ORVEX::Filtered_file_name {
public:
  explicit PAT_filename(const char *name = nullptr);
};

class Cropping_system_mode_clad : public Labeled_enum_clad {
public:
  enum : int32_t { none, single, rotation, established };
  explicit Cropping_system_mode_clad(int32_t initial = none);
};

class Moisture_characterization_clad : public Labeled_enum_clad {
public:
  explicit Moisture_characterization_clad(int32_t initial = 0);
};

class Organic_matter_partitioning_mode_clad : public Labeled_enum_clad {
public:
  explicit Organic_matter_partitioning_mode_clad(int32_t initial = 1);
};

namespace Verdano {

class Single_cropping_system {
public:
  ORVEX::Date_clad_32 sowing_date{0};
  CRP_filename crop{""};
  MGT_filename management{""};
  bool stop_at_harvest = false;
};

// One dated irrigation adjustment.
class CPF_Adjustment : public ORVEX::Item {
public:
  CPF_Adjustment(int32_t date, float adjustment) : date(date), adjustment(adjustment) {}
  // By date only.
  int32_t compare(const ORVEX::Item &other) const override;

  int32_t date;
  float adjustment;
};

}  // namespace Verdano

class Organic_matter_initialization_parameters {
public:
  Organic_matter_initialization_parameters();
  virtual ~Organic_matter_initialization_parameters() = default;
  virtual bool setup_structure(ORVEX::Data_record &record, bool for_write);

  Organic_matter_partitioning_mode_clad partitioning_mode;
  Layer_array microbial_biomass;
  Layer_array labile_SOM;
  Layer_array metastable_SOM;
  Layer_array passive_SOM;
};

class Organic_matter_decomposition_parameters {
public:
  Organic_matter_decomposition_parameters();
  virtual ~Organic_matter_decomposition_parameters() = default;
  // The twelve values as plain real entries in "organic_matter_decomposition".
  virtual bool setup_structure(ORVEX::Data_record &record, bool for_write);

  float microbial_biomass_decomposition_constant = 0.005f;
  float labile_SOM_decomposition_constant = 0.02f;
  float metastable_SOM_decomposition_constant = 0.0005f;
  float passive_SOM_decomposition_constant = 0.0000185f;
  float microbial_CN_ratio = 8;
  float labile_active_SOM_CN_ratio = 25;
  float metastable_active_SOM_CN_ratio = 15;
  float passive_SOM_CN_ratio = 11;
  float C_fraction_from_labile_to_passive_SOM = 0.001f;
  float C_fraction_from_metastable_to_passive_SOM = 0.01f;
  float single_CN_ratio = 11;
  float max_apparent_soil_C_decomposition_const = 0.06f / 365.0f;

  // Descriptions in the order of the values above.
  std::array<std::unique_ptr<ORVEX::Parameter_number>, 12> descriptions;
};

// The vapour pressure deficit parameters of the biometeorology section.
bool setup_structure(Vapor_pressure_deficit_max_calculator::Parameters &parameters, ORVEX::Data_record &record,
                     bool for_write);
// Marks the observed averages missing when 0 and derives the adjustment
// when it is not given.
bool update(Vapor_pressure_deficit_max_calculator::Parameters &parameters);
void copy_from(Vapor_pressure_deficit_max_calculator::Parameters &target,
               const Vapor_pressure_deficit_max_calculator::Parameters &source);

namespace VD {

class Priestley_Taylor_Parameters {
public:
  // Built on the seasonal vapour pressure deficit of the deficit parameters.
  explicit Priestley_Taylor_Parameters(const Parameter_float64 &VPDavg_seasonal_fullday_observed);
  virtual ~Priestley_Taylor_Parameters() = default;
  virtual bool setup_structure(ORVEX::Data_record &record, bool for_write);
  // Derives the alpha fraction from the seasonal deficit when not given.
  virtual bool update();
  // Also sets the referenced deficit parameter from the other's (through
  // vpd, the parameter this record refers to).
  void copy_from(const Priestley_Taylor_Parameters &other, Parameter_float64 &vpd);

  float PT_constant = 1.26f;
  Parameter_float64 P_T_alpha_fract{false, 0.0, 0x0014, 130};
  const Parameter_float64 &VPDavg_seasonal_fullday_observed;  // not owned
  int32_t copied_value = 0;
};

}  // namespace VD
