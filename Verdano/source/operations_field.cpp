/*
 * Builds the tillage, harvest and automatic clipping operations out of tables of named numbers and
 * declares their values as entries of a data record. Constructors register pairs of a member and a
 * table row in validated, and setup_parameters later names just the key, so registration has to
 * come before any setup. The same setup code serves reading and writing; for_write leaves out
 * entries that are accepted from a record but not put back. The flags version4_9, version4_14 and
 * rotation_editor select which entries appear and in what order, and the use_ methods adapt an
 * object to a build before its record is handled.
 */
#include "Verdano/source/operations_field.h"

#include <cmath>
#include <ostream>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/units/units_codes.h"

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
using ORVEX::units_code::kg_per_ha;

// A label's position is its code, so these read as 0 to 4 and must stay in step with the
// enumerators. The constructors pass the table without a length, which makes the closing nullptr
// the mark that ends it.
const char *const harvest_amount_mode_labels[] = {"crop_param", "remove_biomass", "percent_biomass",
                                                  "retain_GAI", "other",          nullptr};
const char *const V3_biomass_fate_labels[] = {"harvest", "remove", "residue", "graze", nullptr};
const char *const V3_automatic_clipping_mode_labels[] = {"disabled", "biomass", "periodic", nullptr};

using Verdano::Valid_float32_row;
using Verdano::Valid_int16_row;

// The first string of a row is its key. The Tillage_operation constructor ties the row to a
// member, and setup_parameters repeats the key as a literal, so a key renamed here has to be
// renamed there as well.
const Valid_float32_row dust_mulch_depth{"dust_mulch_depth",    8258,   "cm", 1, 10, 0, 100, 0, 300,
                                         "Dust mulching depth", nullptr};
const Valid_int16_row dust_mulch_effective_days{
    "dust_mulch_effective_days", "days", 30, 0, 60, 0, 365, "Number of days until mulch effect subsides",
    "Without precipitation"};
const Valid_float32_row dust_mulch_intensity{
    "dust_mulch_intensity",          17, "intensity", 2, 0, 0, 0.9f, 0, 1, "Dust mulching intensity",
    "(0.0 = no effect, 1.0 = sever)"};
const Valid_float32_row sand_oxidation{"sand_oxidation",          17, "multiplier", 3, 1.5f, 0, 10, 0, 100, "sand",
                                       "tillage oxidation effect"};
const Valid_float32_row clay_oxidation{"clay_oxidation",          17, "multiplier", 3, 0.5f, 0, 10, 0, 100, "clay",
                                       "tillage oxidation effect"};

// The validated numbers the harvest operation and the automatic clip mode
// share, in the order the harvest operation declares them.
const Valid_float32_row min_LAI{"min_LAI", 0, "m\xB2/m\xB2", 2, 0, 0, 6, 0, 30, "Minimum LAI required for clipping",
                                nullptr};
const Valid_float32_row min_biomass{
    "min_biomass", kg_per_ha, "kg/ha", 2, 0, 0, 30000, 0, 100000, "Minimum biomass required for clipping", nullptr};
const Valid_float32_row reserve_biomass{"reserve_biomass",
                                        kg_per_ha,
                                        "kg/ha",
                                        2,
                                        0,
                                        0,
                                        10000,
                                        0,
                                        100000,
                                        "Reserve biomass (unavailable for clipping)",
                                        nullptr};
const Valid_float32_row remove_amount{
    "remove_amount", kg_per_ha, "kg/ha", 2, 0, 0, 10000, 0, 1000000, "Fixed amount of biomass to remove", nullptr};
// \xB2 is the Latin-1 superscript two, one byte rather than UTF-8. A hex escape runs on through
// every following hex digit; here the slash or the closing quote ends it, but a letter from a to f
// or a digit straight after it would be swallowed.
const Valid_float32_row min_retain_GAI{
    "min_retain_GAI", 0, "m\xB2/m\xB2", 2, 0, 0.01f, 30, 0, 40, "Minimum GAI to be retained", nullptr};
const char *const above_ground = "portion of above ground biomass";
const char *const subsurface = "portion of subsurface biomass";
const Valid_int16_row percent_N_as_OM{
    "percent_N_as_OM", "%", 50, 0, 100, 0, 100, "Percent of manure nitrogen as organic matter", nullptr};
