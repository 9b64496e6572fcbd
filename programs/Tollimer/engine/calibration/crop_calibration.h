#pragma once
// The calibration file and the calibration object. A calibration file is a
// crop parameter file with the calibrator's sections added: the daily
// weather database, the observed phenology (a typical season or dated
// seasons), biomass and green area index observations, biomass and yield by
// year, and the mode of the biomass/leaf-area fit. The calibration object
// runs the calibrations over that record: it owns the weather model, the
// statistical sets that collect per-season values, the results of the
// biomass and yield runs and the log file.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvex/OS/smart_file_name.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/dynamic_float_array.h"
#include "orvex/container/enumeration_list.h"
#include "orvex/parameters/vv_data_source.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/statistics/statistical_data_set.h"
#include "platform/os/update_lock.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

class Weather;
class Weather_ZEB_database;
class Calibration_weather;

using Phenology_parameters = Crop_parameters::Phenology;

// The name of a daily weather database.
class ZEB_File_name : public legacy::ORVEX::File_name {
public:
  ZEB_File_name() : File_name(std::string("noname.zeb")) {}
  explicit ZEB_File_name(const std::string &text) : File_name(text) {}
  std::string &get_default_extension(std::string &buffer) const override { return buffer = "zeb"; }
};

// A text file of the calibration (its log, a run's trace): the text is kept
// in memory while the stream lives, and written beside its place and put
// there when the stream ends, so that an old file stays whole until then and
// a process that is killed leaves no working file behind. A FIFO, a device
// or a folder at its name is refused then (told on `errors`) and nothing is
// written.
class Common_simulation_log : public std::ostream {
public:
  explicit Common_simulation_log(const std::string &file_name, std::ostream &errors = std::cerr);
  ~Common_simulation_log() override;

private:
  std::string target;  // as the current folder named it when the stream began
  std::ostream &errors;
  std::stringbuf text;
};

// A progress bar the production calibration advances once per year, and
// lets the application process its pending messages.
class Progress_indicator {
public:
  virtual ~Progress_indicator() = default;
  virtual void set_maximum(uint32_t maximum) = 0;
  virtual void step() = 0;
};

class Crop_calibration {
public:
  class Observed_data_mode_labeled : public Labeled {
  public:
    enum : int32_t { experimental_measurment_mode, typical_season_mode };
    explicit Observed_data_mode_labeled(int32_t initial = typical_season_mode);
  };

  // One season of observed (or typical) stage dates; its key is the year in
  // which it matures.
  class Season_phenology : public ORVEX::Item {
  public:
    // An observed season read from a file: it owns a new default phenology,
    // and a stage date the file does not give stays empty.
    Season_phenology();
    // The typical season passes true and the crop's own phenology (not
    // owned), and starts at today's date; an observed season false and a
    // new phenology it then owns, and starts with every date empty.
    Season_phenology(bool typical, Phenology_parameters *phenology);
    // A copy owns a copy of the other's phenology unless it is typical.
    Season_phenology(const Season_phenology &other);
    Season_phenology &operator=(const Season_phenology &) = delete;
    ~Season_phenology() override;

    uint32_t get_key_nat32() const override;
    bool is_key_nat32(uint32_t key) const override { return key == get_key_nat32(); }
    // Enabled and planted on a date: a season without a planting date (one
    // just added) enters no calibration or test and no note.
    bool takes_part() const { return enabled && planting_date.get_date32() != 0; }
    // The keys of an observed season in the current section.
    bool setup_structure(ORVEX::Data_record &record, bool for_write) override;

    bool enabled = true;
    bool typical = false;
    bool tested = false;
    bool matured = false;
    ORVEX::Date_clad_32 planting_date, emergence_date, tuber_initiation_date, peak_LAI_date, begin_flowering_date,
        begin_grain_filling_date, begin_rapid_fruit_growth_date, maturity_date;
    ORVEX::Date_clad_32 complete_senescence_date{0};
    Phenology_parameters *phenology = nullptr;
    // Simulated minus observed day of year: emergence, tuber initiation,
    // peak LAI, begin flowering, begin grain filling, begin rapid fruit
    // growth, maturity.
    float DOY_error[7] = {0, 0, 0, 0, 0, 0, 0};
    bool valid = true;

    // The days without a valid maximum or minimum temperature on which a
    // run left the season out: the first of them and the last one in a
    // row; first 0 when no such day ended the season.
    struct Weather_gap {
      int32_t first = 0, last = 0;  // YYYYDDD
      bool no_maximum = false, no_minimum = false;
      bool operator==(const Weather_gap &) const = default;
    };
    Weather_gap calibration_gap;  // of the last phenology calibration
    Weather_gap test_gap;         // of the last phenology test
  };

