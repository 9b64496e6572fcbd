#pragma once
// Solar radiation at the top of the atmosphere on a horizontal surface: the
// interface of its providers and the daily provider, which keeps a table of
// the daily totals of a site for every day of the year.

#include <array>
#include <cstdint>

#include "orvex/chronometry/date_abstract.h"
#include "orvex/geocoordinates/geocoordinate.h"

namespace VD {

// Daily extraterrestrial radiation (MJ m-2 day-1) at a latitude in decimal
// degrees on a day of year, after FAO-56 with the eccentricity coefficient
// 0.0334 and a floor of 0.0001.
double daily_extraterrestrial_radiation(double latitude_degrees, uint16_t day_of_year);

class Solar_radiation_extraterrestrial {
public:
  virtual ~Solar_radiation_extraterrestrial() = default;

  // Recomputes what the provider keeps; true when done.
  virtual bool update() = 0;
  // The daily total of a day of year; day 0 means the current date's day.
  virtual double get_MJ_per_m2_day(uint16_t day_of_year) const = 0;
  virtual double get_J_per_m2_day(uint16_t day_of_year) const = 0;

  // Queries of the hourly providers; the meaning of each belongs to them.
  virtual double hourly_query_1(uint16_t day_of_year, double hour) const;
  virtual double hourly_query_2(double hour) const;  // on the current date
  virtual double hourly_query_3(uint16_t day_of_year, double hour) const;
  virtual double hourly_query_4(uint16_t day_of_year, double hour) const = 0;
  virtual double hourly_query_5(uint16_t day_of_year, double hour) const = 0;

  // The same under the names the injector and the estimators use.
  bool compute() { return update(); }
  double get_daily(uint16_t day_of_year) const { return get_MJ_per_m2_day(day_of_year); }
  // J m-2 day-1 of the daily provider; W m-2 (the day's mean) of the hourly one.
  virtual double get_daily_SI(uint16_t day_of_year) const { return get_J_per_m2_day(day_of_year); }
};

// Daily totals in MJ m-2 day-1 after the FAO-56 formulation, with the
// eccentricity coefficient 0.0334 and a floor of 0.0001.
class Solar_radiation_extraterrestrial_daily : public virtual Solar_radiation_extraterrestrial {
public:
  // Both referenced objects must outlive this one. The table stays 0 until
  // update is called.
  Solar_radiation_extraterrestrial_daily(const Geocoordinate &site, const ORVEX::Date_const_abstract &current_date);

  // Fills days 1 to 366 from the site's latitude as it is now.
  bool update() override;
  // A day above 366 answers 0; day 0 while the current date has day of
  // year 0 answers 0 as well.
  double get_MJ_per_m2_day(uint16_t day_of_year) const override;
  double get_J_per_m2_day(uint16_t day_of_year) const override;
  // Not provided by the daily provider: an assertion, then 99999.
  double hourly_query_4(uint16_t day_of_year, double hour) const override;
  double hourly_query_5(uint16_t day_of_year, double hour) const override;

  static constexpr double not_provided = 99999.0;

private:
  const Geocoordinate &site;
  const ORVEX::Date_const_abstract &current_date;
  std::array<double, 367> table{};  // by day of year; index 0 is not computed
};

}  // namespace VD