const Valid_int16_row percent_N_as_NH3{
    "percent_N_as_NH3", "%", 50, 0, 100, 0, 100, "Percent of manure nitrogen as ammonia (NH3)", nullptr};
// The order of these rows matters twice: add_clipping_parameters pairs them with members by index,
// and the layouts that loop over the table declare the entries in this order. A new row needs a
// matching pointer at the same position there.
const Valid_int16_row fate_rows[] = {
    {"use", "%", 0, 0, 100, 0, 100, "Removed and designated for beneficial use (clipped fodder, silage, etc.)",
     above_ground},
    {"graze", "%", 0, 0, 100, 0, 100, "Removed for grazing or other animal consumption", above_ground},
    {"return_as_manure", "%", 80, 0, 100, 0, 100, "Percent of grazed biomass returned to field as manure",
     "portion of grazing manure production"},
    {"dispose", "%", 0, 0, 100, 0, 100, "Removed from the field and disposed (unused)", above_ground},
    {"residue", "%", 0, 0, 100, 0, 100, "Remains in the field laying as surface residue", above_ground},
    {"live", "%", 100, 0, 100, 0, 100, "Remains as live standing plant tissue ", above_ground},
    {"dead", "%", 100, 0, 100, 0, 100, "Remains in the field as dead standing stubble/residue", above_ground},
    {"root_dead", "%", 100, 0, 100, 0, 100, "Remains as dead root residue", subsurface},
    {"root_loss", "%", 100, 0, 100, 0, 100, "Removed as loss", "portion of subsurface biomass (usually 0.0)"},
    {"root_live", "%", 100, 0, 100, 0, 100, "Remains as live roots", subsurface}};

const Valid_float32_row retain_GAI{
    "retain_GAI", 0, "m\xB2/m\xB2", 2, 0, 0, 8, 0, 20, "GAI to leave remaining on the field after harvest", nullptr};
const Valid_float32_row max_retain_GAI{
    "max_retain_GAI", 0, "m\xB2/m\xB2", 2, 20, 5, 30, 0, 40, "Maximum GAI retained after biomass is removed", nullptr};
const Valid_int16_row trim_biomass_removed{"trim_biomass_removed",      "%",    0, 0, 100, 0, 100,
                                           "Percent biomass to remove", nullptr};
const Valid_int16_row trim_removed_to_surface{"trim_removed_to_surface",
                                              "%",
                                              0,
                                              0,
                                              100,
                                              0,
                                              100,
                                              "Percent of the removed biomass add to surface residue",
                                              nullptr};

// Used by the automatic clip mode and also by the harvest operation once use_rotation_editor_build
// has run. The three rows after it have separate rotation editor versions, because their captions
// differ in that build.
const Valid_float32_row adj_rel_growth{
    "adj_rel_growth", 0, "0-2", 2, 1, 0.5f, 1.5f, 0, 2, "Clipping relative growth rate_adjustment", nullptr};
const Valid_float32_row max_LAI{
    "max_LAI", kg_per_ha, "m\xB2/m\xB2", 2, 5, 2, 10, 0, 15, "Maximum LAI that forces clipping", nullptr};
const Valid_float32_row max_biomass{
    "max_biomass", kg_per_ha, "kg/ha", 2, 4000, 2000, 6000, 0, 100000, "Maximum biomass that forces clipping", nullptr};
const Valid_int16_row after_flowering{
    "after_flowering", "Days", 0, 0, 365, 0, 366, "Number of days after flowering forces clipping", nullptr};

// The clipping numbers as the rotation editor's build describes them.
const Valid_float32_row rotation_min_LAI{"min_LAI", 0,  "m\xB2/m\xB2",          2,      0, 0, 6,
                                         0,         30, "Minimum LAI required", nullptr};
const Valid_float32_row rotation_max_LAI{"max_LAI", 0, "m\xB2/m\xB2", 2, 5, 2, 10, 0, 15, "Maximum LAI that forces",
                                         nullptr};
const Valid_float32_row rotation_max_biomass{
    "max_biomass", kg_per_ha, "kg/ha", 2, 4000, 2000, 6000, 0, 100000, "Maximum biomass that forces", nullptr};
const Valid_int16_row rotation_after_flowering{
    "after_flowering", "Days", 0, 0, 365, 0, 366, "Number of days after flowering forces", nullptr};
// The eight fate percentages of that build, in its order.
const char *const rotation_fate_keys[] = {"use",  "graze", "return_as_manure", "dispose", "residue",
                                          "live", "dead",  "root_dead"};

}  // namespace

