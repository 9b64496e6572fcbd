#pragma once
// The rule that fixes the date of a schedule event: an actual date, or a date
// synchronized with something that happens during the simulation.

#include <cstdint>
#include <string>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/chronometry/date_clad_32.h"

namespace ORVEX {
class Data_record;
class Date_format;
}  // namespace ORVEX

class Synchronization_mode_clad : public Labeled_enum_clad {
public:
  enum : int32_t {
    actual_date,
    relative_to_simulation_event,
    relative_to_sow_date,
    before_planting,
    after_normal_crop_growth_stage,
    after_fruit_tree_growth_stage,
    thermal_time
  };
  explicit Synchronization_mode_clad(int32_t initial = relative_to_simulation_event);
};

class Simulation_event_clad : public Labeled_enum_clad {
public:
  enum : int32_t { begin, end };
  explicit Simulation_event_clad(int32_t initial);
};

class Normal_crop_event_sequence_clad : public Labeled_enum_clad {
public:
  explicit Normal_crop_event_sequence_clad(int32_t initial = 0);
};

class Fruit_tree_event_sequence_clad : public Labeled_enum_clad {
public:
  explicit Fruit_tree_event_sequence_clad(int32_t initial = 0);
};

class Reschedule_mode_clad : public Labeled_enum_clad {
public:
  explicit Reschedule_mode_clad(int32_t initial = 0);
};

class Synchronizations_V3_clad : public Labeled_enum_clad {
public:
  explicit Synchronizations_V3_clad(int32_t initial = 0);
};

class Contingency_clad : public Labeled_enum_clad {
public:
  explicit Contingency_clad(int32_t initial = 0);
};

// The stored date (inherited) is the actual date, or in mode
// relative_to_sow_date years after sowing x 1000 + day of year.
class Synchronization : public ORVEX::Date_clad_32 {
public:
  Synchronization(int32_t simulation_event, int16_t offset);
  Synchronization(const Synchronization &other) = default;
  Synchronization &operator=(const Synchronization &other) = default;
  ~Synchronization() override;

  // Assigning a date makes the synchronization an actual date.
  Synchronization &operator=(const ORVEX::Date_clad_32 &date);
  // The synchronization text, underscores as blanks; a null format is the
  // default date format.
  const char *append_to_string(std::string &buffer, const ORVEX::Date_format *date_format = nullptr,
                               const ORVEX::Time_format *time_format = nullptr) const override;

  virtual bool is_relative_mode() const;
  virtual void set_actual_date(const ORVEX::Date_const &date);
  // Declares the entries, keys prefixed with prefix (null counts as empty).
  virtual bool setup_structure(ORVEX::Data_record &record, bool for_write, const char *prefix);
  // Same mode and, where the mode has one, the same event or stage.
  virtual bool is_synchronized_with(const Synchronization &other) const;

  // The date this synchronization gives for an occurrence on reference_date.
  // A date relative to sowing keeps its month and day in the target year
  // (29 February becomes 1 March in a common year).
  int32_t determine_date(int32_t reference_date) const;

  // The run controller's generation: its stage labels, "repeat_each_season"
  // and the version-3 keys whenever a file is read.
  void use_run_controller_generation();
  // Turns the version-3 value into a mode (and crop stage); false, changing
  // nothing, for a value without a counterpart.
  bool convert_from_V3();

  int32_t get_stored_date() const { return date_number; }
  void set_stored_date(int32_t value) { date_number = value; }

  Synchronization_mode_clad mode;
  int16_t offset;
  Simulation_event_clad simulation_event;
  int16_t thermal_time = 0;
  Normal_crop_event_sequence_clad normal_crop_stage;
  Fruit_tree_event_sequence_clad fruit_tree_stage;
  Reschedule_mode_clad reschedule;
  // The synchronization of version-3 files, read from their older keys
  // ("sync", "phen_sync", "synchronization", "synchronisation") when set.
  Synchronizations_V3_clad V3_synchronization;
  bool reads_V3_keys = false;
  bool repeat_each_season = false;
  bool run_controller_generation = false;
};
