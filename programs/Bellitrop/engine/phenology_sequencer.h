#pragma once
// A crop's growth stages, day by day, from its accumulated thermal time and
// the stage thresholds of the crop's [phenology] section; the stage record
// says when each stage began and how many days have passed since.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Verdano/source/crop_parameters.h"
#include "programs/Bellitrop/engine/daily_temperature.h"
#include "programs/Bellitrop/engine/growth_stage.h"
#include "programs/Bellitrop/engine/thermal_time.h"

namespace Verdano {

// The read-only view of the stage record.
class Phenology_interface {
public:
  virtual ~Phenology_interface() = default;
  virtual uint16_t days_since_start_of(int32_t stage) const = 0;
  virtual int32_t get_growth_stage() const = 0;
  virtual int32_t get_stage_date(int32_t stage) const = 0;
  virtual double get_growing_degree_days() const = 0;
  virtual bool is_canopy_growing() const = 0;
  virtual bool is_senescing() const = 0;
  virtual bool is_tuber_initiated() const = 0;
  virtual uint16_t get_day_count() const = 0;
  virtual void clear_harvest_days() = 0;
  bool is_from_active_growth_to_harvest() const {
    return get_growth_stage() >= stage::active_growth && get_growth_stage() <= stage::harvest;
  }
  bool is_filling() const { return get_growth_stage() == stage::filling; }
  bool is_at_maturity() const { return get_growth_stage() == stage::maturity; }
  bool is_flowering() const { return get_growth_stage() == stage::flowering; }
  bool is_dormant() const { return get_growth_stage() == stage::dormant; }
  bool is_in_season() const { return get_growth_stage() >= stage::germination && get_growth_stage() <= stage::harvest; }
  bool is_mature_or_later() const { return get_growth_stage() >= stage::maturity; }
  bool is_before_harvestable() const {
    return get_growth_stage() >= stage::germination && get_growth_stage() <= stage::maturity;
  }
  bool is_first_day_of(int32_t stage) const { return days_since_start_of(stage) == 1; }
};

class Phenology_common : public Phenology_interface {
public:
  static constexpr uint16_t not_started = 65000;
  Phenology_common(const Crop_parameters::Phenology &thresholds, const double &growing_degree_days, bool fruit_tree,
                   bool perennial);

  // The day's counters advance.
  virtual bool start_day();
  virtual bool restart();
  // Clears stages from to to inclusive and the day count.
  void clear_stages(int32_t from, int32_t to);
  // Marks a stage as begun today.
  void activate(int32_t stage, int32_t today);

  uint16_t days_since_start_of(int32_t stage) const override { return days_since_start[index(stage)]; }
  int32_t get_growth_stage() const override { return current_stage; }
  int32_t get_stage_date(int32_t stage) const override { return start_date[index(stage)]; }
  double get_growing_degree_days() const override { return growing_degree_days; }
  bool is_canopy_growing() const override;
  bool is_senescing() const override;
  bool is_tuber_initiated() const override;
  uint16_t get_day_count() const override { return day_count; }
  void clear_harvest_days() override { days_since_start[stage::harvest] = 0; }

  const Crop_parameters::Phenology &thresholds;
  const double &growing_degree_days;
  bool fruit_tree;
  bool perennial;
  uint16_t day_count = 0;
  std::array<uint16_t, stage_count> days_since_start{};
  std::array<uint16_t, stage_count> days_in_stage{};
  std::array<int32_t, stage_count> start_date{};
  int32_t tuber_initiation_date = 0;
  std::array<uint16_t, stage_count> start_day_count;
  uint16_t latest_change_day = not_started;
  int32_t current_stage = stage::none;

private:
  static std::size_t index(int32_t stage) { return stage < 0 || stage >= stage_count ? 0u : std::size_t(stage); }
};

class Phenology_sequencer {
public:
  // The references must outlive the sequencer.
  Phenology_sequencer(const int32_t &today, const Crop_parameters &crop, const VD::Temperature &minimum,
                      const double &day_length);
  virtual ~Phenology_sequencer();

  virtual bool start_day() { return phenology.start_day(); }
  virtual bool clear_from_restart();
  virtual bool restart();
  virtual bool emergence_handled_elsewhere() const = 0;
  virtual bool may_initiate_tuber() const = 0;
  // The daily transitions, after the day's thermal time was accumulated.
  virtual bool process_day();
  virtual bool activate_stage(int32_t stage);
  virtual void notify_event(std::string_view) {}
  virtual bool initiate_emergence();
  virtual bool initiate_tuber();
  virtual bool initiate_flowering();
  virtual bool initiate_filling() { return set_stage(stage::filling); }
  virtual bool initiate_senescence();
  virtual bool initiate_end_canopy_growth() { return set_stage(stage::end_canopy_growth); }
  virtual bool initiate_maturity() { return set_stage(stage::maturity); }
  virtual bool initiate_dormancy();

  bool set_stage(int32_t stage);
  // Yesterday's total below the threshold and today's at least it; total 0
  // is the seasonal thermal time, 1 the growing degree days.
  bool reached_thermal_time(float threshold, uint8_t total) const;

  const Phenology_common &get_phenology() const { return phenology; }
  Thermal_time_common &ref_thermal_time() { return *thermal_time; }

protected:
  const Crop_parameters::Phenology &thresholds;
  bool fruit_tree;
  VD::Temperature maximum{0, VD::quality_code::unknown};
  VD::Temperature average{0, VD::quality_code::unknown};
  const VD::Temperature &minimum;
  std::unique_ptr<Thermal_time_common> thermal_time;
  Phenology_common phenology;
  const int32_t &today;
  bool emergence_done = false;
  bool tuber_crop;
};

}  // namespace Verdano
