#pragma once
// The indexed ZEB database as the suite opens it: an optional cut-off
// date-time and optional substitution of years outside a variable's data.

#include "zeb/library/database_file_indexed.h"

#include <cstdint>
#include <map>
#include <memory>

namespace VD_ZEB {

class Date_substituter {
public:
  std::uint32_t variable;
  std::int16_t first_year;
  std::int16_t reference_year;
  std::int16_t last_year;
  std::int8_t year_step;
  std::int16_t span;

public:
  Date_substituter(std::uint32_t variable, std::int16_t first_year, std::int16_t reference_year, std::int16_t last_year,
                   std::int8_t year_step);
  bool is_key_nat32(std::uint32_t key) const { return key == variable; }
  // A copy of the query moved into the data's years, or null when the years
  // cannot be cycled.
  std::unique_ptr<ZEB::Time_query> substitute(const ZEB::Time_query &query) const;
};

class Database_file_indexed : public ZEB::Database_file_indexed {
  std::unique_ptr<std::map<std::uint32_t, Date_substituter>> substituters;  // null: no substitution
  std::int16_t first_year = 0;
  std::int16_t reference_year = 0;
  std::int8_t year_step = 0;
  double cut_off = 0;

public:
  Database_file_indexed(const char *file_name, ZEB::Read_mode mode, bool allow_float16);
  Database_file_indexed(const ZEB::Write_access &access, bool allow_float16);

  ZEB::Binary_data_record_cowl *locate_data_record(std::uint16_t record_code, std::uint32_t variable_code,
                                                   const ZEB::Time_query &query) override;
  double get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) override;
  using ZEB::Database_file_indexed::get_value;
  bool get_measure(VD::Parameter &measure, std::uint32_t variable_code, const ZEB::Time_query &query,
                   std::uint16_t record_code) override;
  using ZEB::Database_file_indexed::get_measure;

  // Data at or after the date-time are treated as absent (0: no cut-off).
  void set_cut_off(double date_time) { cut_off = date_time; }
  // The date-time from which no record is found (0: none).
  double get_cut_off() const { return cut_off; }
  // Switches year substitution on.
  void enable_substitution(std::int16_t reference_year, std::int8_t year_step);

protected:
  float get_value_otherwise(std::uint16_t record_code, std::uint32_t variable_code, const ZEB::Time_query &query,
                            std::uint32_t &units, ORVEX::Quality &quality) override;

private:
  std::unique_ptr<ZEB::Time_query> substituted_query(std::uint16_t record_code, std::uint32_t variable_code,
                                                     const ZEB::Time_query &query);
};

}  // namespace VD_ZEB
