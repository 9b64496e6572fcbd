/*
 * Turns observed stage dates into degree-day thresholds. On the planting day start_day creates a
 * Crop, which adds up thermal time day by day; the total is noted for the stages whose date has
 * come, and at the season's end the figures go into samples and the crop is dropped. Afterwards
 * report_and_apply averages the samples over the seasons and writes them into the crop's
 * phenology, either directly or by rescaling the old values around them. Dates are compared by day
 * of the year alone, so one set of dates serves successive seasons.
 */
#include "programs/Bellitrop/engine/phenology_adjustor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace Verdano {

// Both 2001120 and 120 give 120. The absolute value is needed because % keeps the sign of a
// negative date. An unset date of 0 gives 0, which is no day of the year.
uint16_t day_of_year_of(int32_t date) { return static_cast<uint16_t>(std::abs(date % 1000)); }

std::string general_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// ---- The season's crop ---------------------------------------------------------------

Phenology_adjustor::Crop::Crop(Phenology_adjustor &adjustor, int32_t planting_day_of_year)
    : Phenology_sequencer(adjustor.today, *adjustor.crop_parameters, adjustor.minimum, adjustor.day_length),
      VD::Simulation_element_stepped(adjustor.today),
      day_counter(planting_day_of_year),
      adjustor(adjustor) {}

bool Phenology_adjustor::Crop::may_initiate_tuber() const {
  const Crop_parameters &parameters = *adjustor.crop_parameters;
  return parameters.is_deciduous() || parameters.senesces || parameters.life_cycle.get() == Life_cycle_labeled::annual;
}

bool Phenology_adjustor::Crop::start() {
  // Each call stands to the left of &&, so it runs even when an earlier one failed, and the
  // failure is still returned at the end.
  bool result = clear_from_restart();
  result = restart() && result;
  result = set_stage(stage::sowing) && result;
  result = set_stage(stage::germination) && result;
  adjustor.trace << "date\t"
                 << "tmax\t"
                 << "tmin\t"
                 << "tavg\t"
                 << "degdays\t" << '\n';
  return VD::Simulation_element_stepped::start() && result;
}

bool Phenology_adjustor::Crop::start_day() {
  // The counter runs one day ahead of the date: it is created as the planting day and moved on at
  // once, so on day 120 it holds 121. The total noted below lacks the current day; record_stages
  // writes it again the next morning, before the counter moves. For flowering on day 200 at 12
  // degree days a day, 79 days give 948 here and 80 days give 960 then.
  day_counter = VD::next_day(day_counter);
  const bool result = Phenology_sequencer::start_day() && VD::Simulation_element_stepped::start_day();
  const uint16_t counter_day = day_of_year_of(day_counter);
  const double accumulated = thermal_time->get_accumulated(0, 0);
  for (int32_t s = stage::germination; s < stage_count; ++s) {
    if (day_of_year_of(adjustor.observed.stages[s]) != counter_day) continue;
    set_stage(s);
    stage_thermal_time[s] = accumulated;
  }
  if (day_of_year_of(adjustor.observed.senescence) == counter_day) senescence_thermal_time = accumulated;
  if (day_of_year_of(adjustor.observed.full_senescence) == counter_day) full_senescence_thermal_time = accumulated;
  return result;
}

bool Phenology_adjustor::Crop::process_day() {
  if (phenology.get_growth_stage() != stage::dormant) {
    // The crop holds its own maximum and average, so both are refreshed before accumulate runs.
    // The minimum needs no copy here, as the constructor handed the adjustor's own to the
    // sequencer.
    maximum.copy_from(adjustor.maximum);
    average.copy_from(adjustor.average);
    thermal_time->accumulate(phenology.get_growth_stage());
    // The row begins with its line break and ends with a tab, so that record_stages and
    // season_ends can append their notes to it the next morning.
    adjustor.trace << '\n'
                   << VD::run_date_text(adjustor.today) << '(' << day_of_year_of(adjustor.today) << ")\t"
                   << general_number(adjustor.maximum.get()) << '\t' << general_number(adjustor.minimum.get()) << '\t'
                   << general_number(adjustor.average.get()) << '\t'
                   << general_number(thermal_time->get_accumulated(0, 0)) << '\t';
    Phenology_sequencer::process_day();
  }
  return thermal_time->end_day();
}

