#pragma once
// Emergence by hydrothermal time: the seeds fall into ten cohorts by their
// base soil water potential (normally distributed over the population), and a
// cohort emerges once the days elapsed reach its mean estimated time to
// emergence under the temperature and water potential of the seed layer (plus
// its days without progress). Each day reports the green area and biomass of
// the seedlings that emerged that day.

#include <array>
#include <cstdint>
#include <memory>

#include "orvex/statistics/statistical_running_tally.h"
#include "programs/Tollimer/engine/crop/soil_interface.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

class Crop_emergence_hydrothermal_time {
public:
  static constexpr int32_t cohorts = 10;

  // The parameters are not owned; without seeding parameters the model makes
  // and owns default ones (300 seeds/m2, 100 % emergence, 5 cm deep).
  Crop_emergence_hydrothermal_time(const Crop_parameters::Emergence &emergence, float specific_leaf_area,
                                   const Seeding_parameters *seeding);
  virtual ~Crop_emergence_hydrothermal_time();
  Crop_emergence_hydrothermal_time(const Crop_emergence_hydrothermal_time &) = delete;
  Crop_emergence_hydrothermal_time &operator=(const Crop_emergence_hydrothermal_time &) = delete;

  // One day under the conditions of the soil layer that holds the seeds.
  virtual void advance_emergence(const Soil_interface &soil);
  virtual float get_GAI_today() const { return GAI_today; }
  virtual float get_biomass_today() const { return biomass_today; }
  virtual bool is_first_cohort_today() const { return first_cohort_today; }
  virtual bool has_emerged() const { return emerged; }
  virtual bool is_complete() const { return complete; }

  float get_expected_plants() const { return expected_plants; }
  float get_emerged_plants() const { return emerged_plants; }
  // The lowest cohort that has not emerged (cohorts + 1 once all have).
  int32_t get_next_cohort() const { return next_cohort; }
  const Seeding_parameters &get_seeding() const { return *seeding; }

private:
  const Crop_parameters::Emergence &emergence;  // not owned
  std::unique_ptr<Seeding_parameters> owned_seeding;
  const Seeding_parameters *seeding;  // never null: the crop's or the owned one
  float specific_leaf_area;
  float expected_plants;
  int32_t days_elapsed = 0;
  bool first_cohort_today = false;
  bool emerged = false;
  bool complete = false;
  int32_t next_cohort = 1;
  float GAI_today = 0;
  float biomass_today = 0;
  std::array<ORVEX::Statistical_running_tally, cohorts + 1> cohort_tallies;  // index 1 to 10
  std::array<int32_t, cohorts + 1> days_without_progress{};                  // index 1 to 10
  float emerged_plants = 0;
};

}  // namespace Tollimer