  class Biomass_GAI_point : public ORVEX::Item {
  public:
    Biomass_GAI_point() = default;
    Biomass_GAI_point(int16_t year, uint16_t day_of_year, float biomass = 0, float GAI = 0)
        : date(year, day_of_year), biomass(biomass), GAI(GAI) {}
    uint32_t get_key_nat32() const override { return static_cast<uint32_t>(date.get_date32()); }
    bool is_key_nat32(uint32_t key) const override { return key == get_key_nat32(); }
    bool setup_structure(ORVEX::Data_record &record, bool for_write) override;

    ORVEX::Date_clad_32 date{0};
    float biomass = 0;  // above ground, kg/ha dry
    float GAI = 0;      // m2/m2
  };

  class Season_production : public ORVEX::Item {
  public:
    uint32_t get_key_nat32() const override { return static_cast<uint32_t>(year); }
    bool is_key_nat32(uint32_t key) const override { return key == get_key_nat32(); }
    bool setup_structure(ORVEX::Data_record &record, bool for_write) override;

    int16_t year = 0;
    float biomass_at_maturity = 0;  // kg/ha dry
    float yield = 0;                // kg/ha dry
    float harvest_index = 0;
    float biomass_transpiration_coef = 0;
    float simulated_biomass_at_maturity = 0;  // kg/ha
    float simulated_yield = 0;                // kg/ha
    // Whether the last calibration found the year's coefficient; one that
    // ended at a bound of its search range is no result.
    bool coefficient_calibrated = false;
  };

  // The daily series of one simulated season.
  class Season_results : public ORVEX::Item {
  public:
    uint32_t get_key_nat32() const override { return static_cast<uint32_t>(year); }
    bool is_key_nat32(uint32_t key) const override { return key == get_key_nat32(); }

    int16_t year = 0;  // the year of the first day at maturity
    uint32_t day_count = 0;
    ORVEX::Dynamic_float_array GAI{0, 10};
    ORVEX::Dynamic_float_array biomass{0, 10};  // canopy, kg/ha
  };

  class Parameters : public Crop_parameters {
  public:
    class Biomass_LAI_calibration_mode_labeled : public Labeled {
    public:
      enum : int32_t { no_calibration, only_SLA, only_SLP, both_SLA_SLP };
      explicit Biomass_LAI_calibration_mode_labeled(int32_t initial = both_SLA_SLP);
    };

    // The sections and keys the record does not declare are kept: a save to
    // the file read last writes them back as it holds them.
    Parameters();
    ~Parameters() override;
    bool expect_structure(bool for_write) override;
    bool get_end() override;

    // How calibration files are read: the newest rules, with "name_count"
    // and "[name_i]" taken for "name:count" and "[name:i]".
    static ORVEX::VV_Data_source::Line_rules file_line_rules();
    // Reads or writes the calibration file with those rules; both take the
    // file's folder as the one relative names inside it are taken from.
    bool read_file(const std::string &path);
    // How a save may go: a window's save tries the file's lock once, and
    // replaces a file that another program or window changed since it was
    // read only once the user said so.
    struct Save_options {
      bool lock_without_waiting = false;
      bool replace_changed_file = false;
    };
    // How it went: written (a save that changes nothing writes nothing, and
    // counts as written), or why not. Nothing is written then.
    struct Save_outcome {
      bool written = false;
      bool held_by_another_program = false;  // with lock_without_waiting
      bool changed_since_read = false;       // without replace_changed_file
      // The parameter layer's cause, in words that follow the file's name
      // ("cannot be written: Permission denied"); may be empty.
      std::string failure;
    };
    Save_outcome save_file(const std::string &path, const Save_options &options);
    // Waits for another program's lock.
    bool write_file(const std::string &path) { return save_file(path, Save_options{}).written; }
    void set_file_folder_of(const std::string &path);
    // The weather database's path: a relative name from the calibration
    // file's folder.
    std::string ZEB_path() const;

    ZEB_File_name ZEB_filename;
    Observed_data_mode_labeled observed_data_mode;
    Biomass_LAI_calibration_mode_labeled biomass_LAI_calibration_mode;
    Season_phenology typical_season;
    // The rows of the numbered families. Each element keeps the number its
    // section had where the file was read or written last
    // (Item::row_number, by get_rows_numbered_reading), and a save keeps the
    // file's keys the record does not declare with that element: an element
    // made anew from a row that was read takes its number along.
    ORVEX::Enumeration_list phenology_observed{false, true};
    ORVEX::Enumeration_list observations{false, true};
    ORVEX::Enumeration_list active_growth_observations{false, true};
    ORVEX::Enumeration_list production{false, true};
    std::string file_folder;  // the calibration file's folder; empty: the working folder

    // Where a stage date of the typical season comes from: the file read
    // gave it, or the calibrator started it at a date of its own (today's;
    // empty beside dates the file gives), which a save writes only once it
    // is set to another.
    struct Stage_date_origin {
      bool from_file = false;
      std::optional<int32_t> started_at;  // none: the file gave it, or no file was read
    };

