#pragma once
// Biomatter files ("*.VD_biomatter"): one kind of organic residue or manure,
// its carbon and nitrogen content and how fast it decomposes, as one pool or
// as fast-cycling, slow-cycling and ligneous pools; with the table of
// decomposition presets of the common sources.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Verdano/source/versioned_parameters.h"
#include "orvex/validate/valid_number.h"

namespace Verdano {

// Pool index of the two pool arrays.
enum Biomass_pool : uint8_t { single_pool, fast_cycling_pool, slow_cycling_pool, ligneous_pool, pool_count };

struct Biomass_decomposition_preset {
  const char *identifier;  // empty for the start-up preset
  const char *list_text;   // empty for the start-up preset
  float nitrogen;
  float carbon;
  bool cycling_pools;
  std::array<float, pool_count> fraction_of_biomass;
  std::array<float, pool_count> days_to_50_percent_decomposition;
};

// Rows 0 to 18: the common sources, in list order; row 19: the start-up preset.
inline constexpr int common_source_count = 19;
inline constexpr int startup_preset = 19;
std::span<const Biomass_decomposition_preset, 20> biomass_decomposition_presets();

class Biomass_decomposition_parameters : public Versioned_parameters_data_record {
public:
  explicit Biomass_decomposition_parameters(int preset = startup_preset);

  // Copies a preset row (0 to 19) into the members, flag included.
  void load_preset(int row);
  // Copies a preset row's contents and pools, keeping cycling_pools (what
  // picking a common source does). Rows outside 0 to 19 change nothing.
  bool apply_source(int row);

  bool expect_structure(bool for_write) override;
  bool get_end() override;
  std::string get_primary_section_name() const override { return "manure"; }
  static const char *get_type_label() { return "Verdano manure"; }
  static bool has_associated_directory() { return false; }

  float nitrogen = 0;
  float carbon = 0;
  bool cycling_pools = false;
  std::array<float, pool_count> fraction_of_biomass{};
  std::array<float, pool_count> days_to_50_percent_decomposition{};
  ORVEX::Valid_float32 valid_carbon;
  ORVEX::Valid_float32 valid_nitrogen;
};

}  // namespace Verdano
