#pragma once
// The management operations that work the soil or the crop: tillage and
// residue operations, harvest and clipping, and the automatic clip biomass
// mode.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Verdano/source/operation.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

class Harvest_amount_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { crop_param, remove_biomass, percent_biomass, retain_GAI, other };
  explicit Harvest_amount_mode_cowl(int32_t initial = crop_param);
};
namespace Verdano {
// The labels of the harvest fate modes, which are also the causes of removed
// or killed crop biomass; a null entry ends the table.
inline constexpr std::size_t harvest_fate_mode_count = 18;
extern const char *const harvest_fate_mode_labels[harvest_fate_mode_count + 1];
}  // namespace Verdano

class Harvest_fate_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { harvest_once, clipping, last_clipping, grazing, defoliation };
  explicit Harvest_fate_mode_cowl(int32_t initial = harvest_once);
};
class V3_Biomass_fate_labeled : public Labeled_enum_clad {
public:
  explicit V3_Biomass_fate_labeled(int32_t initial = 0);
};
class V3_Automatic_clipping_mode_labeled : public Labeled_enum_clad {
public:
  explicit V3_Automatic_clipping_mode_labeled(int32_t initial = 0);
};

namespace Verdano {

struct Tillage_operation_struct {
  bool dust_mulch = false;
  float dust_mulch_depth_cm = 10;
  int16_t dust_mulch_effective_days = 30;
  float dust_mulch_intensity = 0;
  float sand_oxidation = 1.5f;
  float clay_oxidation = 0.5f;
};

class Tillage_operation_class : public Field_operation_V4, public Tillage_operation_struct {
public:
  explicit Tillage_operation_class(int32_t type_code = Verdano_Op_labeled::TILLAGE);
  // The field operation entries, "terminate_crop", "dust_mulch".
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // The field operation description, ": " and " Terminate crop" when it does.
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
};

class Tillage_operation : public Tillage_operation_class {
public:
  explicit Tillage_operation(int32_t type_code = Verdano_Op_labeled::TILLAGE);
  // The class entries, then the dust mulch and oxidation numbers.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
};

// A tillage operation used for residue management.
class Residue_operation : public Tillage_operation {
public:
  Residue_operation() : Tillage_operation(Verdano_Op_labeled::RESIDUE) {}
  // The 4.14 build declares no dust-mulch or oxidation entries.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    if (version4_9) {
      Field_operation_V4::setup_parameters(record, for_write);
      return record.expect_bool("terminate_crop", terminate_crop, ORVEX::VV_bool_entry::form_true_false) != nullptr;
    }
    return version4_14 ? Field_operation_V4::setup_parameters(record, for_write)
                       : Tillage_operation::setup_parameters(record, for_write);
  }
  std::string &describe(std::string &buffer) const override { return Field_operation_V4::describe(buffer); }
  bool log_parameters(std::ostream &out) const override { return Field_operation_V4::log_parameters(out); }
};

// The fate of the removed and remaining biomass, in percent. The rotation
// editor's build stores eight of them (no root live, no root loss).
struct Biomass_fate_percents {
  int16_t use = 0, graze = 0, residue = 0, dispose = 0, dead = 0, live = 0, root_dead = 0, root_live = 0, root_loss = 0,
          return_as_manure = 0;
};

struct Harvest_or_clipping_operation_struct {
  Harvest_amount_mode_cowl harvest_amount_mode;
  Harvest_fate_mode_cowl harvest_fate_mode;
  Biomass_fate_percents biomass_fate_percents;
  float remove_amount = 0;
  bool accept_less = false;
  float min_retain_GAI = 0;
  float min_LAI = 0;
  float min_biomass = 0;
  float reserve_biomass = 0;
  float legumes = 0;
  int16_t percent_N_as_OM = 50;
  int16_t percent_N_as_NH3 = 50;
  // The clipping thresholds of the automatic clip modes; the rotation
  // editor's build stores them with every harvest, with "automatic".
  bool automatic = false;
  float adj_relative_growth_rate = 1.0f;
  float max_LAI = 0;
  float max_cover = 0;
  float max_biomass = 4000;
  int16_t days_after_flowering = 0;
};

