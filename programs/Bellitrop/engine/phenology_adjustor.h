#pragma once
// The phenology adjustment: a crop grown season after season from the
// observed planting day; the thermal time accumulated by each observed stage
// date is sampled, and the sample means become the crop's new phenology
// (taken as they are, or as anchors of a rescaling of every thermal time).

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "Verdano/source/crop_parameters.h"
#include "orvex/statistics/statistical_sample.h"
#include "programs/Bellitrop/engine/daily_temperature.h"
#include "programs/Bellitrop/engine/phenology_sequencer.h"
#include "programs/Bellitrop/engine/simulation_engine.h"

namespace Verdano {

// The observed dates of a run (YYYYDDD, 0 when not observed); they are
// matched by day of year only.
struct Observed_dates {
  int32_t planting = 0;
  std::array<int32_t, stage_count> stages{};
  int32_t senescence = 0;
  int32_t full_senescence = 0;
};

class Phenology_adjustor : public VD::Simulation_element_stepped {
public:
  // One season's crop.
  class Crop : public Phenology_sequencer, public VD::Simulation_element_stepped {
  public:
    Crop(Phenology_adjustor &adjustor, int32_t planting_day_of_year);
    bool start() override;
    bool start_day() override;
    bool process_day() override;
    bool emergence_handled_elsewhere() const override { return false; }
    bool may_initiate_tuber() const override;

    int32_t day_counter;  // a date of year 0 and on, one day ahead during a day's processing
    std::array<double, stage_count> stage_thermal_time{};
    double senescence_thermal_time = 0;
    double full_senescence_thermal_time = 0;

  private:
    Phenology_adjustor &adjustor;
  };

  // The references must outlive the adjustor; log receives the progress and
  // the report, trace the daily thermal-time trace.
  Phenology_adjustor(std::string crop_file_name, const Observed_dates &observed, const VD::Temperature &maximum,
                     const VD::Temperature &minimum, const VD::Temperature &average, const double &day_length,
                     const int32_t &today, std::ostream &log, std::ostream &trace);
  ~Phenology_adjustor() override;

  void set_crop_parameters(Crop_parameters *parameters) { crop_parameters = parameters; }
  bool start_day() override;
  bool process_day() override;
  // The new phenology into the crop parameters' section, with the report.
  bool report_and_apply(Crop_parameters::Phenology &phenology);
  const std::string &get_name() const { return crop_file_name; }
  // Seasons appended to the samples so far.
  uint32_t get_season_count() const { return samples[0].get_count(); }

  bool adjust = false;

private:
  using Sample = ORVEX::Statistical_sample_cumulative<double, double>;
  void apply_observed(Crop_parameters::Phenology &phenology, const std::array<float, stage_count> &means,
                      float senescence_mean, float full_senescence_mean);
  void apply_rescaled(Crop_parameters::Phenology &phenology, const std::array<float, stage_count> &means,
                      float senescence_mean, float full_senescence_mean);
  // y0 + (x - x0) / (x1 - x0) x (y1 - y0); with x1 equal to x0 the old value
  // x stays and a warning names the parameter.
  float interpolate(const char *parameter, float x, float x0, float x1, float y0, float y1);
  void record_stages(Crop &crop);
  bool season_ends(Crop &crop);

  std::string crop_file_name;
  Observed_dates observed;
  const VD::Temperature &maximum;
  const VD::Temperature &minimum;
  const VD::Temperature &average;
  const double &day_length;
  std::ostream &log;
  std::ostream &trace;
  Crop_parameters *crop_parameters = nullptr;  // not owned
  std::unique_ptr<Crop> crop;
  std::array<Sample, stage_count> samples;
  Sample senescence_sample;
  Sample full_senescence_sample;
};

// Day of year of a date number (a bare day of year is a date of year 0).
uint16_t day_of_year_of(int32_t date);
// A number in the general notation with six significant digits.
std::string general_number(double value);

}  // namespace Verdano