// ---- The adjustor ----------------------------------------------------------------------

Phenology_adjustor::Phenology_adjustor(std::string crop_file_name, const Observed_dates &observed,
                                       const VD::Temperature &maximum, const VD::Temperature &minimum,
                                       const VD::Temperature &average, const double &day_length, const int32_t &today,
                                       std::ostream &log, std::ostream &trace)
    : VD::Simulation_element_stepped(today),
      crop_file_name(std::move(crop_file_name)),
      observed(observed),
      maximum(maximum),
      minimum(minimum),
      average(average),
      day_length(day_length),
      log(log),
      trace(trace) {}

Phenology_adjustor::~Phenology_adjustor() = default;

void Phenology_adjustor::record_stages(Crop &growing) {
  const uint16_t counter_day = day_of_year_of(growing.day_counter);
  const double accumulated = growing.ref_thermal_time().get_accumulated(0, 0);
  const auto record = [&](int32_t date, double &thermal_time, const char *label) {
    if (day_of_year_of(date) != counter_day) return;
    thermal_time = accumulated;
    log << '\t' << label;
    trace << '\t' << label << " (" << day_of_year_of(date) << ")";
  };
  for (int32_t s = 0; s < stage_count; ++s)
    record(observed.stages[s], growing.stage_thermal_time[s], crop_stage_label(s));
  record(observed.senescence, growing.senescence_thermal_time, "senescence");
  record(observed.full_senescence, growing.full_senescence_thermal_time, "full_senescence");
}

// A crop whose maturity counts ends on the observed maturity day; another ends one day into
// dormancy or when the planting day comes round again. The day of planting itself cannot end it,
// since this check first runs on the morning after the crop is created.
bool Phenology_adjustor::season_ends(Crop &growing) {
  if (crop_parameters->phenology.maturity_significant) {
    const uint16_t maturity_day = day_of_year_of(observed.stages[stage::maturity]);
    if (day_of_year_of(growing.day_counter) != maturity_day) return false;
    growing.set_stage(stage::maturity);
    trace << "\tmaturity (targetDOY=" << maturity_day << ") ";
    return true;
  }
  if (growing.get_phenology().days_since_start_of(stage::dormant) == 1 ||
      day_of_year_of(today) == day_of_year_of(observed.planting)) {
    trace << "\tstart inactivity";
    return true;
  }
  return false;
}

bool Phenology_adjustor::start_day() {
  bool result = true;
  if (crop) {
    // Recording must come before the season's end is tested: on the maturity day both happen on
    // the same morning, and the samples would otherwise miss the last day's degree days, 1548
    // instead of 1560 for 130 days at 12.
    record_stages(*crop);
    if (season_ends(*crop)) {
      // Whole degree days of the season, one value per stage.
      for (int32_t s = 0; s < stage_count; ++s) samples[s].append(std::trunc(crop->stage_thermal_time[s]));
      senescence_sample.append(std::trunc(crop->senescence_thermal_time));
      full_senescence_sample.append(std::trunc(crop->full_senescence_thermal_time));
      crop.reset();
      return true;
    }
  } else if (day_of_year_of(today) == day_of_year_of(observed.planting)) {
    // The parameters must be set before the first planting day, as the constructor of Crop
    // dereferences them.
    if (!crop_parameters) {
      log << "error: Crop parameters not set.\n";
      return false;
    }
    crop = std::make_unique<Crop>(*this, day_of_year_of(observed.planting));
    trace << "\tstart crop:" << crop_parameters->description;
    result = crop->start();
  }
  if (crop) result = crop->start_day() && result;
  return result;
}

bool Phenology_adjustor::process_day() { return crop ? crop->process_day() : true; }

