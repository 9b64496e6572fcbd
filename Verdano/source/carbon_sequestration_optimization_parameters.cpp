/*
 * Declares the grazing section of a project file and works out how many scenarios its ranges
 * produce. The constructor ties a validator with key, default and ranges to each numeric member,
 * and setup_structure hands those validators to a record in file order. count_scenarios reads the
 * members directly and does its own handling of steps below 1 and of empty ranges.
 */
#include "Verdano/source/carbon_sequestration_optimization_parameters.h"

#include <algorithm>
#include <limits>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_checked_entry.h"

namespace {
// The position of a label is the number of its enumerator in Contingency_labeled, from none at 0
// to abort at 3, so both lists must change together.
const char *const contingency_labels[] = {"none", "postpone", "not_viable", "abort", nullptr};
}  // namespace

Contingency_labeled::Contingency_labeled(int32_t initial) : Labeled_enum_clad(contingency_labels, initial) {}

// After the key come the default, the warning range and the error range. The default given here
// and the member's initial value in the header are separate: step_stocking_rate starts at 10 but
// has 100 declared.
Carbon_sequestration_optimization_parameters::Carbon_sequestration_optimization_parameters()
    : pasture_size_v(pasture_size, 0x2A02, "pasture_size", 1, 500, 1, 999999, 0, 999999, "ha", "Pasture size", nullptr),
      max_plots_v(max_plots, "max_plots", 10, 1, 32767, 1, 32767, "plots",
                  "Maximum number of plots/paddocks (pasture divisions)", nullptr),
      step_plots_v(step_plots, "step_plots", 1, 1, 32767, 1, 32767, "plots", "Step number of plots by", nullptr),
      min_stocking_rate_v(min_stocking_rate, "min_stocking_rate", 100, 1, 32767, 1, 32767, "animals",
                          "Minumum number of animals", nullptr),
      max_stocking_rate_v(max_stocking_rate, "max_stocking_rate", 500, 1, 32767, 1, 32767, "animals",
                          "Maximum number of animals", nullptr),
      step_stocking_rate_v(step_stocking_rate, "step_stocking_rate", 100, 1, 1000, 1, 32767, "animals",
                           "Step number of animals by", nullptr),
      begin_grazing_v(begin_grazing, "begin_grazing", 30, 1, 365, 1, 32767, "days", "Begin grazing after emergence",
                      "(delay)"),
      max_duration_v(max_duration, "max_duration", 14, 1, 365, 1, 32767, "days",
                     "Maximum grazing duration (consecutive days on the field)", nullptr),
      step_duration_v(step_duration, "step_duration", 1, 1, 365, 1, 32767, "days",
                      "Step number of consecutive days on the field by", nullptr),
      grazing_season_duration_v(grazing_season_duration, "grazing_season_duration", 1, 1, 365, 1, 32767, "days",
                                "The total number of days animals are present on the pasture", nullptr),
      max_recovery_days_v(max_recovery_days, "max_recovery_days", 21, 1, 365, 1, 32767, "days",
                          "The maximum number of days animals are off the field", nullptr),
      dry_matter_requirements_v(dry_matter_requirements, 4, "dry_matter_requirements", 3, 6.25f, 0, 10, 0, 1000,
                                "kg/animal/day", "Grazing dry matter requirements", nullptr),
      reserve_biomass_v(reserve_biomass, 0x2A820603, "reserve_biomass", 2, 200, 0, 10000, 0, 30000, "kg/ha",
                        "Ungrazable (reserve) biomass", nullptr),
      biomass_return_to_field_v(biomass_return_to_field, "biomass_return_to_field", 80, 1, 100, 1, 100, "%",
                                "Percent of biomass grazed return to the field as manure", nullptr),
      percent_N_as_OM_v(percent_N_as_OM, "percent_N_as_OM", 50, 1, 100, 1, 100, "%",
                        "Percent of manure nitrogen as organic matter", nullptr),
      percent_N_as_NH3_v(percent_N_as_NH3, "percent_N_as_NH3", 50, 1, 100, 1, 100, "%",
                         "Percent of manure nitrogen as ammonia (NH3)", nullptr) {}

// The order of the calls and of the two lists is the order in which the keys are declared.
void Carbon_sequestration_optimization_parameters::setup_structure(ORVEX::Data_record &record) {
  record.set_current_section("carbon_sequestration_and_grazing_regimens");
  record.expect_valid_float32(pasture_size_v);
  for (ORVEX::Valid_int16 *number :
       {&max_plots_v, &step_plots_v, &min_stocking_rate_v, &max_stocking_rate_v, &step_stocking_rate_v,
        &begin_grazing_v, &max_duration_v, &step_duration_v, &grazing_season_duration_v, &max_recovery_days_v})
    record.expect_valid_int16(*number);
  record.expect_valid_float32(dry_matter_requirements_v);
  record.expect_valid_float32(reserve_biomass_v);
  for (ORVEX::Valid_int16 *number : {&biomass_return_to_field_v, &percent_N_as_OM_v, &percent_N_as_NH3_v})
    record.expect_valid_int16(*number);
  ORVEX::expect_known_label(record, "contingency", contingency);
}

// With the header's initial values there are (500 - 100) / 10 + 1 = 41 herd sizes. Plot counts 1
// to 10 allow 1, 14, 10, 7, 5, 4, 3, 3, 2 and 2 durations; each count times its plots adds up to
// 219 per herd, so the result is 41 * 219 = 8979.
int32_t Carbon_sequestration_optimization_parameters::count_scenarios() const {
  // A step of 0 would divide by zero or keep the plot loop from ending, and a negative one would
  // run it backwards.
  const int64_t plot_step = std::max<int64_t>(step_plots, 1);
  const int64_t herd_step = std::max<int64_t>(step_stocking_rate, 1);
  const int64_t day_step = std::max<int64_t>(step_duration, 1);
  // Both ends of the range count, and a maximum below the minimum gives no herds, hence no
  // scenarios.
  const int64_t herds =
      max_stocking_rate < min_stocking_rate ? 0 : (int64_t{max_stocking_rate} - min_stocking_rate) / herd_step + 1;
  const int64_t recovery = max_recovery_days;
  int64_t per_herd = 0;
  // The counter is 64 bits wide, so adding a step near the int16_t limit of 32767 cannot wrap.
  for (int64_t plots = 1; plots <= max_plots; plots += plot_step) {
    // Durations 1, 1 + step ... up to the limit and to the longest that
    // still fits the recovery days; (p - 1) * d grows with d.
    int64_t longest = plots == 1 ? 1 : max_duration;
    // A lone plot is handled apart because plots - 1 would be a zero divisor. Its product (1 - 1)
    // * 1 is 0, which fits any recovery time that is not negative.
    if (plots == 1) {
      if (recovery < 0) longest = 0;
    } else {
      // Three plots with 21 recovery days allow 21 / 2 = 10 days, as 2 * 10 fits and 2 * 11 does
      // not.
      longest = recovery < 0 ? 0 : std::min<int64_t>(longest, recovery / (plots - 1));
    }
    // The first duration is 1, so a longest of 10 with a step of 4 gives 1, 5 and 9: (10 - 1) / 4
    // + 1 = 3.
    const int64_t durations = longest >= 1 ? (longest - 1) / day_step + 1 : 0;
    per_herd += plots * durations;
  }
  // int16_t inputs keep this product far inside 64 bits: at most 65536 herds, and fewer than 2.2e9
  // scenarios for each herd. Only the narrowing below needs a limit.
  const int64_t count = herds * per_herd;
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}