Harvest_amount_mode_cowl::Harvest_amount_mode_cowl(int32_t initial)
    : Labeled_enum_clad(harvest_amount_mode_labels, initial) {}
Harvest_fate_mode_cowl::Harvest_fate_mode_cowl(int32_t initial)
    : Labeled_enum_clad(Verdano::harvest_fate_mode_labels, initial) {}
V3_Biomass_fate_labeled::V3_Biomass_fate_labeled(int32_t initial)
    : Labeled_enum_clad(V3_biomass_fate_labels, initial) {}
V3_Automatic_clipping_mode_labeled::V3_Automatic_clipping_mode_labeled(int32_t initial)
    : Labeled_enum_clad(V3_automatic_clipping_mode_labels, initial) {}

namespace Verdano {

// The bound is fixed by harvest_fate_mode_count, so surplus labels fail to compile, but missing
// ones do not: the language fills the remaining pointers with null, and the table then simply ends
// early. Insert a label only together with its enumerator, since later labels shift by one code.
const char *const harvest_fate_mode_labels[harvest_fate_mode_count + 1] = {"harvest_once",
                                                                           "clipping",
                                                                           "last_clipping",
                                                                           "grazing",
                                                                           "defoliation",
                                                                           "harvest_index",
                                                                           "clip_now_or_never",
                                                                           "insufficient_biomass_for_final_clipping",
                                                                           "clipping_due_to_low_growth",
                                                                           "clipping_due_to_max_biomass",
                                                                           "clipping_due_to_max_LAI",
                                                                           "clipping_due_to_days_after_flowering",
                                                                           "freezing_damage",
                                                                           "freezing_death",
                                                                           "dormancy",
                                                                           "natural_expiration",
                                                                           "crop_termination",
                                                                           "multiple",
                                                                           nullptr};

// ---- Tillage and residue ----------------------------------------------------

Tillage_operation_class::Tillage_operation_class(int32_t type_code) : Field_operation_V4(type_code) {}

// Adds the two flags behind the common field operation entries. The dust mulch numbers are left to
// Tillage_operation, which registers them.
bool Tillage_operation_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  record.expect_bool("terminate_crop", terminate_crop, true_false);
  record.expect_bool("dust_mulch", dust_mulch, true_false);
  return true;
}

// Appends to the caller's buffer and returns that same string. With version4_9 a terminating
// operation gains " Terminate crop" and any other gains nothing. Otherwise the colon is added in
// both cases, so termination reads ":  Terminate crop" with two spaces, and without it the text
// ends in ": ".
std::string &Tillage_operation_class::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  if (version4_9) return terminate_crop ? buffer += " Terminate crop" : buffer;
  buffer += ": ";
  if (terminate_crop) buffer += " Terminate crop";
  return buffer;
}

// The result is the state of the stream, so it is false when a write failed here or the stream had
// already failed on entry.
bool Tillage_operation_class::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  out << "terminate_crop=" << (terminate_crop ? "true" : "false") << '\n';
  return static_cast<bool>(out);
}

Tillage_operation::Tillage_operation(int32_t type_code) : Tillage_operation_class(type_code) {
  validated.add(dust_mulch_depth_cm, dust_mulch_depth);
  // Member and row share a name, and inside the class the member hides the row. The leading ::
  // reaches the row in the unnamed namespace, while the struct's name spells out the member.
  validated.add(Tillage_operation_struct::dust_mulch_effective_days, ::dust_mulch_effective_days);
  validated.add(Tillage_operation_struct::dust_mulch_intensity, ::dust_mulch_intensity);
  validated.add(Tillage_operation_struct::sand_oxidation, ::sand_oxidation);
  validated.add(Tillage_operation_struct::clay_oxidation, ::clay_oxidation);
}

bool Tillage_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Tillage_operation_class::setup_parameters(record, for_write);
  // These keys were registered by the constructor; declare gets no member, just the key, and
  // depends on that registration to find the value.
  for (const char *key : {"dust_mulch_depth", "dust_mulch_effective_days", "dust_mulch_intensity"})
    validated.declare(record, key);
  // The 4.9.2 files know no oxidation effects.
  if (!version4_9)
    for (const char *key : {"sand_oxidation", "clay_oxidation"}) validated.declare(record, key);
  return true;
}

