#pragma once
// The older library generation's ZEB database, as the legacy import and
// export tools use it: a shim over the current database file. The file
// format is the current one; the shim differs in what it loads (no
// ontological definitions, no 16-bit float series: such records stay in the
// file untouched and are never returned), in its record classes (older
// qualities, deprecated units read), in its header and definition
// operations, and in the numbering of qualities and units at its interface
// (the older numbering, stored as it is; units are converted through the
// current convertor in its numbering).

#include "zeb/library/database_file_indexed.h"
#include "zeb/library/legacy_data_record.h"
#include "zeb/library/legacy_std_codes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace legacy::ZEB {

using ZEB_time_query = ::ZEB::Time_query;
using ZEB_time_query_single_date = ::ZEB::Time_query_single_date;
using ZEB_time_search = ::ZEB::Time_search;
using ZEB_period_record = ::ZEB::Period_record;
// The index of data records by record code and variable, each with its
// records by earliest date-time.
using ZEB_variable_index_list = ::ZEB::Variable_index_list;
using ZEB_variable_index_item = ::ZEB::Variable_index_item;
using ZEB_time_stamped_record_list = ::ZEB::Time_stamped_record_list;
using ZEB_time_stamped_record_item = ::ZEB::Time_stamped_record_item;

// What a build of this generation loads and answers.
struct Database_profile {
  Build build = Build::later;
  // What a series answers for a date-time it holds no index for.
  Outside_series_answer outside_answer = Outside_series_answer::not_valid;
};
// The build of the Spanish record importer and the exporters.
inline constexpr Database_profile later_database_profile{};
// The vendor importer's build: outside a series, the record's quality.
inline constexpr Database_profile vendor_importer_database_profile{Build::later, Outside_series_answer::record_quality};
// The Canadian importer's build: no period records, no period or location
// operations, step multiples without index.
inline constexpr Database_profile oldest_database_profile{Build::oldest, Outside_series_answer::not_valid};

// The empty date-time answers of this generation's index.
constexpr double older_no_earliest_date_time = 9999365.0;
constexpr double older_no_latest_date_time = 0.0;
// How this generation's index answers: look-ups by the full code, no 16-bit
// float series, earliest and latest date-times also by the standard number,
// with its own empty answers.
inline constexpr ::ZEB::Index_policy older_index_policy{.variable_match = ::ZEB::Variable_match::full_code,
                                                        .float16_codes = false,
                                                        .latest_before_trailing_invalid = false,
                                                        .extremes_by_standard_number = true,
                                                        .no_earliest = older_no_earliest_date_time,
                                                        .no_latest = older_no_latest_date_time};

// The operations of both database classes over a current database class.
template <typename Current>
class Older_database : public Current {
protected:
  Database_profile profile;

public:
  // Opened for reading (read_only `true` written out), or for writing on a
  // door's access.
  Older_database(const char *file_name, ::ZEB::Read_only read_only,
                 const Database_profile &profile = later_database_profile);
  Older_database(const ::ZEB::Write_access &access, const Database_profile &profile = later_database_profile);

  // The record kinds this generation knows; null for any other code.
  std::unique_ptr<::ORVEX::Binary_record> instanciate_record(std::uint16_t code) override;
  // Units codes of this generation, converted through the current
  // convertor in the current numbering. The oldest build converts no
  // percent, decimal percent or fraction into another unit.
  using Current::convert;
  bool convert(float from_value, ::ORVEX::Units_code from, float &to_value, ::ORVEX::Units_code to) const override;

  // The current data record's value at the query's date-time: 0 with the
  // not-valid bit set in quality when it is not the variable's or does not
  // hold the date-time. Converted to the units asked when they are not 0 and
  // the value converts; otherwise units receives the record's.
  virtual float get_value(std::uint32_t variable_code, const ZEB_time_query &query, std::uint32_t &units,
                          std::uint8_t &quality);
  // Acts only when the current data record is the layout's: stores the
  // value converted to the record's units (0 when it does not convert).
  virtual float set_value(float value, const ZEB_time_query &query, std::uint32_t units, std::uint8_t &quality,
                          const ::ZEB::Data_record_creation_layout &layout, bool &record_created, bool override_safety);
  virtual bool set_vector(const std::vector<float> &values, double start_date_time, std::uint32_t units,
                          std::uint8_t quality, const ::ZEB::Data_record_creation_layout &layout, bool &record_created);
  // The current vector record's values at the query's date-time (the count);
  // 0 with the not-valid bit set in quality when it is none.
  virtual std::uint16_t get_vector(std::vector<float> &values, std::uint16_t record_code, std::uint32_t variable_code,
                                   const ZEB_time_query &query, std::uint32_t &units, std::uint8_t &quality);
  using Current::get_value;
  using Current::get_vector;
  using Current::set_value;
  using Current::set_vector;

  // The next record of the code, or null.
  ::ZEB::Record_base *goto_next(std::uint16_t code);
  using Current::goto_next;

  // The first variable definition record of the code, or null.
  ZEB_variable_definition_format_0_record *get_variable_definition(std::uint32_t variable_code);
  // Its description, or "Undefined ZEB variable, binary:" and the code in binary digits.
  std::string get_variable_description(std::uint32_t variable_code);
  // The first units definition record of the code; without one a record is
  // composed from the code, appended and written (none when the code has no
  // composable description or the database is read only).
  ZEB_units_definition_format_0_record *get_units_definition(std::uint32_t units_code);
  // Appends and writes a definition record unless the database is read
  // only or already holds one of the code.
  bool include_var_code_def(const ZEB_variable_format_0 &definition);
  bool include_units_code_def(const ::ZEB::Units_definition &definition);

