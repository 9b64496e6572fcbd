#pragma once
// The ZEB side of a conversion: a receiver whose targets are ZEB databases
// named by the target name with the extension "ZEB". Values are stored as
// measured daily values through the creation layouts of the standard
// weather elements.
//
// A target is written to a sibling file "<name>.ZEB.partial" and takes the
// database's name only when it is closed complete (deactivated or the
// receiver destroyed), so that an earlier database is replaced only by a
// whole one; a target discarded after a failure leaves nothing behind. A
// name activated again later in the same process is opened for update,
// never emptied.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/weather/common_weather_creators.h"
#include "orvex/container/item.h"
#include "orvex/convert/emitter.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"
#include "zeb/library/time_query.h"

namespace ZEB {

// Daily values of several variables gathered into runs of consecutive days
// of one year and stored a run at a time, with the stores and the order of
// new records that storing each value as it came would make. A value that
// does not continue its variable's run (another day, year, layout or units)
// first stores every run; a value of a date-time that is no day of a year
// is then stored at once. The runs are stored in the order they began, each
// into its record at once when that is a plain daily series of the year in
// the run's units that holds every day of the run (the record is made from
// the layout when there is none); from the first run whose record is
// another, the values of the runs left are stored one by one in the order
// they came.
class Daily_runs {
public:
  // The value of the layout's variable, in the units, at the date-time.
  // Inline for the usual value, the next day of the run after the last one
  // taken's (the variables of a day come in the same order every day).
  [[gnu::always_inline]] void take(Database_file_indexed &database, const Data_record_creation_layout &layout,
                                   std::uint32_t units, double date_time, float value, std::uint8_t quality) {
    const std::size_t r = last_run + 1 < runs.size() ? last_run + 1 : 0;
    if (r < runs.size() && continues(runs[r], layout, units, date_time)) return append(r, value, quality);
    take_otherwise(database, layout, units, date_time, value, quality);
  }
  // Stores every run taken.
  void store(Database_file_indexed &database);
  // Forgets the runs taken, storing nothing.
  void clear();
  // How many of the values stored the database then held as valid.
  std::uint64_t valid_stored = 0;

private:
  struct Run {
    const Data_record_creation_layout *layout;
    std::uint32_t units;
    std::int32_t first_date;
    std::int32_t next_date;     // of the day after the last taken
    std::int32_t last_of_year;  // the date of the year's last day
    // The values and qualities taken, from the first date on.
    std::size_t count;
    std::array<float, 366> values;
    std::array<std::uint8_t, 366> qualities;
  };
  static bool continues(const Run &run, const Data_record_creation_layout &layout, std::uint32_t units,
                        double date_time) {
    return date_time == static_cast<double>(run.next_date) && run.next_date <= run.last_of_year &&
           run.layout == &layout && run.units == units;
  }
  [[gnu::always_inline]] void append(std::size_t r, float value, std::uint8_t quality) {
    Run &run = runs[r];
    run.values[run.count] = value;
    run.qualities[run.count++] = quality;
    ++run.next_date;
    arrivals.push_back(static_cast<std::uint16_t>(r));
    last_run = r;
  }
  void take_otherwise(Database_file_indexed &database, const Data_record_creation_layout &layout, std::uint32_t units,
                      double date_time, float value, std::uint8_t quality);
  // Stores the run into its record at once; false, storing nothing, when the
  // record is no plain daily series that holds the run.
  bool store_whole(Database_file_indexed &database, const Run &run);
  void store_one(Database_file_indexed &database, const Data_record_creation_layout &layout, std::uint32_t units,
                 double date_time, float value, std::uint8_t quality);
  std::vector<Run> runs;  // in the order they began
  // The run of each value taken, in the order taken, and that of the last.
  std::vector<std::uint16_t> arrivals;
  std::size_t last_run = 0;
};

class Target : public ORVEX::Item {
public:
  // Opens "<name>.ZEB" (relative names against the current directory);
  // before_waiting is called before it waits for another program's lock.
  // A database in place that holds another station than the one written,
  // or that is one of the run's inputs, is refused (the problem names both)
  // and left as it was.
  Target(const std::string &name, const Station_written &station, const platform::os::Run_inputs &inputs,
         const std::function<void()> &before_waiting = {});
  // Finishes the database and gives it its name.
  ~Target() override;
  Target(const Target &) = delete;
  Target &operator=(const Target &) = delete;
  bool is_key_string(const std::string &key) const override { return key == name; }
  // Whether the database could be opened for writing; the reason when not.
  bool is_open() const { return database != nullptr; }
  const std::string &get_problem() const { return problem; }
  bool is_closed() const { return closed; }
  // Closes and names the database; false (the reason in get_problem) when
  // it could not be written.
  bool commit();
  // Closes and removes the partial database.
  void discard();

