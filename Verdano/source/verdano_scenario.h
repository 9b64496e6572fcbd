#pragma once
// The scenario file as the ACE translator writes it ("Verdano scenario",
// version 4.17.4): the scenario's own members with the declarations of the
// translator's build: identifiers of the parameter files, the STATSGO and
// GUI sections, decomposition times of the initial residue and manure, the
// translator's model options, and no denitrification, transpiration or
// irrigation adjustment sections.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Verdano/source/operation.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/versioned_parameters.h"

class Organic_matter_partitioning_mode_labeled;

class Verdano_scenario : public Verdano::Scenario {
public:
  Verdano_scenario();
  ~Verdano_scenario() override;

  bool expect_structure(bool for_write) override;
  // Before reading: only the structure is declared.
  bool get_start() override { return ORVEX::Data_record::get_start(); }
  // The translator build's post-read steps, then the section and key
  // changes for files older than 4.0.0.
  bool get_end() override;
  // Before writing: the class's version becomes the file's.
  bool set_start() override;
  const char *get_type_label() const override { return "Verdano scenario"; }
  virtual std::span<const Verdano::Section_entry_change> get_section_entry_changes() const;
  // Events of a scenario file carry no operation.
  virtual Common_operation *get_event_operation(const std::string &type_label, const std::string &name) const;

  Verdano::Version_number version{4, 17, 4};
  Verdano::Version_number file_version;
  std::string details_URL;
  int32_t SOIL_ID = 0, LOC_ID = 0, ROT_ID = 0, LBF_ID = 0, LBF_INIT_ID = 0;
  float residue_incorporated_biomass = 0;
  int16_t residue_decomposition_time = 60;
  int16_t residue_decomposition_time_50 = 41;
  int16_t manure_decomposition_time = 60;
  int16_t manure_decomposition_time_50 = 41;
  std::string STATSGO_muid;
  int16_t STATSGO_seqnum = 0;
  bool show_location_simulation_period_comment = false;

private:
  Verdano::Validated_parameters numbers;
  // The numbers in the order of their tables (keys repeat across sections).
  std::vector<ORVEX::Valid_float32 *> reals;
  std::vector<ORVEX::Valid_int16 *> wholes;
};
