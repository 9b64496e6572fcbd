#pragma once
// The calibrator's weather database: one operation per daily element over a
// ZEB weather file. The file is opened read-only and never changed: what the
// weather model writes back (changed temperatures and humidities, estimated
// solar radiation) is held in memory for the run, and later reads of that
// day and element answer it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/weather/weather_zeb_database.h"
#include "programs/Tollimer/engine/weather/weather_location.h"
#include "programs/Tollimer/engine/weather/weather_quality.h"
#include "zeb/library/time_query.h"

namespace Tollimer {

class Weather_ZEB_database {
public:
  // The daily elements, each with the units the operations answer in.
  enum class Element : uint8_t {
    air_temperature_max,  // °C
    air_temperature_min,
    solar_radiation,        // MJ/m² per day
    relative_humidity_max,  // %
    relative_humidity_min,
    precipitation,              // m
    wind_speed,                 // m per day
    dew_point_temperature_max,  // °C
    dew_point_temperature_min,
    dew_point_temperature_avg,
    vapor_pressure_deficit_fullday,  // kPa
    cloud_percent,                   // %
    additional_depth,                // m
  };

  // open_mode and second_value are those the calibrator passes (1 and 0);
  // the file is read-only whatever they say. location: the station's
  // location parameters, or null.
  Weather_ZEB_database(const std::string &file_name, int32_t open_mode = 1, int32_t second_value = 0,
                       std::unique_ptr<Weather_location_parameters> location = nullptr);
  ~Weather_ZEB_database();
  Weather_ZEB_database(const Weather_ZEB_database &) = delete;
  Weather_ZEB_database &operator=(const Weather_ZEB_database &) = delete;

  // False when the file is missing or not a ZEB database: every read then
  // gives 0 with code 130.
  bool is_open() const { return file.is_open(); }

  // The day's value and its stored code; 0 and a code that is not valid (130
  // missing, 128 for units that cannot be converted) when there is none.
  double get(Element element, int32_t &quality, int32_t date) {
    if (reads_missing(element)) {
      quality = weather_quality::missing;
      return 0.0;
    }
    // A day of the year used last that is known already (the usual read),
    // or a day of an element the file has no day of, with nothing written
    // back for the day: missing.
    const Element_years &known = values[static_cast<size_t>(element)];
    const int32_t day = date % 1000;
    if (date > 0 && day >= 1 && day <= 366) {
      const bool none_in_file = known.spans_known && !known.in_file;
      if (known.last != nullptr && known.last->year == date / 1000) {
        const Day_value &entry = known.last->days[day];
        if (entry.state != Day_value::State::unread) {
          quality = entry.quality;
          return entry.value;
        }
        if (none_in_file) {
          quality = weather_quality::missing;
          return 0.0;
        }
      } else if (known.last == nullptr && none_in_file) {
        quality = weather_quality::missing;
        return 0.0;
      }
    }
    return get_unknown(element, quality, date);
  }
  // Holds the value for the day when its code is the same as or better than
  // the one the day has; answers the value held then.
  double set(Element element, int32_t date, double value, int32_t quality) {
    // A code worse than missing for an element that reads missing every day
    // changes nothing.
    if (quality > weather_quality::missing && reads_missing(element)) return 0.0;
    Element_years &known = values[static_cast<size_t>(element)];
    const int32_t day = date % 1000;
    if (known.last != nullptr && date > 0 && day >= 1 && day <= 366 && known.last->year == date / 1000) {
      Day_value &entry = known.last->days[day];
      if (entry.state == Day_value::State::unread && known.spans_known && !known.in_file)
        entry = Day_value{0.0, weather_quality::missing, Day_value::State::from_file};  // as the file answers
      if (entry.state != Day_value::State::unread) return hold(entry, value, quality);
    }
    // A code worse than missing for a day the run holds nothing of and the
    // file has no value of changes nothing.
    if (quality > weather_quality::missing && unheld_day_not_in_file(element, date)) return 0.0;
    return hold(known_value(element, date), value, quality);
  }