// ---- Harvest and clipping ---------------------------------------------------

Harvest_or_clipping_operation_class::Harvest_or_clipping_operation_class(int32_t type_code)
    : Field_operation_V4(type_code) {}

bool Harvest_or_clipping_operation_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // Runs on each pass, reading or writing, so a termination flag set on an automatic mode since
  // construction is dropped again. The 4.14 layout calls Field_operation_V4 directly and does not
  // come through here.
  if (is_automatic_mode()) terminate_crop = false;
  Field_operation_V4::setup_parameters(record, for_write);
  // The entry "biomass_fate" holds the mode, not the percentages in biomass_fate_percents, which
  // have one entry each under the keys of fate_rows.
  record.expect_enum("biomass_fate", harvest_fate_mode);
  record.expect_float32("legumes", legumes);
  record.expect_enum("harvest_amount_mode", harvest_amount_mode);
  record.expect_bool("accept_less", accept_less, true_false);
  if (rotation_editor) record.expect_bool("automatic", automatic, true_false);
  return true;
}

std::string &Harvest_or_clipping_operation_class::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  return buffer += removal_note();
}

// The leading space separates the note from the text describe already has in its buffer. Grazed
// and disposed shares are not added in: use 60, graze 20 and dispose 10 give " Remove from field
// 60%".
std::string Harvest_or_clipping_operation_class::removal_note() const {
  // The percentage removed for beneficial use.
  return " Remove from field " + std::to_string(biomass_fate_percents.use) + "%";
}

// Registers the numbers that the harvest operation and the automatic clip mode have in common. It
// must run before declare_clipping_parameters or declare_V4_14_harvest_entries, which look the
// values up by these keys.
void Harvest_or_clipping_operation_class::add_clipping_parameters() {
  validated.add(min_LAI, ::min_LAI);
  validated.add(min_biomass, ::min_biomass);
  validated.add(reserve_biomass, ::reserve_biomass);
  validated.add(percent_N_as_OM, ::percent_N_as_OM);
  validated.add(percent_N_as_NH3, ::percent_N_as_NH3);
  validated.add(remove_amount, ::remove_amount);
  validated.add(min_retain_GAI, ::min_retain_GAI);
  Biomass_fate_percents &fate = biomass_fate_percents;
  // Position i here belongs to row i of fate_rows: index 2, for instance, joins return_as_manure
  // to the row with that key. Swapping two pointers would still compile but store each percentage
  // under the other's key.
  int16_t *const fates[] = {&fate.use,  &fate.graze, &fate.return_as_manure, &fate.dispose,   &fate.residue,
                            &fate.live, &fate.dead,  &fate.root_dead,        &fate.root_loss, &fate.root_live};
  // The loop is bounded by fate_rows, not by fates, so a row added without its pointer would make
  // it read past the end of fates.
  for (std::size_t i = 0; i < std::size(fate_rows); ++i) validated.add(*fates[i], fate_rows[i]);
}

// Declares seven thresholds and then all ten fate percentages. The 4.14 and rotation editor
// layouts do not use this method, because they place the same keys differently.
void Harvest_or_clipping_operation_class::declare_clipping_parameters(ORVEX::Data_record &record) const {
  for (const char *key : {"min_LAI", "min_biomass", "reserve_biomass", "percent_N_as_OM", "percent_N_as_NH3",
                          "remove_amount", "min_retain_GAI"})
    validated.declare(record, key);
  for (const Valid_int16_row &row : fate_rows) validated.declare(record, row.key);
}

// Kept apart from the clipping numbers because not every layout declares these four. The automatic
// clip mode registers them as well, for the sake of its 4.14 layout.
void Harvest_or_clipping_operation_class::add_harvest_parameters() {
  validated.add(retain_GAI, ::retain_GAI);
  validated.add(max_retain_GAI, ::max_retain_GAI);
  validated.add(trim_biomass_removed, ::trim_biomass_removed);
  validated.add(trim_removed_to_surface, ::trim_removed_to_surface);
}

