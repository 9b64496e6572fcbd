#pragma once
// The management parameter file (kind "Verdano management", primary section
// "management", version 4.17.4): field settings, carbon footprints, the
// automatic nitrogen settings with their soil N sampling, and eleven lists
// of dated management events, each stored as counted numbered sections.

#include <cstdint>
#include <memory>
#include <span>

#include "Verdano/source/management_events.h"
#include "Verdano/source/versioned_parameters.h"
#include "orvex/validate/valid_number.h"

class Land_treatment_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { NO_TREATMENT, STRAIGHT, CONTOUR, TERRACE };
  explicit Land_treatment_labeled(int32_t initial = STRAIGHT);
};

namespace Verdano {

inline constexpr Version_number management_version{4, 17, 4};

class Management_parameters_class : public Versioned_parameters_data_record {
public:
  Management_parameters_class();
  ~Management_parameters_class() override;

  bool expect_structure(bool for_write) override;
  // No [inherit] section is written.
  bool set_start() override;
  std::string get_primary_section_name() const override { return "management"; }
  // Events of a management file embed their operations: none.
  virtual Common_operation *get_event_operation(const std::string &type_label, const std::string &name) const;
  virtual const char *get_type_label() const { return "Verdano management"; }
  // Gives every event of every list (and the soil N sampling) the owner.
  virtual void set_events_owner(int32_t owner);
  // Multiplies the applied nitrogen of the fertilization and biomatter
  // events; how many events were scaled.
  virtual uint32_t scale_fertilization(float factor);
  // For files without harvest and automatic clipping events: the harvest
  // events of the kind (0, 2, 3: single harvest by harvest index; 1, 3:
  // fruit crop harvest). False when a list already holds an event.
  bool add_default_harvest_events(int kind);

  Land_treatment_labeled land_treatment;
  bool crop_management = true;
  bool Pelorin_support = false;
  float soil_conservation_factor = 1.0f;
  float seasonal_carbon_footprint = 0;
  float seasonal_irrigation_carbon_footprint = 0;
  float irrigation_application_carbon_footprint = 0;
  bool automatic_nitrogen_enabled = false;
  Common_event_list irrigation_events;
  Common_event_list automatic_irrigation_events;
  Common_event_list fertilization_events;
  Common_event_list biomatter_application_events;
  Common_event_list tillage_events;
  Common_event_list residue_events;
  Common_event_list chemical_events;
  Common_event_list harvest_events;
  Common_event_list automatic_N_application_events;
  Common_event_list automatic_clip_biomass_events;
  std::unique_ptr<N_application_soil_observation_mode_event> soil_N_sampling;

protected:
  // A build that writes another version of the file.
  explicit Management_parameters_class(Version_number version);
  // Each list once; the order of the file's numbered sections.
  template <class Section>
  void expect_list(const char *label, Common_event_list &events) {
    expect_enumerated_section(std::make_unique<Section>(label, events));
  }
  // The section types of a build's event lists: the newest's.
  struct List_sections {
    using tillage = tillage_operation_section_VV;
    using residue = residue_operation_section_VV;
    using harvest = harvest_or_clipping_operation_section_VV;
    using irrigation = irrigation_operation_section_VV;
    using fertilization = inorganic_nitrogen_operation_section_VV;
    using biomatter_application = biomatter_application_operation_section_VV;
    using chemical = chemical_operation_section_VV;
    using auto_clip_biomass = auto_clip_biomass_section_VV;
    using automatic_irrigation = auto_irrigation_section_VV;
    using auto_N_application = auto_N_appl_section_VV;
  };
  // Where a build's lists differ from the newest's.
  struct List_options {
    bool with_residue_list = false;   // the residue list after the tillage list
    bool with_sampling_depth = true;  // "sampling_depth" before the automatic N application list
  };
  // The field settings, the event lists, the automatic nitrogen mode and
  // [Pelorin], in the file's order.
  template <class Sections = List_sections>
  void expect_lists(bool for_write) {
    expect_lists<Sections>(for_write, List_options{});
  }
  template <class Sections>
  void expect_lists(bool for_write, List_options options) {
    expect_field_settings();
    expect_list<typename Sections::tillage>("tillage", tillage_events);
    if (options.with_residue_list) expect_list<typename Sections::residue>("residue", residue_events);
    expect_list<typename Sections::harvest>("harvest", harvest_events);
    expect_list<typename Sections::irrigation>("irrigation", irrigation_events);
    expect_list<typename Sections::fertilization>("fertilization", fertilization_events);
    expect_list<typename Sections::biomatter_application>("biomatter_application", biomatter_application_events);
    expect_list<typename Sections::chemical>("chemical", chemical_events);
    expect_list<typename Sections::auto_clip_biomass>("auto_clip_biomass", automatic_clip_biomass_events);
    expect_list<typename Sections::automatic_irrigation>("automatic_irrigation", automatic_irrigation_events);
    expect_automatic_nitrogen_mode(for_write);
    if (options.with_sampling_depth) soil_N_sampling->parameters().declare(*this, "sampling_depth");
    expect_list<typename Sections::auto_N_application>("auto_N_application", automatic_N_application_events);
    expect_Pelorin();
  }
  // [Pelorin] the support flag.
  void expect_Pelorin();
  // [management] land treatment, crop management and automatic nitrogen;
  // [carbon_footprint]; [management] current again.
  void expect_field_settings();
  // [automatic_nitrogen] the mode and the split flag (the older
  // "split_auto_N_applications" read into it); [soil_N_sampling] the
  // sampling's synchronization without prefix, left current.
  void expect_automatic_nitrogen_mode(bool for_write);
};

class Management_parameters : public Management_parameters_class {
public:
  Management_parameters();
  ~Management_parameters() override;

  bool expect_structure(bool for_write) override;
  // GAI retention of older harvests; default harvest events for files of
  // major version below 4. The section and key changes are not applied.
  bool get_end() override;
  // A harvest in the amount mode "retain_GAI" whose older "retain_GAI" is not
  // 0 retains that GAI at least.
  bool convert_version_3_retained_GAI();
  // Empty for files of 4.17.4; four rows of 4.0.0 otherwise.
  std::span<const Section_entry_change> get_section_entry_changes() const override;
  void set_events_owner(int32_t owner) override;
  uint32_t scale_fertilization(float factor) override;

  Common_event_list organic_fertilization_events;
  ORVEX::Valid_float32 soil_conservation_factor_parameter;

protected:
  explicit Management_parameters(Version_number version);
};

}  // namespace Verdano
