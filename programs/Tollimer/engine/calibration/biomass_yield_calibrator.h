#pragma once
// The biomass and yield calibration: the crop model run over a production
// year's season, its biomass-transpiration coefficient bisected until the
// simulated biomass at maturity meets the observed one; each run's daily
// trace goes to "biomass_calib_debug.txt" in the current folder, written
// and put in place whole when the run ends.

#include <cstdint>
#include <fstream>
#include <iosfwd>

#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/crop/crop_verdano.h"

namespace Tollimer {

class Crop_for_calibration : public Crop_Verdano {
public:
  // The log stream is not kept. The crop only reads the parameters.
  Crop_for_calibration(const Crop_parameters &parameters, int32_t transpiration_model, std::ostream &log,
                       Weather_for_crop_interface &weather);

  virtual double get_potential_transpiration_m() const { return get_potential_transpiration(); }
  virtual double get_actual_transpiration_m() const { return get_actual_transpiration(); }
  // The canopy's biomass (kg/m2) in kg/ha.
  virtual double get_canopy_biomass_kg_ha(uint32_t which) const { return get_canopy().get_biomass(which) * 10000; }
  virtual void end_of_day_hook() {}
};

class Biomass_yield_calibrator : public Calibrator {
public:
  // With a season, that season is planted on the start date (whatever the
  // observed-data mode); without, the seasons planted on each day run.
  Biomass_yield_calibrator(Crop_calibration &calibration, Calibration_weather &weather,
                           const ORVEX::Date_clad_32 &start_date, const ORVEX::Date_clad_32 &end_date,
                           std::ostream &log, Crop_calibration::Season_phenology *production_season = nullptr);

  bool process_day(const ORVEX::Date_clad_32 &date) override;
  void start_season(const ORVEX::Date_clad_32 &date) override;
  Crop_calibration::Season_phenology *season_starting_on(const ORVEX::Date_clad_32 &date) override;

  Crop_for_calibration crop;
  float simulated_biomass = 0;  // kg/ha, on the last day at maturity
  float simulated_yield = 0;    // kg/ha
  // A FIFO, a device or a folder at its name is refused, told on the log.
  Common_simulation_log debug_file;

private:
  Crop_calibration::Season_phenology *production_season;
};

}  // namespace Tollimer