// Writes out the whole 4.14 sequence instead of extending the class's setup_parameters, since
// validated numbers and plain entries are interleaved here. Both setup_parameters methods that
// call it do so only when version4_14 is set, and therefore the 4.9.2 entries need both version
// flags.
void Harvest_or_clipping_operation_class::declare_V4_14_harvest_entries(ORVEX::Data_record &record, bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  if (version4_9) declare_V4_9_entries(record, for_write);
  for (const char *key : {"min_LAI", "min_biomass", "reserve_biomass"}) validated.declare(record, key);
  // Accepted from existing records but not written back. A record read with trim_biomass_removed
  // at 25 fills the member, yet the record written from that object has no such entry.
  if (!for_write) {
    validated.declare(record, "trim_biomass_removed");
    record.expect_enum("clipping_fate", clipping_fate);
    validated.declare(record, "trim_removed_to_surface");
  }
  record.expect_enum("biomass_fate", harvest_fate_mode);
  validated.declare(record, "percent_N_as_OM");
  validated.declare(record, "percent_N_as_NH3");
  record.expect_float32("legumes", legumes);
  record.expect_enum("harvest_amount_mode", harvest_amount_mode);
  validated.declare(record, "remove_amount");
  record.expect_bool("accept_less", accept_less, true_false);
  validated.declare(record, "min_retain_GAI");
  // Another entry for reading only; it sits between the two retained GAI limits, so it cannot be
  // merged with the block above without changing the order of declaration.
  if (!for_write) validated.declare(record, "retain_GAI");
  validated.declare(record, "max_retain_GAI");
  for (const Valid_int16_row &row : fate_rows) validated.declare(record, row.key);
}

Harvest_or_clipping_operation::Harvest_or_clipping_operation(int32_t type_code)
    : Harvest_or_clipping_operation_class(type_code) {
  // The keys adj_rel_growth, max_LAI, max_biomass and after_flowering are not registered by this
  // constructor. The rotation editor layout declares them, so use_rotation_editor_build has to run
  // before setup_parameters takes that branch.
  add_harvest_parameters();
  add_clipping_parameters();
}

// 4.9.2 files declare the crop's termination here (and once had a
// fixed-amount flag).
void Harvest_or_clipping_operation::declare_V4_9_entries(ORVEX::Data_record &record, bool for_write) {
  record.expect_bool("terminate_crop", terminate_crop, true_false);
  // The old flag is taken from a record when present for reading, and is left out on writing.
  if (!for_write) record.expect_bool("remove_fixed_amount", remove_fixed_amount, true_false);
}

// Chooses among three layouts. version4_14 is tested first and returns, so it wins if
// rotation_editor is set too. The remaining two share the class entries and max_retain_GAI and
// part after that.
bool Harvest_or_clipping_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  if (version4_14) {
    declare_V4_14_harvest_entries(record, for_write);
    return true;
  }
  Harvest_or_clipping_operation_class::setup_parameters(record, for_write);
  // The same four entries that the 4.14 layout accepts on reading only, here declared together
  // after the class entries.
  if (!for_write) {
    validated.declare(record, "trim_biomass_removed");
    record.expect_enum("clipping_fate", clipping_fate);
    validated.declare(record, "trim_removed_to_surface");
    validated.declare(record, "retain_GAI");
  }
  validated.declare(record, "max_retain_GAI");
  if (rotation_editor) {
    // Eight fate percentages, then the clipping thresholds.
    for (const char *key : {"min_LAI", "min_biomass", "reserve_biomass", "percent_N_as_OM", "percent_N_as_NH3",
                            "remove_amount", "min_retain_GAI"})
      validated.declare(record, key);
    // root_loss and root_live are not among these keys, so reading a record of this layout leaves
    // those two members at the values they had.
    for (const char *key : rotation_fate_keys) validated.declare(record, key);
    validated.declare(record, "adj_rel_growth");
    validated.declare(record, "max_LAI");
    // A plain number without a row in validated, unlike its neighbours, so no table limits apply
    // to it.
    record.expect_float32("max_cover", max_cover);
    validated.declare(record, "max_biomass");
    validated.declare(record, "after_flowering");
    return true;
  }
  declare_clipping_parameters(record);
  return true;
}

// Swaps the rows behind existing keys for those of the rotation editor and adds the clipping
// triggers the constructor left out. The members stay the same; what changes is the row each key
// leads to.
void Harvest_or_clipping_operation::use_rotation_editor_build() {
  Harvest_or_clipping_operation_class::use_rotation_editor_build();
  // The old pair goes first, so that the key min_LAI does not stand twice with two different rows.
  validated.remove("min_LAI");
  validated.add(min_LAI, rotation_min_LAI);
  for (const char *key : {"adj_rel_growth", "max_LAI", "max_biomass", "after_flowering"}) validated.remove(key);
  // Key and member differ in name here and for after_flowering: the record says "adj_rel_growth",
  // the member is adj_relative_growth_rate.
  validated.add(adj_relative_growth_rate, adj_rel_growth);
  validated.add(max_LAI, rotation_max_LAI);
  validated.add(max_biomass, rotation_max_biomass);
  validated.add(days_after_flowering, rotation_after_flowering);
}