  double get_air_temperature_max(int32_t &q, int32_t date) { return get(Element::air_temperature_max, q, date); }
  double get_air_temperature_min(int32_t &q, int32_t date) { return get(Element::air_temperature_min, q, date); }
  double get_solar_radiation(int32_t &q, int32_t date) { return get(Element::solar_radiation, q, date); }
  double get_relative_humidity_max(int32_t &q, int32_t date) { return get(Element::relative_humidity_max, q, date); }
  double get_relative_humidity_min(int32_t &q, int32_t date) { return get(Element::relative_humidity_min, q, date); }
  double get_precipitation_m(int32_t &q, int32_t date) { return get(Element::precipitation, q, date); }
  double get_wind_speed_m_per_day(int32_t &q, int32_t date) { return get(Element::wind_speed, q, date); }
  double get_dew_point_temperature_max(int32_t &q, int32_t date) {
    return get(Element::dew_point_temperature_max, q, date);
  }
  double get_dew_point_temperature_min(int32_t &q, int32_t date) {
    return get(Element::dew_point_temperature_min, q, date);
  }
  double get_dew_point_temperature_avg(int32_t &q, int32_t date) {
    return get(Element::dew_point_temperature_avg, q, date);
  }
  double get_vapor_pressure_deficit_fullday(int32_t &q, int32_t date) {
    return get(Element::vapor_pressure_deficit_fullday, q, date);
  }

  double set_air_temperature_max(int32_t date, double v, int32_t q) {
    return set(Element::air_temperature_max, date, v, q);
  }
  double set_air_temperature_min(int32_t date, double v, int32_t q) {
    return set(Element::air_temperature_min, date, v, q);
  }
  double set_relative_humidity_max(int32_t date, double v, int32_t q) {
    return set(Element::relative_humidity_max, date, v, q);
  }
  double set_relative_humidity_min(int32_t date, double v, int32_t q) {
    return set(Element::relative_humidity_min, date, v, q);
  }
  double set_dew_point_temperature_max(int32_t date, double v, int32_t q) {
    return set(Element::dew_point_temperature_max, date, v, q);
  }
  double set_dew_point_temperature_min(int32_t date, double v, int32_t q) {
    return set(Element::dew_point_temperature_min, date, v, q);
  }
  double set_dew_point_temperature_avg(int32_t date, double v, int32_t q) {
    return set(Element::dew_point_temperature_avg, date, v, q);
  }
  double set_solar_radiation(int32_t date, double v, int32_t q) { return set(Element::solar_radiation, date, v, q); }
  // m per day.
  double set_wind_speed(int32_t date, double v, int32_t q) { return set(Element::wind_speed, date, v, q); }
  double set_cloud_percent(int32_t date, double v, int32_t q) { return set(Element::cloud_percent, date, v, q); }
  double set_vapor_pressure_deficit_fullday(int32_t date, double v, int32_t q) {
    return set(Element::vapor_pressure_deficit_fullday, date, v, q);
  }
  // Millimetres in, millimetres answered.
  double set_precipitation_mm(int32_t date, double v, int32_t q) {
    return set(Element::precipitation, date, v * 0.001, q) * 1000.0;
  }
  double set_additional_depth_mm(int32_t date, double v, int32_t q) {
    return set(Element::additional_depth, date, v * 0.001, q) * 1000.0;
  }
  // Vectors of values from a date: sub-daily precipitation (storm events,
  // mm) and daily values; held as the day's precipitation and, for daily
  // values, one day each.
  bool store_storm_vector(int32_t date, const std::vector<float> &values_mm, int32_t quality);
  bool store_daily_vector(Element element, int32_t date, const std::vector<float> &values, int32_t quality);

  void select_day(int32_t date) { (void)date; }

  Weather_location_parameters *get_location_parameters() { return location.get(); }
  // The file's geolocation record, else that of the location parameters,
  // else null.
  const Geolocation *get_geolocation();
  // The place of the site: as get_geolocation, but a file's record without
  // coordinates (an identifier or a name alone) is no place.
  const Geolocation *get_place();
  const char *get_description(std::string &text);

