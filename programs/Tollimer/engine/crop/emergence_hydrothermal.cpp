/*
 * Turns the temperature and water potential of the seed layer into a time to emergence for each
 * waiting cohort, and into the plants, green area and biomass that appear that day.
 * advance_emergence() is meant to run once a day, as it counts the days itself; the values for
 * today hold until its next call.
 */
#include "programs/Tollimer/engine/crop/emergence_hydrothermal.h"

#include <algorithm>
#include <cmath>

#include "orvex/numeric/normal_distribution.h"

namespace Tollimer {

Crop_emergence_hydrothermal_time::Crop_emergence_hydrothermal_time(const Crop_parameters::Emergence &emergence,
                                                                   float specific_leaf_area,
                                                                   const Seeding_parameters *given_seeding)
    : emergence(emergence),
      owned_seeding(given_seeding ? nullptr : std::make_unique<Seeding_parameters>()),
      seeding(given_seeding ? given_seeding : owned_seeding.get()),
      specific_leaf_area(specific_leaf_area),
      expected_plants(seeding->seeding_rate * seeding->emergence_rate * 0.01f) {}

Crop_emergence_hydrothermal_time::~Crop_emergence_hydrothermal_time() = default;

void Crop_emergence_hydrothermal_time::advance_emergence(const Soil_interface &soil) {
  // Water potentials in kJ/kg.
  const int32_t layer = soil.get_layers().get_layer_at_depth(seeding->sowing_depth * 0.01);
  const float T = static_cast<float>(soil.get_temperature(layer));
  const float psi = static_cast<float>(soil.get_water_potential(layer) * 0.001);
  const float psi_base = emergence.mean_base_soil_water_pot * 0.001f;
  const float sigma = emergence.stdev_base_soil_water_pot * 0.001f;
  const float theta = emergence.a * seeding->sowing_depth + emergence.b;  // hydrothermal time constant

  GAI_today = 0;
  biomass_today = 0;
  first_cohort_today = false;
  const float m = std::min(seeding->emergence_rate * 0.01f, 0.9995f);
  float new_plants = 0;
  for (int32_t i = next_cohort; i <= cohorts && m > 0; ++i) {
    // The last cohort uses 0.999 because the inverse normal distribution is infinite at 1.
    float q = i == cohorts ? 0.999f : static_cast<float>(i) * 0.1f;
    float share = 0.1f;
    const bool last = q >= m;
    if (last) {
      // Only the part below the emergence rate counts. At 85 %, cohort 9 has q = 0.9 and a share
      // of 0.85 - 0.8 = 0.05.
      share = m - (q - 0.1f);
      q = m;
    }
    const float z = static_cast<float>(ORVEX::inverse_cumulative_normal(q));
    const float t = theta / ((T - emergence.germination_base_temperature) * ((psi - psi_base) - z * sigma + 1e-10f));
    // A seed layer at the germination base temperature gives no finite time: no progress.
    if (std::isfinite(t) && t > 0) {
      cohort_tallies[i].append(t);
      if (static_cast<float>(days_elapsed) >=
          static_cast<float>(days_without_progress[i]) + cohort_tallies[i].get_mean()) {
        next_cohort = i + 1;
        new_plants += seeding->seeding_rate * share;
        if (i == 1) first_cohort_today = true;
      }
    } else {
      // A day too cold or too dry postpones the cohort by one day and leaves its mean untouched.
      ++days_without_progress[i];
    }
    if (last) break;
  }
  if (new_plants > 0) {
    emerged_plants += new_plants;
    // The margin absorbs rounding in the summed float shares.
    complete = expected_plants - 0.001f <= emerged_plants;
    GAI_today = emergence.seedling_leaf_area * 0.0001f * new_plants;
    biomass_today = specific_leaf_area > 0 ? GAI_today / specific_leaf_area : 0;
    emerged = true;
  }
  ++days_elapsed;
}

}  // namespace Tollimer
