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
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/weather/common_weather_creators.h"
#include "orvex/container/item.h"
#include "orvex/convert/emitter.h"
#include "orvex/quality/quality.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace ZEB {

class Target : public ORVEX::Item {
public:
  // Opens "<name>.ZEB" (relative names against the current directory).
  explicit Target(const std::string &name);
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
  std::unique_ptr<Database_file_indexed> database;

private:
  std::string file_name;
  std::string partial_name;
  std::string problem;
  bool closed = false;
};

class Receiver : public virtual ORVEX::Receiver {
public:
  // Messages ("No active target") go to errors.
  explicit Receiver(std::ostream &errors);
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
  bool deactivate_target(const std::string &name) override;
  const char *get_target_name(std::string &name) const override;
  // Closes the named target without keeping what was written to it.
  bool discard_target(const std::string &name);
  // The current target's database, or none.
  Database_file_indexed *get_database() const;
  // The current target (none when no target is current).
  Target *get_current_target() const { return current_target; }
  // The number of values stored, and of values not stored (no layout, no
  // units conversion, no target).
  std::uint32_t stored_count = 0;
  std::uint32_t dropped_count = 0;

private:
  std::vector<std::unique_ptr<Target>>::iterator find(const std::string &name);
  Target *current_target = nullptr;
  std::vector<std::unique_ptr<Target>> targets;
  // The creation layout of the variable (none when no layout has its code),
  // found once per variable.
  const Data_record_creation_layout *creation_layout(std::uint32_t variable_code);
  Common_weather_creators creators{0};
  std::vector<std::pair<std::uint32_t, const Data_record_creation_layout *>> layouts_by_variable;
  std::ostream &errors;
  // The query of the last date-time, and the quality each value is offered
  // with (set again for every value, since a store may change it).
  std::optional<Time_query_single_date> query;
  double query_date_time = 0;
  ORVEX::Quality_clad offered{ORVEX::quality_measured};
};

}  // namespace ZEB