class Harvest_or_clipping_operation_class : public Field_operation_V4, public Harvest_or_clipping_operation_struct {
public:
  explicit Harvest_or_clipping_operation_class(int32_t type_code = Verdano_Op_labeled::HARVEST);
  // The field operation entries, "biomass_fate", "legumes",
  // "harvest_amount_mode", "accept_less"; an automatic mode clears its crop
  // termination first.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // The field operation description, " Remove from field " and the
  // percentage used.
  std::string &describe(std::string &buffer) const override;
  // " Remove from field " and the percentage used.
  std::string removal_note() const;
  // The automatic clip biomass kind.
  bool is_automatic_mode() const override { return get_type() == Verdano_Op_labeled::AUTO_CLIP_BIOMASS; }

  // Of the harvest entries of every build; the 4.14 build's automatic clip
  // mode holds and declares them too (version-3 values read only).
  float retain_GAI = 0;  // older key, read only
  float max_retain_GAI = 20;
  V3_Biomass_fate_labeled clipping_fate;
  int16_t trim_biomass_removed = 0;
  int16_t trim_removed_to_surface = 0;

protected:
  // The validated numbers shared with the automatic clip mode.
  void add_clipping_parameters();
  // The validated numbers of the entries above.
  void add_harvest_parameters();
  // "min_LAI" ... "min_retain_GAI" and the ten fate percentages in order.
  void declare_clipping_parameters(ORVEX::Data_record &record) const;
  // The harvest entries in the order of the 4.14.13 build (the version-3
  // values when reading only); terminate_crop is left as it is.
  void declare_V4_14_harvest_entries(ORVEX::Data_record &record, bool for_write);
  // The entries 4.9.2 files hold after the field operation's (none here).
  virtual void declare_V4_9_entries(ORVEX::Data_record &, bool) {}
};

class Harvest_or_clipping_operation : public Harvest_or_clipping_operation_class {
public:
  // The rotation editor's automatic clip biomass events hold one of the kind
  // AUTO_CLIP_BIOMASS.
  explicit Harvest_or_clipping_operation(int32_t type_code = Verdano_Op_labeled::HARVEST);
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  int16_t get_SCS_code() const override { return 89; }
  // That build's captions of the clipping numbers and its thresholds.
  void use_rotation_editor_build() override;

  bool remove_fixed_amount = false;  // 4.9.2 files, read only

protected:
  void declare_V4_9_entries(ORVEX::Data_record &record, bool for_write) override;
};

class Auto_clip_biomass_mode_class : public Harvest_or_clipping_operation_class {
public:
  Auto_clip_biomass_mode_class();
  bool is_automatic_mode() const override { return true; }
};

class Auto_clip_biomass_mode : public Auto_clip_biomass_mode_class {
public:
  Auto_clip_biomass_mode();
  // The 4.14 build: every harvest entry in that build's order, then
  // "adj_rel_growth", "max_LAI", "max_biomass", "after_flowering".
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // The 4.14 build answers its own kind, 17, and stores the harvest kind.
  int32_t get_type() const override;
  void use_version4_14() override;
  bool log_parameters(std::ostream &out) const override;
  int16_t get_SCS_code() const override { return 89; }

  // Sets the criterion switches from the numbers, as after reading a
  // version-3 file: adj_rel_growth differs from 1 by at least 0.0001, max_LAI
  // from 0 by at least 0.0001, max_biomass from 0 by at least 1e-6;
  // after_flowering is not 0.
  void set_criteria_from_values();

  V3_Automatic_clipping_mode_labeled automatic_clipping_mode;  // not stored
  // Whether each number forces clipping (no file entries), one after each of
  // adj_rel_growth, max_LAI, max_biomass and after_flowering; all off at first.
  bool adj_rel_growth_criterion = false;
  bool max_LAI_criterion = false;
  bool max_biomass_criterion = false;
  bool after_flowering_criterion = false;
};

}  // namespace Verdano