  // Periods and location: not in the oldest build (no effect, none found).
  // A period of the same option bits, start and end takes the given texts
  // and codes; otherwise a copy of it is appended (written when finished).
  bool set_period(const ZEB_period_record &period);
  // The first period matching: option bits 0-1 of the mask ask date_time >=
  // start, 2-3 date_time <= end, 0x10 the application code, 0x20 the
  // enumeration, 0x40 the index, 0x80 the variable code.
  ZEB_period_record *get_period(std::uint32_t option_mask, double date_time, std::uint32_t application_code,
                                std::uint32_t enumeration, std::uint32_t index, std::uint32_t variable_code);
  template <typename Target>
  void copy_periods_to_database(Target &target) {
    if (profile.build == Build::oldest) return;
    for (auto *period = dynamic_cast<ZEB_period_record *>(this->read_record(::ZEB::code_period, 0)); period;
         period = dynamic_cast<ZEB_period_record *>(this->read_record(::ZEB::code_period, 1)))
      target.set_period(*period);
  }
  // The file's first location record, or null.
  ZEB_location_record *get_location_record();
  // The given record replaces the file's location record (its place freed)
  // or is appended; the record in use, or null (oldest build, read only).
  ZEB_location_record *take_location_record(std::unique_ptr<ZEB_location_record> record);

  const Database_profile &get_profile() const { return profile; }

protected:
  // A data record of this generation for the layout, appended unwritten.
  ::ZEB::Binary_data_record_cowl *append_new_data_record(const ::ZEB::Data_record_creation_layout &layout,
                                                         double first_date_time);
  // The value rules of this generation on a record.
  float record_value(const ::ZEB::Binary_data_record_cowl &record, double date_time, std::uint8_t &quality) const;
  // Whether the record holds the date-time for the variable; in the oldest
  // build a year-stamped record holds only dates of its own year.
  bool holds(const ::ZEB::Binary_data_record_cowl &record, std::uint32_t variable_code, double date_time) const;
  float store_record_value(::ZEB::Binary_data_record_cowl &record, float value, double date_time, std::uint8_t &quality,
                           bool override_safety) const;
  bool convert_to(float value, std::uint32_t from, float &result, std::uint32_t to) const {
    if (from == to) {
      result = value;
      return true;
    }
    return convert(value, from, result, to);
  }
};

extern template class Older_database<::ZEB::Database_file>;
extern template class Older_database<::ZEB::Database_file_indexed>;

// The database without index: value operations on the current data record.
class ZEB_database : public Older_database<::ZEB::Database_file> {
public:
  ZEB_database(const char *file_name, ::ZEB::Read_only read_only,
               const Database_profile &profile = later_database_profile)
      : Older_database(file_name, read_only, profile) {}
  ZEB_database(const ::ZEB::Write_access &access, const Database_profile &profile = later_database_profile)
      : Older_database(access, profile) {}
};

// The database with its index of data records by record code, variable and time.
class ZEB_indexed_database : public Older_database<::ZEB::Database_file_indexed> {
public:
  ZEB_indexed_database(const char *file_name, ::ZEB::Read_only read_only,
                       const Database_profile &profile = later_database_profile);
  ZEB_indexed_database(const ::ZEB::Write_access &access, const Database_profile &profile = later_database_profile);

  // The record holding the query's date-time of the first index item of the
  // record code and variable (0 asks for any), made current; or null.
  ::ZEB::Binary_data_record_cowl *locate_data_record(std::uint16_t record_code, std::uint32_t variable_code,
                                                     const ZEB_time_query &query) override;
  // Located by the layout's code and variable, else created from the layout
  // at the query's low date-time (set layouts, when it has one) or target,
  // appended unwritten; made current.
  ::ZEB::Binary_data_record_cowl *locate_or_create_data_record(const ZEB_time_query &query,
                                                               const ::ZEB::Data_record_creation_layout &layout,
                                                               bool &record_created);

  // Locates or creates the record, converts the value to its units (0 and
  // nothing stored when it does not convert), stores by quality.
  float set_value(float value, const ZEB_time_query &query, std::uint32_t units, std::uint8_t &quality,
                  const ::ZEB::Data_record_creation_layout &layout, bool &record_created,
                  bool override_safety) override;
  bool set_vector(const std::vector<float> &values, double start_date_time, std::uint32_t units, std::uint8_t quality,
                  const ::ZEB::Data_record_creation_layout &layout, bool &record_created) override;
  std::uint16_t get_vector(std::vector<float> &values, std::uint16_t record_code, std::uint32_t variable_code,
                           const ZEB_time_query &query, std::uint32_t &units, std::uint8_t &quality) override;
  using Older_database::get_value;
  using Older_database::get_vector;
  using Older_database::set_value;
  using Older_database::set_vector;
  // The value of the located record; 0 and quality 130 (missing) without one.
  float get_no_create(std::uint16_t record_code, std::uint32_t variable_code, const ZEB_time_query &query,
                      std::uint32_t &units, std::uint8_t &quality);
  // The smallest earliest (9999365 when none) and the largest latest (0 when
  // none) date-time of the index items of the record code (0: any) whose
  // variable code, or whose physical property, is the one asked (0: any).
  double get_earliest_date_time(std::uint16_t record_code, std::uint32_t variable_code) override;
  double get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) override;
  // For 0x20 records and the stamp resolution of that code only: the located
  // record's values, its per-value qualities copied into qualities; else null.
  const std::vector<float> *get_record_buffer_array(std::uint32_t variable_code, const ZEB_time_query &query,
                                                    std::vector<std::uint8_t> &qualities,
                                                    std::uint8_t stamp_resolution);
};

}  // namespace legacy::ZEB
