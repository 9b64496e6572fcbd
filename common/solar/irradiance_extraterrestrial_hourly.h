#pragma once
// Extraterrestrial irradiance hour by hour for every day of the year, from the
// sun's zenith angle at the end of each hour, with the daily totals derived
// from the hourly values.

#include <array>
#include <cstdint>

#include "common/solar/irradiance_extraterrestrial.h"
#include "common/solar/solar_day_table.h"

namespace VD {

class Solar_radiation_extraterrestrial_hourly : public Solar_radiation_extraterrestrial_daily {
public:
  // The day table, the hour table and the date must outlive this object. The
  // tables stay 0 until update is called.
  Solar_radiation_extraterrestrial_hourly(const Geocoordinate &site, const Solar_day_table &solar_day_table,
                                          const Sun_hours &zenith_table, const ORVEX::Date_const_abstract &today);

  // The daily totals of the base, then the hourly tables of days 1 to 366.
  bool update() override;

  // For every day argument, 0 means today; a day above 366 or an hour above
  // 23 answers 0.
  // MJ m-2 day-1: the day's mean irradiance over 24 hours.
  double get_MJ_per_m2_day(uint16_t day_of_year) const override;
  double get_J_per_m2_day(uint16_t day_of_year) const override;
  // Mean irradiance of the day, W m-2.
  double get_daily_mean_irradiance(uint16_t day_of_year) const;
  double get_daily_SI(uint16_t day_of_year) const override { return get_daily_mean_irradiance(day_of_year); }
  // Share of the day's total in an hour (0 for every hour of a day without sun).
  double get_hourly_fraction(uint16_t day_of_year, uint8_t hour) const;
  double get_hourly_fraction_today(uint8_t hour) const;
  // MJ m-2 in the hour.
  double get_hourly_total(uint16_t day_of_year, uint8_t hour) const;
  // J m-2 in the hour.
  double get_hourly_energy(uint16_t day_of_year, uint8_t hour) const;
  // W m-2 during the hour.
  double get_hourly_irradiance(uint16_t day_of_year, uint8_t hour) const;

  // The interface's hourly queries, in the order fraction, fraction today,
  // total, energy, irradiance.
  double hourly_query_1(uint16_t day_of_year, double hour) const override;
  double hourly_query_2(double hour) const override;
  double hourly_query_3(uint16_t day_of_year, double hour) const override;
  double hourly_query_4(uint16_t day_of_year, double hour) const override;
  double hourly_query_5(uint16_t day_of_year, double hour) const override;

private:
  // The day index of a query, or 0 when it lies outside the tables.
  uint16_t day_index(uint16_t day_of_year) const;
  bool compute_day(uint16_t day);

  const Solar_day_table &solar_day_table;
  const Sun_hours &zenith_table;
  const ORVEX::Date_const_abstract &today;
  std::array<std::array<double, 24>, 367> irradiance{};  // W m-2, by day of year and hour
  std::array<std::array<double, 24>, 367> fraction{};
  std::array<double, 367> daily_mean{};  // W m-2
};

}  // namespace VD
