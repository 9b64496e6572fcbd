#pragma once
// The SOIL unit of an ICASA/DSSAT file: soil profiles, each a group opened
// by a "*" line (without colon, or named "SOIL"), holding the site line, the
// profile properties and up to two tables of horizons whose rows correspond
// by position.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "ICASA/icasa_file.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/quality/enum_abstract.h"

namespace ICASA {

// A labelled enumeration of the soil files: set from a text by the label that
// equals it, else that equals it ignoring case, else index 0 ("???").
class Soil_labeled : public Enum_abstract {
public:
  explicit Soil_labeled(const Label_description *table) : Enum_abstract(table) {}
  std::int32_t get_int32() const override { return value; }
  std::int32_t set_int32(std::int32_t new_value) override { return value = new_value; }
  std::string label() const;

private:
  std::int32_t value = 0;
};

struct Texture_labeled : Soil_labeled {
  Texture_labeled();
};
struct Analysis_method_phosphorus_labeled : Soil_labeled {
  Analysis_method_phosphorus_labeled();
};
struct Analysis_method_potassium_labeled : Soil_labeled {
  Analysis_method_potassium_labeled();
};

class Soil_unit : public Data_unit {
public:
  Soil_unit(std::string_view ID, std::string_view description) : Data_unit("SOIL", ID, description) {}
  // An empty name or "SOIL" (any case) opens a profile; any other a generic group.
  Data_group *provide_group(std::string_view name, std::string_view ID, std::string_view description) override;

  class Group;
  std::deque<std::unique_ptr<Group>> station_groups;
};

class Soil_unit::Group : public Data_group {
public:
  Group(std::string_view ID, std::string_view description);
  std::unique_ptr<Data_cluster_scalar> provide_cluster(std::string_view header) override;

  struct Properties {
    std::int16_t color = 0;
    float albedo = 0, evaporation_limit = 0, drainage_rate = 0, runoff_curve_number = 0, mineralization_factor = 0,
          photosynthesis_factor = 0, denitrification_factor = 0;
    std::string SMHB_text;
    Analysis_method_phosphorus_labeled phosphorus_method;
    Analysis_method_potassium_labeled potassium_method;
    std::int16_t depth = 0;
    std::string soil_class, family, source;
    Texture_labeled texture;
    std::string soil_description, SCS_class;
  };
  struct Horizon {
    std::int16_t base_depth = 0, master_horizon = 0;
    float lower_limit = 0, drained_upper_limit = 0, saturation = 0, root_growth_factor = 0, saturated_conductivity = 0,
          bulk_density = 0, organic_carbon = 0, clay = 0, silt = 0, coarse_fraction = 0, total_nitrogen = 0,
          pH_in_water = 0, pH_in_buffer = 0, cation_exchange_capacity = 0, extractable_phosphorus = 0,
          total_phosphorus = 0, organic_phosphorus = 0, calcium_carbonate = 0, aluminum = 0, iron = 0, manganese = 0,
          base_saturation = 0, phosphorus_isotherm_A = 0, phosphorus_isotherm_B = 0, exchangeable_potassium = 0,
          magnesium = 0, sodium = 0, sulphur = 0, electric_conductivity = 0;
  };
  // Horizons 1 to 19 hold the table rows; 0 is not used.
  static constexpr std::size_t horizon_limit = 19;

  class Old_style_geolocation_cluster;
  class Property_cluster;
  class Horizon_cluster;

  Geolocation site;
  Properties properties;
  std::uint8_t horizon_count = 0;
  std::array<Horizon, horizon_limit + 1> horizons{};
};

}  // namespace ICASA
