#pragma once
// The management file as the rotation editor's build of the model classes
// declares it: the operations on the field operation without an SCS code,
// the amounts of inorganic nitrogen written under both their keys, the
// older keys it reads (NH3_amount, the wetting surface's longer key, the
// version-3 harvest keys), the irrigation extras (minimum observation depth,
// wetting surface, irrigation type), eight biomass fate percentages and the
// clipping thresholds with every harvest; no organic fertilization list.

#include <span>
#include <utility>

#include "Verdano/source/management_parameters.h"

namespace rotation_editor {

// An operation of this build.
template <class Operation>
class Operation_of_build : public Operation {
public:
  template <typename... Arguments>
  explicit Operation_of_build(Arguments &&...arguments) : Operation(std::forward<Arguments>(arguments)...) {
    this->use_rotation_editor_build();
  }
};

using Tillage_operation = Operation_of_build<Verdano::Tillage_operation>;
using Residue_operation = Operation_of_build<Verdano::Residue_operation>;
using Irrigation_operation = Operation_of_build<Verdano::Irrigation_operation>;
using Automatic_irrigation_mode = Operation_of_build<Verdano::Automatic_irrigation_mode>;
using Inorganic_nitrogen_operation = Operation_of_build<Verdano::Inorganic_nitrogen_operation>;
using Split_application = Operation_of_build<Verdano::N_application_soil_observation_mode_class::Split_application>;
using Biomatter_application_operation = Operation_of_build<Verdano::Biomatter_application_operation>;
using Chemical_operation = Operation_of_build<Verdano::Chemical_operation>;
using Harvest_or_clipping_operation = Operation_of_build<Verdano::Harvest_or_clipping_operation>;

// Gives the event's operation this build's declarations.
void adopt(Common_event &event);

// An event of this build.
template <class Event>
class Event_of_build : public Event {
public:
  template <typename... Arguments>
  explicit Event_of_build(Arguments &&...arguments) : Event(std::forward<Arguments>(arguments)...) {
    adopt(*this);
  }
};

using Tillage_event = Event_of_build<::Tillage_event>;
using Residue_event = Event_of_build<::Residue_event>;
using Harvest_or_clipping_event = Event_of_build<::Harvest_or_clipping_event>;
using Irrigation_event = Event_of_build<::Irrigation_event>;
using Automatic_irrigation_mode_event = Event_of_build<::Automatic_irrigation_mode_event>;
using Inorganic_nitrogen_event = Event_of_build<::Inorganic_nitrogen_event>;
using Biomatter_application_event = Event_of_build<::Biomatter_application_event>;
using Chemical_event = Event_of_build<::Chemical_event>;
using Automatic_N_event = Event_of_build<::Automatic_N_event>;

// The automatic clip biomass mode of this build: a harvest or clipping
// operation of the kind AUTO_CLIP_BIOMASS, so that its event spans a period
// and it never terminates the crop.
class Automatic_clip_biomass_mode_event
    : public Event_of_build<Operation_event<Verdano::Harvest_or_clipping_operation>> {
public:
  Automatic_clip_biomass_mode_event();
};

// The management record of this build (primary section "management", kind
// "Verdano management").
class Management : public Verdano::Management_parameters {
public:
  // The section types of this build's event lists.
  struct List_sections {
    using tillage = Operation_event_section_VV<Tillage_event>;
    using residue = Operation_event_section_VV<Residue_event>;
    using harvest = Operation_event_section_VV<Harvest_or_clipping_event>;
    using irrigation = Operation_event_section_VV<Irrigation_event>;
    using fertilization = Operation_event_section_VV<Inorganic_nitrogen_event>;
    using biomatter_application = Operation_event_section_VV<Biomatter_application_event>;
    using chemical = Operation_event_section_VV<Chemical_event>;
    using auto_clip_biomass = Operation_event_section_VV<Automatic_clip_biomass_mode_event>;
    using automatic_irrigation = Operation_event_section_VV<Automatic_irrigation_mode_event>;
    using auto_N_application = Operation_event_section_VV<Automatic_N_event>;
  };

  Management();
  ~Management() override;

  // The residue list among the first lists; the automatic nitrogen numbers
  // without the estimated mineralization; no organic fertilization and no
  // version-3 "sync" of the soil N sampling.
  bool expect_structure(bool for_write) override;
  // The version-3 retained GAI only: no default harvests are added.
  bool get_end() override { return convert_version_3_retained_GAI(); }
  std::span<const Verdano::Section_entry_change> get_section_entry_changes() const override { return {}; }
};

}  // namespace rotation_editor
