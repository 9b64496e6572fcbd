/*
 * Bisects a crop's biomass transpiration coefficient until a simulated season reaches the observed
 * biomass at maturity, then averages the coefficients and harvest indexes of the years into the
 * crop parameters. A calibration walks the production rows and, for a usable one, runs fresh
 * calibrators over that year's season. A calibrator plants the crop, steps it day by day and
 * leaves biomass and yield in two fields that the caller copies out. The coefficient travels
 * through the shared parameters, which the search changes between runs. The test operation runs a
 * usable year once with the coefficient as it stands and fills the season results.
 */
#include "programs/Tollimer/engine/calibration/biomass_yield_calibrator.h"

#include <cmath>
#include <ostream>
#include <string>

#include "orvex/parameters/item_walk.h"
#include "orvex/validate/valid_number.h"

namespace Tollimer {

using Season = Crop_calibration::Season_phenology;

Crop_for_calibration::Crop_for_calibration(const Crop_parameters &parameters, int32_t transpiration_model,
                                           std::ostream &, Weather_for_crop_interface &weather)
    : Crop_Verdano(&parameters, false, transpiration_model, weather, nullptr, nullptr) {}

Biomass_yield_calibrator::Biomass_yield_calibrator(Crop_calibration &calibration_, Calibration_weather &weather_,
                                                   const ORVEX::Date_clad_32 &start_date_,
                                                   const ORVEX::Date_clad_32 &end_date_, std::ostream &log,
                                                   Season *production_season_)
    : Calibrator(calibration_, weather_, start_date_, end_date_),
      crop(*calibration_.parameters, 0, log, weather_.get_crop_weather()),
      debug_file("biomass_calib_debug.txt", log),
      production_season(production_season_) {
  // The captions stand in the order in which process_day writes its columns, so a column added
  // there needs its caption at the same place here. Rows and captions both end with a tab before
  // the line end.
  for (const char *caption :
       {"Date", "Growth stage", "Accum deg day", "canopy biomass", "root biomass", "GAI", "Pot transp", "Act transp"})
    debug_file << caption << '\t';
  debug_file << '\n';
}

Season *Biomass_yield_calibrator::season_starting_on(const ORVEX::Date_clad_32 &date) {
  // Without a production season the base class picks the season by its own rules; with one, the
  // start date alone yields it, so a run plants a single crop.
  if (!production_season) return Calibrator::season_starting_on(date);
  return date.get_date32() == start_date.get_date32() ? production_season : nullptr;
}

void Biomass_yield_calibrator::start_season(const ORVEX::Date_clad_32 &date) {
  crop.initialize();
  crop.plant(date);
  // The new results go into the calibration's list, which outlives this calibrator, and the list
  // deletes them later. The pointer kept here is for filling them in and must not be deleted.
  results = new Crop_calibration::Season_results();
  calibration->season_results.append(results);
}

bool Biomass_yield_calibrator::process_day(const ORVEX::Date_clad_32 &date) {
  // The day's reference ET comes from the weather first, because the crop needs it for potential
  // transpiration, which in turn must be known before the crop processes the day.
  const double reference_ET = weather->update_reference_ET_m();
  crop.start_day();
  crop.set_reference_ET(reference_ET);
  crop.compute_potential_transpiration();
  crop.process_day(date);
  const double canopy_biomass = crop.get_canopy_biomass_kg_ha(1);
  // The day count and both series grow together, one entry a day, so entry n of either series
  // belongs to day n of the season.
  if (results) {
    ++results->day_count;
    results->GAI.append(static_cast<float>(crop.get_GAI()));
    results->biomass.append(static_cast<float>(canopy_biomass));
  }
  // Root biomass is scaled from kg/m2 to kg/ha and transpiration from m to mm; 0.004 m is written
  // as 4.
  debug_file << date.get_date32() << '\t' << crop.get_stage_description() << '\t'
             << crop.get_accumulated_thermal_time(false) << '\t' << canopy_biomass << '\t'
             << crop.get_root_biomass() * 10000 << '\t' << crop.get_GAI() << '\t'
             << crop.get_potential_transpiration_m() * 1000 << '\t' << crop.get_actual_transpiration_m() * 1000 << '\t'
             << '\n';
  // Biomass is overwritten on each day at maturity, so the last such day counts. A crop that never
  // matures leaves it at 0, which the coefficient search sees as too little biomass.
  if (crop.get_growth_stage() == stage::maturity) {
    simulated_biomass = static_cast<float>(canopy_biomass);
    simulated_yield = calibration->parameters->get_unstressed_harvest_index() * simulated_biomass;
    // Zero marks a year not yet set, so the first day at maturity names the season even if
    // maturity lasts into the next year.
    if (results && results->year == 0) results->year = date.get_year();
  } else {
    simulated_yield = 0;
  }
  // Events are bit flags, so harvest is found among others of the same day. The harvest day itself
  // is already recorded and traced when the run is told to stop.
  if (crop.get_todays_events() & stage::harvest) terminated = true;
  return !terminated;
}

// ---- Production operations of the calibration object ------------------------------------

float Crop_calibration::calibrate_transpiration_coefficient(float target, const ORVEX::Date_clad_32 &start,
                                                            const ORVEX::Date_clad_32 &end, float &simulated_biomass,
                                                            float &simulated_yield, Season_phenology *season,
                                                            bool *found) {
  // K is a reference into the shared parameters, not a copy: assigning it is what hands the next
  // run its coefficient, and the last value stays there when the search returns.
  float &K = parameters->biomass_transpiration_coef[0];
  if (found) *found = false;
  Calibration_weather *daily = get_daily_weather();
  if (!daily) return K;
  const ORVEX::Valid_number *range = parameters->find_valid_number(&K);
  const double lowest = range ? range->get_min_warning() : 1;
  const double highest = range ? range->get_max_warning() : 15;
  double low = lowest, high = highest;
  // The search stays within the range: a start outside it (the calibration
  // starts each year from 0) begins at the nearer bound.
  if (!(K >= lowest)) K = static_cast<float>(lowest);
  // The test for the lower bound is written as a negation, so a K that is not a number also starts
  // at the lowest value.
  if (K > highest) K = static_cast<float>(highest);
  // With a target of 12000 kg/ha the tolerance is 12, so a run matches between 11988 and 12012,
  // both ends excluded. A target of 0 leaves no room and is never met.
  const double tolerance = target * 0.001;
  bool met = false;
  // Far more halvings than the interval's 0.001 needs: a safety stop only.
  for (int run = 0; run < 200; ++run) {
    float s = 0;
    {
      // A new calibrator per run gives a newly built crop and ends the debug file with the run, so
      // the trace left behind is that of the last run.
      Biomass_yield_calibrator calibrator(*this, *daily, start, end, log, season);
      calibrator.run();
      s = calibrator.simulated_biomass;
      simulated_biomass = s;
      simulated_yield = calibrator.simulated_yield;
    }
    met = target - tolerance < s && s < target + tolerance;
    if (met) break;
    // The search assumes that biomass rises with K. From 1 to 15 the first run uses 1; too little
    // biomass then gives 8, and after that 11.5 or 4.5.
    if (s < target)
      low = K;
    else
      high = K;
    K = static_cast<float>((low + high) * 0.5);
    // K was already moved to the new midpoint, so on this exit the returned value was not itself
    // simulated; the biomass and yield handed out belong to the K before it. An interval of 14
    // takes 14 halvings to get here.
    if (std::fabs(high - low) < 0.001) break;
  }
  // A search that closed on a bound of the range found no coefficient.
  const bool at_bound = std::fabs(K - lowest) < 0.01 || std::fabs(K - highest) < 0.01;
  // A match counts even on a bound. Without one, a crop that never matures drives K up to the
  // highest value and is reported as not found.
  if (found) *found = met || !at_bound;
  return K;
}

namespace {
bool usable(const Season *season) { return season->takes_part() && season->valid; }
}  // namespace

std::string Crop_calibration::production_problem() {
  if (parameters->production.count() == 0)
    return "There are no production rows (harvest year, biomass at maturity and yield) to calibrate from.";
  bool any = false;
  // One usable season among the rows is enough; calibrate_production skips the others one by one.
  ORVEX::for_each_item(parameters->production, [&](ORVEX::Item *item) {
    any = any || usable(season_phenology_of_year(static_cast<Season_production *>(item)->year));
  });
  if (!any)
    return "The season of every production year is disabled or not valid (a day without temperatures), so no "
           "year can be calibrated.";
  return {};
}

// Returns false, with K untouched, when there is no daily weather or no usable year. Years that
// end at a bound are named in the failure text while the result is still true, so callers must
// look at both.
bool Crop_calibration::calibrate_production(Progress_indicator *progress) {
  failure.clear();
  calibrated_years = 0;
  forget_weather_if_replaced();
  if (!get_daily_weather()) return false;
  failure = production_problem();
  if (!failure.empty()) return false;
  float &K = parameters->biomass_transpiration_coef[0];
  const float K_before = K;
  const float start_value = 0;
  K = start_value;
  statistics[21].clear();
  statistics[22].clear();
  ORVEX::for_each_item(parameters->production, [&](ORVEX::Item *item) {
    auto *year = static_cast<Season_production *>(item);
    if (!usable(season_phenology_of_year(year->year))) return;
    // A year without biomass has no harvest index.
    if (year->biomass_at_maturity == 0) return;
    // A yield of 6000 from a biomass of 12000 gives 0.5. Both figures are observed ones, so this
    // pass needs no simulation.
    year->harvest_index = year->yield / year->biomass_at_maturity;
    statistics[21].append(year->harvest_index);
  });
  if (progress) progress->set_maximum(parameters->production.count());
  std::string not_found;
  ORVEX::for_each_item(parameters->production, [&](ORVEX::Item *item) {
    auto *year = static_cast<Season_production *>(item);
    Season_phenology *season = season_phenology_of_year(year->year);
    if (usable(season)) {
      // Every year starts from the same value, so its result does not depend on the order of the
      // rows or on the year before.
      K = start_value;
      float simulated_biomass = 0, simulated_yield = 0;
      ORVEX::Date_clad_32 end(season->maturity_date.get_date32());
      // The run may go 30 days past the observed maturity, so a simulated crop that ripens later
      // than the real one can still reach maturity.
      end.inc_day(30);
      bool found = false;
      year->biomass_transpiration_coef = calibrate_transpiration_coefficient(
          year->biomass_at_maturity, season->planting_date, end, simulated_biomass, simulated_yield, season, &found);
      year->coefficient_calibrated = found;
      if (found)
        statistics[22].append(year->biomass_transpiration_coef);
      else
        not_found += (not_found.empty() ? "" : ", ") + std::to_string(year->year);
      year->simulated_biomass_at_maturity = simulated_biomass;
      year->simulated_yield = simulated_yield;
    }
    if (progress) progress->step();
  });
  // The mean is stored after all the runs, so none of them is made with the new harvest index.
  if (parameters->harvest_index && statistics[21].get_count() > 0)
    parameters->harvest_index->unstressed = statistics[21].get_mean();
  calibrated_years = statistics[22].get_count();
  // During the loop K held trial values. It now becomes the mean of the years found, such as 6
  // from 5 and 7, or the value from before the call when no year was found.
  K = calibrated_years > 0 ? statistics[22].get_mean() : K_before;
  if (!not_found.empty())
    failure = "The biomass transpiration coefficient of " + not_found +
              " ended at a bound of its range: the simulated crop does not reach maturity or cannot match the "
              "observed biomass, so those years are not calibrated.";
  return true;
}

bool Crop_calibration::test_production() {
  forget_weather_if_replaced();
  Calibration_weather *daily = get_daily_weather();
  if (!daily) return false;
  // The results of earlier runs are deleted first, so the list ends up holding just the seasons
  // simulated below.
  season_results.delete_all_items();
  ORVEX::for_each_item(parameters->production, [&](ORVEX::Item *item) {
    auto *year = static_cast<Season_production *>(item);
    Season_phenology *season = season_phenology_of_year(year->year);
    if (!usable(season)) return;
    ORVEX::Date_clad_32 end(season->maturity_date.get_date32());
    end.inc_day(60);
    Biomass_yield_calibrator calibrator(*this, *daily, season->planting_date, end, log, season);
    calibrator.run();
    // A crop that never matured still charts under its production year.
    if (calibrator.results && calibrator.results->year == 0) calibrator.results->year = year->year;
    year->simulated_biomass_at_maturity = calibrator.simulated_biomass;
    year->simulated_yield = calibrator.simulated_yield;
  });
  return true;
}

}  // namespace Tollimer