  private:
    // (section, key) of an older file's entries that the last read moved to
    // their new keys.
    std::vector<std::pair<std::string, std::string>> moved_keys;
    // Of the typical season's stage dates, planting to maturity.
    std::array<Stage_date_origin, 8> typical_stage_date_origins;
    // The file read or written last: a save keeps the entries of this file
    // that the record does not declare.
    std::string read_from;
  };

  explicit Crop_calibration(Parameters &parameters);
  ~Crop_calibration();
  Crop_calibration(const Crop_calibration &) = delete;
  Crop_calibration &operator=(const Crop_calibration &) = delete;

  // The weather model over the record's ZEB database (opened read-only:
  // the calibrations never change the file), made on first use; null
  // while the database is missing or cannot be read. Each calibration and
  // test (and weather_problem) first drops the weather it read when the
  // record names another database, or when the file at the name is another
  // one, or of another size or time, than the one read (an import put a new
  // database in its place, an editor rewrote it): the next use reads the
  // file as it is now.
  Weather *get_weather();
  // Closes the weather database; the next calibration opens the one the
  // record names then.
  void forget_weather();
  // Why the calibrations cannot read the weather database (it names the
  // file), empty when they can.
  std::string weather_problem();
  // Why the weather database the record names is there but is no file that
  // can be read (a folder, a FIFO, a device), empty otherwise. Nothing is
  // opened.
  std::string weather_entry_problem() const;
  // The day-by-day view of that weather that the calibration runs read
  // (daily_weather when it is set); null without weather.
  Calibration_weather *get_daily_weather();

  // Phenology.
  void get_calibration_period(ORVEX::Date_clad_32 &start, ORVEX::Date_clad_32 &end) const;
  // False without weather (the crop is then not changed). A stage no
  // season has an observed date for keeps its requirement.
  bool calibrate_phenology();
  // The years of maturity of the enabled seasons that have no observed date
  // for a stage (its position in calibration_stages).
  std::vector<int16_t> seasons_without_date(std::size_t stage) const;
  // Each season runs to its own simulated maturity, at most a year after
  // its planting; a season that does not get there stays untested.
  bool test_phenology();
  void clear_DOY_errors();

  // Biomass and leaf area.
  void calibrate_biomass_LAI();

  // Biomass and yield. A season made from the typical season is kept by
  // the calibration object (in no list of the record) until it is destroyed.
  Season_phenology *season_phenology_of_year(int16_t year);
  // Why no production year can be calibrated (no production rows, every
  // season disabled or not valid), empty when one can.
  std::string production_problem();
  // False when it changed nothing: without weather or a usable year. The
  // crop's coefficient becomes the mean of the years whose coefficient was
  // found; without such a year it stays (and failure says why).
  bool calibrate_production(Progress_indicator *progress);
  // The coefficient whose run meets the target biomass (kg/ha), also left
  // in the crop parameters. With a season, that season is planted on the
  // start date.
  // found: false when the search ended at a bound of the coefficient's
  // range without meeting the target.
  float calibrate_transpiration_coefficient(float target_biomass, const ORVEX::Date_clad_32 &start,
                                            const ORVEX::Date_clad_32 &end, float &simulated_biomass,
                                            float &simulated_yield, Season_phenology *season = nullptr,
                                            bool *found = nullptr);
  bool test_production();

  // The season planted on the date: the typical season in typical-season
  // mode, else the last enabled observed season planted then; or none.
  Season_phenology *season_planted_on(const ORVEX::Date_const &date);
  // Whether two stage dates match in the record's observed-data mode.
  bool dates_match(const ORVEX::Date_const &a, const ORVEX::Date_const &b) const;

  ORVEX::Enumeration_list season_results{false, true};
  Parameters *parameters;
  Common_simulation_log log;
  std::unique_ptr<Weather_ZEB_database> weather_database;
  std::unique_ptr<Weather> weather;
  ORVEX::Statistical_data_set statistics[25];
  std::unique_ptr<Calibration_weather> daily_weather;
  // What the last production calibration could not calibrate, empty when
  // it calibrated everything.
  std::string failure;
  // How many years the last production calibration found the coefficient
  // of (the crop's coefficient is their mean; with none it is kept).
  uint32_t calibrated_years = 0;

private:
  // Drops the weather opened by get_weather when the database it was read
  // from is no longer the one at the record's name, as it was then.
  void forget_weather_if_replaced();

  std::vector<std::unique_ptr<Season_phenology>> made_seasons;
  // The database get_weather opened: its path, and the file as it stood
  // just before it was read (none: not read from a file, as with weather
  // a caller set in daily_weather).
  std::string weather_read_path;
  std::optional<platform::os::File_state> weather_read_state;
};

}  // namespace Tollimer
