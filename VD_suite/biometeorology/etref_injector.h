#pragma once
// Daily reference evapotranspiration of one location over a period of days,
// computed from a ZEB weather database and written into a ZEB database.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "common/biometeorology/reference_evapotranspiration_model_set.h"
#include "common/solar/irradiance_extraterrestrial_hourly.h"
#include "common/solar/solar_day_table.h"
#include "common/solar/sun.h"
#include "common/weather/weather_database_daily_zeb.h"
#include "common/weather/weather_provider.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "zeb/library/vd_database_file_indexed.h"

namespace VD {

class ETref_Injector {
public:
  // The geocoordinate must outlive the injector; dates are YYYYDDD.
  // errors receives what the weather elements refuse.
  ETref_Injector(const Geocoordinate &geocoordinate, double anemometer_height, int32_t start_date, int32_t end_date,
                 std::ostream &errors);
  virtual ~ETref_Injector();
  ETref_Injector(const ETref_Injector &) = delete;
  ETref_Injector &operator=(const ETref_Injector &) = delete;

  // The sun, then the weather elements, for today; nonzero on success.
  virtual int32_t start_day();
  virtual bool end_day() = 0;
  // Stores the day's estimate (mm) with its quality code.
  virtual bool store_ET_reference(double millimetres, int32_t quality_code) = 0;
  // Processes every day of the period; writes each date to the output.
  virtual bool inject();

  // Where the day loop writes its lines (standard output by default).
  std::ostream *output;

protected:
  // Starts today, computes and stores its reference evapotranspiration and
  // ends it; whether the start succeeded.
  bool run_day();

  int32_t today_date;         // the current date of every element of the run
  ORVEX::Date_cowl_32 today;  // over today_date
  ORVEX::Date_clad_32 start_date;
  ORVEX::Date_clad_32 end_date;
  const Geocoordinate &geocoordinate;
  Sun sun;
  Solar_day_table sun_days;
  Sun_hours sun_hours;
  std::unique_ptr<Solar_radiation_extraterrestrial_hourly> extraterrestrial_radiation;
  Weather_provider weather;
  ET_Reference_calculator ET_reference;
};

class ETref_Injector_ZEB : public ETref_Injector, public Weather_database_daily_ZEB {
public:
  // Reads the source; writes into the target, or into the source when the
  // target is null. A start or end date of 0 takes the source's earliest or
  // latest date.
  ETref_Injector_ZEB(VD_ZEB::Database_file_indexed &source_database, const Geocoordinate &geocoordinate,
                     double anemometer_height, VD_ZEB::Database_file_indexed *target_database, int32_t start_date,
                     int32_t end_date, std::ostream &errors);

  // Reads the day from the source, then the sun and the weather elements.
  int32_t start_day() override;
  bool end_day() override;
  // Stores "PMETref" (mm) for today with quality 1; an estimate without
  // valid inputs is not stored.
  bool store_ET_reference(double millimetres, int32_t quality_code) override;
  // Every day of the period; a day that could not be read fully, other than
  // the last, gives a warning line and does not make the run fail.
  bool inject() override;

  // Settings of the warning line.
  std::string data_source_service = "the gridded weather data service";
  std::string contact_address = "the maintainers of this suite";

protected:
  using ETref_Injector::today;
  VD_ZEB::Database_file_indexed &source_database;
  VD_ZEB::Database_file_indexed &target_database;
};

}  // namespace VD
