#pragma once
// Schedule events: an event with its synchronization and determined date, the
// common event with identifier, contingency, attached operation and period,
// the owning event list and its numbered parameter-file sections "event:N".

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Verdano/source/operation.h"
#include "Verdano/source/synchronization.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/units/units_clad.h"

class Simple_event : public virtual ORVEX::Item_interface, public virtual ORVEX::Item {
public:
  Simple_event();
  ~Simple_event() override;

  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  // Determines the date when the occurrence matches and there is none yet;
  // answers the event date (0 while undetermined).
  // With an owner other than 0 only the events of that owner change.
  virtual int32_t synchronize(const Synchronization &occurrence, int32_t reference_date, int32_t owner = 0);
  virtual bool has_date() const;
  virtual bool clear_date();
  virtual bool set_enabled(bool value) { return enabled = value; }
  bool is_enabled() const override { return enabled; }
  bool set_checked(bool value) override { return checked = value; }
  bool is_checked() const override { return checked; }
  bool set_selected(bool value) override { return selected = value; }
  bool is_selected() const override { return selected; }

  ORVEX::Date_clad_32 date{0};
  Synchronization synchronization{Simulation_event_clad::begin, 0};
  bool checked = true;
  bool enabled = true;
  bool selected = false;
  // A list gives its events one owner; synchronization may be restricted to
  // the events of one owner.
  int32_t owner = 0;
};

class Interval_timestep_clad : public Labeled_enum_clad {
public:
  explicit Interval_timestep_clad(int32_t initial = 0);
};

class Enable_for_model_clad : public Labeled_enum_clad {
public:
  enum : int32_t { secondary_only, primary_and_secondary, secondary_over_primary };
  explicit Enable_for_model_clad(int32_t initial = secondary_only);
};

class Common_event : public Simple_event {
public:
  // Where the builds of the events differ in the entries they declare.
  struct Keys {
    // "operation_filename" and "enable_for_model" after "operation_name".
    bool operation_filename_and_enable_for_model;
    // "enabled" before "checked" (else "checked" first).
    bool enabled_first;
    const char *interval_time_step_key;
    // The run controller's generation: its synchronizations (stage labels,
    // "repeat_each_season", version-3 keys) and the interval time step as a
    // label ("day", "week" ...).
    bool run_controller_generation = false;
  };
  // The newest build of the scenario files.
  static const Keys newest_keys;
  // The build of the management and translated scenario files.
  static const Keys translator_keys;
  // The build of the run controller's management and scenario files.
  static const Keys run_controller_keys;

  class Period {
  public:
    Period();
    virtual ~Period() = default;
    virtual bool setup_structure(ORVEX::Data_record &record, bool for_write);
    bool setup_structure(ORVEX::Data_record &record, bool for_write, const Keys &keys);

    int16_t event_repetitions = 32767;
    bool repeat_event = false;
    int16_t interval = 1;
    ORVEX::Units_clad interval_timestep{0x1900};
    Interval_timestep_clad interval_time_step;  // of the run controller's generation
    Synchronization end_synchronization{Simulation_event_clad::end, 0};
    int16_t period_repetitions = 1;
    int16_t period_cycle_years = 1;
    ORVEX::Date_clad_32 end_date{0};
  };

  Common_event();
  ~Common_event() override;

  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  int32_t synchronize(const Synchronization &occurrence, int32_t reference_date, int32_t owner = 0) override;
  virtual bool occurs_on(int32_t a_date) const { return date.get_date32() == a_date; }
  virtual const ORVEX::Date_clad_32 &get_date() const { return date; }
  const char *label_string(std::string &buffer) const override;
  const char *append_to_string(std::string &buffer) const override;
  int32_t compare(const ORVEX::Item &other) const override;
  virtual bool write_details(std::ostream &out, bool show_status) const;
  // The run controller generation's log: "date=" with the timing, the
  // description, the status when asked, the leading entries and the
  // operation's lines. What the event writes to files stays as it was.
  virtual bool log(std::ostream &out, bool with_status) const;
  // Declares with these keys from now on (the synchronizations follow the
  // keys' generation).
  void use_keys(const Keys &new_keys);
  bool write(std::ostream &out) const override;
  // An owned operation is deleted with the event.
  virtual void set_operation(Common_operation *operation, bool owned);
  // A period that neither repeats nor belongs to a period operation is
  // deleted when prune is set.
  virtual bool has_period(bool prune);
  bool has_period() const;
  bool is_key_string(const std::string &text) const override { return ID == text; }
  Common_operation *get_operation() const { return operation; }

  Contingency_clad contingency;
  std::string ID;
  std::string operation_type;
  std::string operation_name;
  int32_t res_set_ID = 0;
  std::string operation_filename;
  Enable_for_model_clad enable_for_model;
  std::unique_ptr<Period> period;
  const Keys *keys = &newest_keys;
  bool reached = false;
  // The texts its declared entries were read with (key, text), for a
  // structure declared again to write (a save that rebuilds it, the event
  // moved into another record): each entry writes its text again while its
  // value is the one the text gives.
  std::vector<std::pair<std::string, std::string>> texts_as_read;
  // The lines of its section that it does not declare, as read and in their
  // order: a key with its text, or (bare) a line without "=". Written after
  // its declared entries wherever the event is written, also in another
  // record than the one it was read into.
  struct Undeclared_line {
    std::string key;
    std::string text;
    bool bare = false;
  };
  std::vector<Undeclared_line> undeclared_as_read;

private:
  void write_leading_entries(std::ostream &out) const;
  Common_operation *operation = nullptr;
  bool operation_owned = false;
  mutable bool details_only = false;  // while the details listing is made
};

class Common_event_list : public ORVEX::Bidirectional_list {
public:
  Common_event_list() = default;
  // Synchronizes every event; answers how many have a date afterwards.
  virtual uint16_t synchronize_all(const Synchronization &occurrence, int32_t reference_date, int32_t owner = 0);
  // Gives every event the owner.
  void set_owner(int32_t owner);
  // Deletes the events of the owner; how many there were.
  uint32_t remove_events_of(int32_t owner);
};

// The identifier the phenology generation gives a new event: the date-time
// (YYYYDDD with the time of day as the fraction) with ten decimals, then
// " (default)".
std::string default_event_ID(double date_time);

// The sections "event:1", "event:2" ... of an event list.
class comment_event_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  comment_event_section_VV(const char *section_name, Common_event_list &events);
  // The entries new events declare.
  void use_keys(const Common_event::Keys &keys) { new_event_keys = &keys; }
  // Reading beyond the list appends a new event for the section.
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override;
  // The phenology generation's rules: each section's set-up succeeds whatever
  // the event's declaration answered, and a new event starts with the default
  // identifier of the clock's date-time (local time now when none is given).
  void use_phenology_rules(std::function<double()> clock = {});

private:
  Common_event_list &events;
  bool phenology_rules = false;
  std::function<double()> clock;
  const Common_event::Keys *new_event_keys = &Common_event::newest_keys;
};