// Maps x linearly from the interval x0 to x1 onto y0 to y1. An x outside the interval is carried
// along the same line, not clamped. With x0=100, x1=900, y0=120 and y1=1000, x=500 lies halfway
// and gives 120 + 0.5 * 880 = 560. An interval without length would mean a division by zero, so x
// is returned unchanged.
float Phenology_adjustor::interpolate(const char *parameter, float x, float x0, float x1, float y0, float y1) {
  if (x1 == x0) {
    log << "warning:" << parameter << " not rescaled (its interval has no length); old value kept\n";
    return x;
  }
  const long double xl = x, x0l = x0, x1l = x1, y0l = y0, y1l = y1;
  return static_cast<float>(y0l + (xl - x0l) / (x1l - x0l) * (y1l - y0l));
}

void Phenology_adjustor::apply_observed(Crop_parameters::Phenology &p, const std::array<float, stage_count> &mean,
                                        float senescence_mean, float full_senescence_mean) {
  const struct {
    float observed;
    float *parameter;
    const char *message;
  } rows[] = {
      {mean[stage::emergence], &p.emergence, "warning:emergence not specified"},
      {mean[stage::end_canopy_growth], &p.peak_LAI, "warning:canopy_growth_end not specified"},
      {mean[stage::flowering], &p.flowering, "warning:flowering not specified"},
      {mean[stage::filling], &p.filling, "warning:filling not specified"},
      {mean[stage::rapid_fruit_development], &p.rapid_fruit_development_observed,
       "warning:rapid_fruit_growth not specified"},
      {mean[stage::ripening], &p.veraison_observed, "warning:veraison not specified"},
      {mean[stage::maturity], &p.maturity, "warning:maturity not specified"},
      {senescence_mean, &p.senescence, "warning:senescence not specified"},
      {full_senescence_mean, &p.full_senescence, "warning:full_senescence not specified"},
  };
  // A mean of 0 stands for a stage that was not observed: the old value stays and a warning is
  // logged.
  for (const auto &row : rows) {
    if (std::fabs(row.observed) < 0.00001f)
      log << row.message << '\n';
    else
      *row.parameter = row.observed;
  }
}

