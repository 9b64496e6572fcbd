#pragma once
// The management file as the irrigation-level run controller writes it
// (version 4.14.13): the lists of dated management events without the carbon
// footprints, the nitrogen mode by its NO3 names, and the reading of
// version-3 files, whose events are converted after reading.

#include <memory>

#include "Verdano/source/management_parameters.h"
#include "orvex/chronometry/date_clad_32.h"

namespace version4_14 {

inline constexpr Verdano::Version_number management_version{4, 14, 13};

// Gives an event of any list this build's declarations: the run controller's
// synchronizations and keys, and operations without the newer entries. The
// stages already chosen keep their labels.
void adopt(Common_event &event);

// How a build gives an event its declarations.
using Event_adoption = void (*)(Common_event &event);

// An event of this build (or of the build whose adoption is given), as the
// program makes one to write.
template <class Event>
Event *new_event(Event_adoption adoption = adopt) {
  auto *event = new Event();
  event->ID.clear();
  adoption(*event);
  return event;
}

// The numbered sections of one list; an element beyond the list creates an
// event of this build (or of the adoption's).
template <class Event>
class Event_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  Event_section_VV(const char *label, Common_event_list &events, Event_adoption adoption = adopt)
      : ORVEX::VV_container_enumerated_section(label, events, true), adoption(adoption) {}
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override {
    if (index < 1) return false;
    const uint32_t position = index - 1u;
    ORVEX::Item *item = item_at(position);
    if (!item) {
      item = new_event<Event>(adoption);
      container.append(item);
      appended_at(position);
    }
    return item->setup_structure(record, for_write);
  }

private:
  Event_adoption adoption;
};

// The clipping events of version-3 files: harvest events read from "clipping".
class V3_clipping_event : public Harvest_or_clipping_event {};

// The automatic irrigation of version-3 files. Read, its own entries come from
// the record's current section (the file's "management"), its parameters and
// period from "automatic_irrigation_period_1"; written, it is an automatic
// irrigation event like any other.
class Version3_automatic_irrigation_mode : public Automatic_irrigation_mode_event {
public:
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
};

class Management_parameters : public Verdano::Management_parameters {
public:
  Management_parameters();
  ~Management_parameters() override;

  bool expect_structure(bool for_write) override;
  // The conversions of older files (version-3 events, retained GAI, default
  // harvests).
  bool get_end() override;
  std::span<const Verdano::Section_entry_change> get_section_entry_changes() const override { return {}; }

  ORVEX::Date_clad_32 latest_date_to_harvest{0};

  // Reading aids of version-3 files, made by each read and released after it.
  bool V3_automatic_irrigation = false;
  std::unique_ptr<Version3_automatic_irrigation_mode> V3_automatic_irrigation_event;
  std::unique_ptr<Automatic_clip_biomass_mode_event> V3_automatic_clipping_event;
  V3_Biomass_fate_labeled V3_automatic_clipping_fate;
  int16_t V3_automatic_clipping_trim = 0;
  std::unique_ptr<Harvest_or_clipping_event> V3_harvest_event;
  int32_t V3_harvest_date = 0;
  Common_event_list V3_clipping_events;

protected:
  // The numbered sections of the event lists, in the file's order.
  virtual void expect_event_lists(bool reading);
  template <class Event>
  void expect_events(const char *label, Common_event_list &events) {
    expect_enumerated_section(std::make_unique<Event_section_VV<Event>>(label, events, event_adoption));
  }
  // What gives the events that the sections make their declarations.
  Event_adoption event_adoption = adopt;
};

// The harvest fate of a version-3 clipping (its version-3 fate, trim
// percentage t and share s of the trimmed biomass left on the surface).
void convert_V3_clipping_fate(Verdano::Harvest_or_clipping_operation &clipping);
// The decomposition time to half of a version-3 organic fertilization: ln 2 /
// (-ln(1 - 1/time)), truncated; 0 for a time not above 1.
int16_t decomposition_time_50_from_V3(int16_t decomposition_time);

}  // namespace version4_14
