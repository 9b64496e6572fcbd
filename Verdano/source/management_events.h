#pragma once
// The schedule events of a management file, each carrying one operation of
// its own, and the numbered sections ("tillage:1", "tillage:2" ...) through
// which a management file creates them while it is read.

#include <cstdint>

#include "Verdano/source/event.h"
#include "Verdano/source/operations_amendment.h"
#include "Verdano/source/operations_field.h"
#include "orvex/parameters/vv_section.h"

// An event with its embedded operation, attached as the event's operation.
// Management events declare their entries as the management file's build
// of the events does (Common_event::translator_keys).
template <class Embedded>
class Operation_event : public Common_event {
public:
  template <typename... Arguments>
  explicit Operation_event(Arguments &&...arguments) : operation(std::forward<Arguments>(arguments)...) {
    keys = &translator_keys;
    synchronization.reads_V3_keys = true;
    set_operation(&operation, false);
  }
  Embedded operation;
};

class Tillage_event : public Operation_event<Verdano::Tillage_operation> {};
class Residue_event : public Operation_event<Verdano::Residue_operation> {};
class Harvest_or_clipping_event : public Operation_event<Verdano::Harvest_or_clipping_operation> {};
class Automatic_clip_biomass_mode_event : public Operation_event<Verdano::Auto_clip_biomass_mode> {};
class Irrigation_event : public Operation_event<Verdano::Irrigation_operation> {};
class Automatic_irrigation_mode_event : public Operation_event<Verdano::Automatic_irrigation_mode> {};
class Inorganic_nitrogen_event : public Operation_event<Verdano::Inorganic_nitrogen_operation> {};
class Automatic_N_event
    : public Operation_event<Verdano::N_application_soil_observation_mode_class::Split_application> {
public:
  Automatic_N_event() : Operation_event(0.0f) {}
};
class Organic_nitrogen_event : public Operation_event<Verdano::Organic_nitrogen_operation> {};
class Biomatter_application_event : public Operation_event<Verdano::Biomatter_application_operation> {};
class Chemical_event : public Operation_event<Verdano::Chemical_operation> {};

// The soil N sampling of the automatic nitrogen mode: the mode and its
// event in one object; its operation is itself.
class N_application_soil_observation_mode_event : public Verdano::N_application_soil_observation_mode,
                                                  public Common_event {
public:
  N_application_soil_observation_mode_event();
};

// The numbered sections of one list of a management file; a section beyond
// the list's events creates an event of the list's class.
template <class Event>
class Operation_event_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  Operation_event_section_VV(const char *label, Common_event_list &events)
      : ORVEX::VV_container_enumerated_section(label, events, true) {}
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override {
    if (index < 1) return false;
    const uint32_t position = index - 1u;
    ORVEX::Item *item = item_at(position);
    if (!item) {
      item = new Event();
      container.append(item);
      appended_at(position);
    }
    return item->setup_structure(record, for_write);
  }
};

using tillage_operation_section_VV = Operation_event_section_VV<Tillage_event>;
using residue_operation_section_VV = Operation_event_section_VV<Residue_event>;
using harvest_or_clipping_operation_section_VV = Operation_event_section_VV<Harvest_or_clipping_event>;
using auto_clip_biomass_section_VV = Operation_event_section_VV<Automatic_clip_biomass_mode_event>;
using irrigation_operation_section_VV = Operation_event_section_VV<Irrigation_event>;
using auto_irrigation_section_VV = Operation_event_section_VV<Automatic_irrigation_mode_event>;
using inorganic_nitrogen_operation_section_VV = Operation_event_section_VV<Inorganic_nitrogen_event>;
using auto_N_appl_section_VV = Operation_event_section_VV<Automatic_N_event>;
using organic_nitrogen_operation_section_VV = Operation_event_section_VV<Organic_nitrogen_event>;
using biomatter_application_operation_section_VV = Operation_event_section_VV<Biomatter_application_event>;
using chemical_operation_section_VV = Operation_event_section_VV<Chemical_event>;