void Phenology_adjustor::apply_rescaled(Crop_parameters::Phenology &p, const std::array<float, stage_count> &mean,
                                        float, float) {
  // The old values are kept apart because p is overwritten step by step, while the ratio and the
  // intervals below must come from the values before the change.
  const Crop_parameters::Phenology old = p;
  log << "info:Phenology adjusting:\n";
  const float emergence_mean = mean[stage::emergence];
  if (emergence_mean != 0)
    p.emergence = emergence_mean;
  else
    log << "warning:emergence not adjusted (typical emergence date not specified)\n";
  bool anchor_is_flowering = false;
  float anchor_mean = 0;
  if (mean[stage::flowering] != 0) {
    p.flowering = anchor_mean = mean[stage::flowering];
    anchor_is_flowering = true;
  } else {
    log << "warning:flowering not adjusted\n";
  }
  // An observed canopy end takes the anchor over from flowering, so it wins when both were
  // observed. The anchor is the point that divides the early stages from the late ones in the
  // rescaling.
  if (mean[stage::end_canopy_growth] != 0) {
    p.peak_LAI = anchor_mean = mean[stage::end_canopy_growth];
    anchor_is_flowering = false;
  } else {
    log << "warning:max canopy not adjusted\n";
  }
  if (!anchor_is_flowering) anchor_mean = mean[stage::end_canopy_growth];
  const float anchor_old = anchor_is_flowering ? old.flowering : old.peak_LAI;
  const bool significant = old.maturity_significant;
  const bool maturity_observed = mean[stage::maturity] > 0.0000001f;
  if (significant && maturity_observed) p.maturity = mean[stage::maturity];
  // An unobserved maturity keeps its old value, as its mean would put every
  // later stage onto an interval starting at 0.
  const float maturity_mean = maturity_observed ? mean[stage::maturity] : old.maturity;

  // The new full senescence keeps the old ratio to maturity (or to the
  // anchor); a ratio to an old value of 0 has none, and the old value stays.
  const float reference_old = significant ? old.maturity : anchor_old;
  const float reference_mean = significant ? maturity_mean : anchor_mean;
  if (significant && !maturity_observed) {
    log << "warning:full_senescence not adjusted (maturity not observed)\n";
  } else if (reference_old == 0) {
    log << "warning:full_senescence not adjusted (old " << (significant ? "maturity" : "anchor") << " is 0)\n";
  } else {
    // With an old maturity of 1500 and an old full senescence of 1800 the ratio is 1.2, so a new
    // maturity of 1560 gives 1872.
    const float ratio = old.full_senescence / reference_old;
    p.full_senescence = reference_mean * ratio;
  }
  const float full_new = p.full_senescence;
  const float e = old.emergence, a = anchor_old, m = old.maturity, f = old.full_senescence;
  const auto rescale = [&](const char *name, float x) -> float {
    // Each old value is mapped within its own section: emergence to anchor, anchor to maturity, or
    // maturity to full senescence. Neighbouring sections share an end point, old and new, so the
    // mapping has no jump where they meet. Without a significant maturity the last two are one
    // section. Values before emergence follow the line of the first section.
    if (x <= a) return interpolate(name, x, e, a, emergence_mean, anchor_mean);
    if (!significant) return interpolate(name, x, a, f, anchor_mean, full_new);
    if (x <= m) return interpolate(name, x, a, m, anchor_mean, maturity_mean);
    return interpolate(name, x, m, f, maturity_mean, full_new);
  };
  p.tuber_init = rescale("tuber_init", old.tuber_init);
  p.max_root_depth = rescale("max_root_depth", old.max_root_depth);
  // The anchor already holds its observed mean, so only the other of the two is rescaled.
  if (anchor_is_flowering)
    p.peak_LAI = rescale("peak_LAI", old.peak_LAI);
  else
    p.flowering = rescale("flowering", old.flowering);
  p.filling = rescale("filling", old.filling);
  p.senescence = rescale("senescence", old.senescence);
}

bool Phenology_adjustor::report_and_apply(Crop_parameters::Phenology &phenology) {
  const Crop_parameters::Phenology old = phenology;
  std::array<float, stage_count> means{};
  for (int32_t s = 0; s < stage_count; ++s) means[s] = samples[s].get_mean();
  const float senescence_mean = senescence_sample.get_mean();
  const float full_senescence_mean = full_senescence_sample.get_mean();
  if (adjust)
    apply_rescaled(phenology, means, senescence_mean, full_senescence_mean);
  else
    apply_observed(phenology, means, senescence_mean, full_senescence_mean);
  const auto line = [&](const char *label, float before, float after) {
    log << label << general_number(before) << "->" << general_number(after) << '\n';
  };
  log << (phenology.maturity_significant ? "maturity significant" : "maturity not significant") << '\n';
  line("emerged     GDD:", old.emergence, phenology.emergence);
  // Rescaling changes tuber_init whatever part is harvested, but the change is reported for tuber
  // crops only.
  if (crop_parameters && crop_parameters->harvested_part.get() == Harvested_part_labeled::tuber)
    line("tuber init  GDD:", old.tuber_init, phenology.tuber_init);
  line("max root    GDD:", old.max_root_depth, phenology.max_root_depth);
  line("flowering   GDD:", old.flowering, phenology.flowering);
  line("filling     GDD:", old.filling, phenology.filling);
  line("canopy max  GDD:", old.peak_LAI, phenology.peak_LAI);
  line("senesc beg  GDD:", old.senescence, phenology.senescence);
  if (phenology.maturity_significant) line("maturity    GDD:", old.maturity, phenology.maturity);
  line("senesc full GDD:", old.full_senescence, phenology.full_senescence);
  return true;
}

}  // namespace Verdano