Auto_clip_biomass_mode_class::Auto_clip_biomass_mode_class()
    : Harvest_or_clipping_operation_class(Verdano_Op_labeled::AUTO_CLIP_BIOMASS) {
  OP_ID = 17;
  // Needed in addition to the reset in the class's setup_parameters, which the 4.14 layout
  // bypasses.
  terminate_crop = false;
}

// Registers the four clipping triggers at once, whereas the harvest operation gets them only for
// the rotation editor. Every key that either layout of this mode declares is therefore known from
// construction on.
Auto_clip_biomass_mode::Auto_clip_biomass_mode() {
  add_harvest_parameters();
  add_clipping_parameters();
  validated.add(adj_relative_growth_rate, adj_rel_growth);
  validated.add(max_LAI, ::max_LAI);
  validated.add(max_biomass, ::max_biomass);
  validated.add(days_after_flowering, after_flowering);
}

bool Auto_clip_biomass_mode::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  if (version4_14) {
    // Its crop termination is cleared at construction only.
    declare_V4_14_harvest_entries(record, for_write);
    for (const char *key : {"adj_rel_growth", "max_LAI", "max_biomass", "after_flowering"})
      validated.declare(record, key);
    return true;
  }
  // Outside the 4.14 layout the mode has no entries for the retained GAI maximum, retain_GAI or
  // the two trim percentages, although the constructor registers them; those members keep their
  // values through a read.
  Harvest_or_clipping_operation_class::setup_parameters(record, for_write);
  declare_clipping_parameters(record);
  for (const char *key : {"adj_rel_growth", "max_LAI", "max_biomass", "after_flowering"})
    validated.declare(record, key);
  return true;
}

// use_version4_14 stores HARVEST in operation_type, so the stored value alone does not tell this
// mode from a harvest. Code that needs the kind should ask here, where the 4.14 form is answered
// with that build's own automatic clipping code.
int32_t Auto_clip_biomass_mode::get_type() const {
  return operation_type.is_V4_14() ? Verdano_Op_labeled::V4_14::AUTO_CLIP_BIOMASS : Operation::get_type();
}

void Auto_clip_biomass_mode::use_version4_14() {
  // An operation type already in its 4.14 form means the change has been made, and a repeated call
  // does nothing.
  if (operation_type.is_V4_14()) return;
  // The base class goes first, so that HARVEST is what operation_type holds at the end, whatever
  // the base call stored.
  Auto_clip_biomass_mode_class::use_version4_14();
  operation_type.set(Verdano_Op_labeled::HARVEST);
}

// Derives the four on/off criteria from the numbers: a value at its neutral point means off.
// Neutral is 1 for the growth adjustment, a multiplier-like rate, and 0 for the others. Neither
// the constructor nor setup_parameters calls this, so run it again after the values change.
void Auto_clip_biomass_mode::set_criteria_from_values() {
  // The tolerance absorbs rounding: 1.00005 differs from 1 by about 0.00005 and leaves the
  // criterion off, while 1.2 or 0.8 turns it on. The limits below work the same way around 0, so a
  // max_LAI of 5 is on and one of 0.00005 is off.
  adj_rel_growth_criterion = std::fabs(adj_relative_growth_rate - 1.0f) >= 0.0001f;
  max_LAI_criterion = std::fabs(max_LAI) >= 0.0001f;
  max_biomass_criterion = std::fabs(max_biomass) >= 1e-6f;
  // A whole number needs no tolerance; any count other than 0 turns the criterion on.
  after_flowering_criterion = days_after_flowering != 0;
}

// Logs by key through validated, so the names must match those registered in the constructor. The
// common field operation values come first, and false is returned if the stream is in a failed
// state at the end.
bool Auto_clip_biomass_mode::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  for (const char *key : {"adj_rel_growth", "max_biomass", "after_flowering"}) validated.log(out, key);
  return static_cast<bool>(out);
}

}  // namespace Verdano