  // Number of day values written back during the run (never to the file).
  size_t get_held_count() const { return held_count; }

private:
  // What the run knows of one element on one day: the file's answer, read
  // once (the file never changes during the run), or the value written back.
  struct Day_value {
    enum class State : uint8_t { unread, from_file, held };
    double value = 0.0;
    int32_t quality = 0;
    State state = State::unread;
  };
  // The days of one element in one year, by day of year (1 to 366).
  struct Year_values {
    int32_t year;
    Day_value days[367];
  };
  // A year with every day unread: one a closed database left when there is
  // one (its memory is then touched once per process, not once per run).
  static std::unique_ptr<Year_values> new_year(int32_t year);
  static void keep_years(std::vector<std::unique_ptr<Year_values>> &years);
  static std::vector<std::unique_ptr<Year_values>> &kept_years();
  // A day (of a year 1 to 366) of a year the run holds no days of, which
  // the file has no value of: it reads as missing.
  bool unheld_day_not_in_file(Element element, int32_t date);
  // get of a day not yet known, or of another year.
  double get_unknown(Element element, int32_t &quality, int32_t date);
  // set of the day's entry.
  double hold(Day_value &entry, double value, int32_t quality) {
    const double current = entry.value;
    if (quality > entry.quality) return current;
    const double stored = static_cast<float>(value);                    // the file's values are float32
    if (quality == entry.quality && stored == current) return current;  // nothing changes
    if (entry.state != Day_value::State::held) ++held_count;
    entry = Day_value{stored, quality, Day_value::State::held};
    return stored;
  }
  static constexpr size_t element_count = static_cast<size_t>(Element::additional_depth) + 1;
  // The day's entry of the element; null for a date that is no day of a
  // year (its values then go by odd_days).
  Day_value *day_value(Element element, int32_t date);
  Day_value &odd_day_value(Element element, int32_t date);
  // The day's entry, read from the file when it was not yet (with the
  // unread days after it in its year: a run goes forward in time).
  Day_value &known_value(Element element, int32_t date);
  // Reads the unread days from the date to the end of its year (that last
  // used by day_value for the element).
  void read_rest_of_year(Element element, int32_t date);
  static uint64_t key_of(Element element, int32_t date) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(date)) << 8) | static_cast<uint8_t>(element);
  }
  double read_file(Element element, int32_t &quality, int32_t date);
  // Values converted from a record's units to those answered, by their
  // stored bits (daily values repeat: most days have no rain), so that the
  // conversion's arithmetic runs once for each.
  struct Conversions {
    uint32_t from = 0;
    struct Entry {
      bool known = false;
      bool converted = false;  // false: the units cannot be converted
      uint32_t stored = 0;
      float result = 0.0f;
    };
    std::array<Entry, 256> entries{};
  };
  // The record a variable's lookup found for a day, read directly for the
  // days after it that it covers (a lookup would find it for each of them):
  // a year of one element costs one lookup per variable. Null once a day
  // is looked up otherwise (the lookups then answer the rest).
  struct Located_record {
    const ZEB::Binary_data_record_cowl *record = nullptr;
    ZEB::Record_span span;
    double cut_off = 0;                                   // the database's: no record is found from it on
    uint32_t units = 0;                                   // the record's
    std::unique_ptr<Conversions> *conversions = nullptr;  // of the variable, made when first needed
    bool holds(int32_t date) const {
      return record != nullptr && span.covers(static_cast<double>(date)) && (cut_off == 0 || date < cut_off);
    }
  };
  // read_file of an element file_may_hold found the file may hold; located:
  // the element's records (variable and fallback) for the days after, or null.
  double read_held_file(Element element, int32_t &quality, int32_t date, Located_record *located = nullptr);
  // The variable's record for the date, when its values answer the
  // variable's reads of the days it covers.
  Located_record locate(uint32_t variable, int32_t date);
  // The located record's value of the date in the units asked, and its
  // code (128 when the record's units cannot be converted to them); false
  // when the record holds no valid value of the date.
  bool read_located(Located_record &located, uint32_t units, int32_t date, float &value, int32_t &quality);
  // read_located of the value at the index.
  bool read_located_at(Located_record &located, uint32_t units, int32_t index, float &value, int32_t &quality);
  // Whether the file has records of the element around the date (its
  // variable's or fallback's first to last record).
  bool file_may_hold(Element element, int32_t date);
  // The dates of the file's records of a variable (first > last: none), so
  // that a date outside them, or an absent element, costs no lookup.
  struct Span {
    int32_t first = 1;
    int32_t last = 0;
    bool holds(int32_t date) const { return date >= first && date <= last; }
  };
  Span span_of(uint32_t variable);

  // Per element: its years, and the one used last.
  struct Element_years {
    std::vector<std::unique_ptr<Year_values>> years;
    Year_values *last = nullptr;
    bool spans_known = false;
    Span spans[2];          // of the element's variable and its fallback
    bool in_file = true;    // false: the file holds no day of the element (once spans_known)
    bool odd_days = false;  // some of its days are in odd_days
    std::unique_ptr<Conversions> conversions[2];
  };
  Element_years values[element_count];
  // A bit per element that reads missing on every day: the file holds no
  // day of it, and the run holds none.
  uint32_t missing_everywhere = 0;
  bool reads_missing(Element element) const { return (missing_everywhere >> static_cast<unsigned>(element) & 1u) != 0; }
  void note_held(Element element) { missing_everywhere &= ~(1u << static_cast<unsigned>(element)); }
  std::unordered_map<uint64_t, Day_value> odd_days;
  size_t held_count = 0;

  ::Weather_ZEB_database file;
  ZEB::Time_query_single_date query;  // of the day being read
  std::unique_ptr<Weather_location_parameters> location;
};

}  // namespace Tollimer
