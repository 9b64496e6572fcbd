#pragma once
// The base record of the scenario file: the simulation period, the scheduled
// events, rotation cycling, the inspection outputs and the identification.

#include <cstdint>

#include "Verdano/source/event.h"
#include "Verdano/source/scenario_records.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/common_parameters.h"

namespace VD {

class Simulation_control : public Common_parameters_data_record {
public:
  // Start and stop date today.
  Simulation_control();
  ~Simulation_control() override;

  bool expect_structure(bool for_write) override;
  std::string get_primary_section_name() const override { return "scenario"; }
  virtual int32_t get_zero_extra() const { return 0; }

  Identification identification{0};
  int32_t start_date = 0;
  ORVEX::Date_cowl_32 start_date_view{start_date};
  int32_t stop_date = 0;
  ORVEX::Date_cowl_32 stop_date_view{stop_date};
  Common_event_list events;
  bool rotation_cycling = false;
  uint32_t inspection = 0;
};

}  // namespace VD