  std::string name;
  // The values the receiver takes are in it once stored: get_database and
  // commit store them.
  std::unique_ptr<Database_file_indexed> database;
  Daily_runs runs;

private:
  std::string file_name;
  std::string problem;
  bool closed = false;
  // The database's update, its writer's lock held from the opening to its
  // place: a database this run completed earlier is updated, any other made
  // anew.
  std::optional<ZEB::Database_update> update;
};

class Receiver : public virtual ORVEX::Receiver {
public:
  // Messages ("No active target") go to errors. No target is written over
  // one of the run's inputs.
  Receiver(std::ostream &errors, platform::os::Run_inputs inputs);
  // Closes every open target as complete.
  ~Receiver() override;
  Receiver(const Receiver &) = delete;
  Receiver &operator=(const Receiver &) = delete;

  std::int32_t take_value(float value, std::uint32_t units_code, double date_time, const std::string &label,
                          std::uint32_t variable_code) override;
  // Not taken by ZEB targets: -1.
  std::int32_t take_values(const ORVEX::Dynamic_array<float> &values, std::uint32_t units_code, double date_time,
                           const std::string &label, std::uint32_t variable_code) override;
  // False when the target's database cannot be opened.
  bool activate_target(const std::string &name) override;
  // The same for a target of the station: a database in place of another
  // station is not opened (its problem names both stations).
  bool activate_target_of(const std::string &name, const Geolocation &station);
  bool deactivate_target(const std::string &name) override;
  const char *get_target_name(std::string &name) const override;
  // Closes the named target without keeping what was written to it.
  bool discard_target(const std::string &name);
  // The current target's database, or none; the values taken are stored first.
  Database_file_indexed *get_database() const;
  // The current target (none when no target is current).
  Target *get_current_target() const { return current_target; }
  // The number of values stored, and of values not stored (no layout, no
  // units conversion, no target).
  std::uint32_t stored_count = 0;
  std::uint32_t dropped_count = 0;

private:
  std::vector<std::unique_ptr<Target>>::iterator find(const std::string &name);
  bool activate(const std::string &name, const Station_written &station);
  platform::os::Run_inputs inputs;
  Target *current_target = nullptr;
  std::vector<std::unique_ptr<Target>> targets;
  // The creation layout of the variable (none when no layout has its code),
  // found once per variable. Inline for the usual variable, the one after
  // the last asked (a day's variables come in the same order every day).
  const Data_record_creation_layout *creation_layout(std::uint32_t variable_code) {
    const std::size_t next = last_layout + 1 < layouts_by_variable.size() ? last_layout + 1 : 0;
    if (next < layouts_by_variable.size() && layouts_by_variable[next].first == variable_code) {
      last_layout = next;
      return layouts_by_variable[next].second;
    }
    return find_creation_layout(variable_code);
  }
  const Data_record_creation_layout *find_creation_layout(std::uint32_t variable_code);
  Common_weather_creators creators{0};
  std::vector<std::pair<std::uint32_t, const Data_record_creation_layout *>> layouts_by_variable;
  std::size_t last_layout = 0;  // the index of the one asked last
  std::ostream &errors;
};

}  // namespace ZEB
