/*
 * Declares, describes and logs the layers of an operation, and keeps the tables of its kinds and
 * validated numbers. A record's expect_structure calls the virtual setup_parameters, where the
 * layers normally run their base first and then add their own entries, so entries appear from the
 * most general layer to the most special. The build flags are read during that declaration and
 * must be set before it. Kinds are row numbers in a label table; the 4.14 table is derived from
 * the 4.17 one, and codes pass between them by label.
 */
#include "Verdano/source/operation.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "Verdano/source/field_operation.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace Verdano {

ORVEX::Valid_float32 &Validated_parameters::add(float &variable, const Valid_float32_row &row) {
  auto number = std::make_unique<ORVEX::Valid_float32>(variable, row.units, row.key, row.precision, row.default_value,
                                                       row.min_warning, row.max_warning, row.min_error, row.max_error,
                                                       row.units_label, row.caption, row.hint);
  // Taken before the move, which leaves number null. The reference stays good as the vector grows,
  // because the vector holds pointers and the object itself does not move.
  ORVEX::Valid_float32 &added = *number;
  numbers.push_back(std::move(number));
  return added;
}

// The old number is destroyed, so references to it from an earlier add or find dangle; use the one
// returned here. The new number goes to the end of the list, and a key not yet present is simply
// added.
ORVEX::Valid_float32 &Validated_parameters::replace(float &variable, const Valid_float32_row &row) {
  std::erase_if(numbers, [&](const auto &number) { return number->get_key() == row.key; });
  return add(variable, row);
}

ORVEX::Valid_int16 &Validated_parameters::add(int16_t &variable, const Valid_int16_row &row) {
  auto number =
      std::make_unique<ORVEX::Valid_int16>(variable, row.key, row.default_value, row.min_warning, row.max_warning,
                                           row.min_error, row.max_error, row.units_label, row.caption, row.hint);
  ORVEX::Valid_int16 &added = *number;
  numbers.push_back(std::move(number));
  return added;
}

// The list keeps ownership: the pointer is good only until the number is removed or replaced. add
// does not look for duplicates, and of two numbers with one key the earlier is found.
ORVEX::Valid_number *Validated_parameters::find(std::string_view key) const {
  for (const auto &number : numbers)
    if (number->get_key() == key) return number.get();
  return nullptr;
}

void Validated_parameters::remove(std::string_view key) {
  std::erase_if(numbers, [key](const auto &number) { return number->get_key() == key; });
}

void Validated_parameters::declare(ORVEX::Data_record &record, std::string_view key) const {
  ORVEX::Valid_number *number = find(key);
  // A key that is not found gives null, both casts then give null too, and nothing is declared or
  // reported.
  if (auto *real = dynamic_cast<ORVEX::Valid_float32 *>(number))
    record.expect_valid_float32(*real);
  else if (auto *whole = dynamic_cast<ORVEX::Valid_int16 *>(number))
    record.expect_valid_int16(*whole);
}

void Validated_parameters::log(std::ostream &out, std::string_view key) const {
  if (const ORVEX::Valid_number *number = find(key)) {
    std::string line;
    out << number->log_cstr(line);
  }
}

}  // namespace Verdano

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

// After key and units label come the default, the warning range, the error range and the caption.
// In the duration row the default is 6, and 0 lies within the error range 0 to 24 but outside the
// warning range 1 to 24.
const Verdano::Valid_int16_row start_hour_row{"start_hour", "hour", 0, 0, 24, 0, 24, "Start hour", nullptr};
const Verdano::Valid_int16_row duration_row{"duration", "hours", 6, 1, 24, 0, 24, "Duratation", nullptr};

}  // namespace

// A row's position is its code, so the rows must keep the order of the enum. The null row ends the
// table for the loops that walk it, and is not a kind.
const Enum_abstract::Label_description Verdano_Op_labeled::types_V4_17[] = {
    {"UNKNOWN", "Unknown"},
    {"SOWING", "Sowing"},
    {"HARVEST", "Harvest"},
    {"TILLAGE", "Tillage"},
    {"RESIDUE", "Residue"},
    {"IRRIGATION", "Irrigation"},
    {"INORGANIC_NITROGEN", "Inorganic nitrogen"},
    {"ORGANIC_NITROGEN", "Organic nitrogen"},
    {"BIOMATTER_APPLICATION", "Biomatter (manure) application"},
    {"CHEMICAL", "Chemical application"},
    {"AUTO_IRRIGATION", "Auto irrigation mode"},
    {"AUTO_N_OPTIMAL", "Auto nitrogen mode: optimal"},
    {"AUTO_N", "Auto nitrogen mode: N"},
    {"AUTO_N_BALANCED", "Auto nitrogen mode: N balanced based"},
    {"AUTO_N_APPL", "Auto nitrogen mode: N split application"},
    {"SOIL_N_SAMPLING", "Soil N sampling"},
    {"AUTO_CLIP_BIOMASS", "Auto clip biomass mode"},
    {"RECALIBRATION", "Recalibration"},
    {"PROFILE_PRINT", "Profile print"},
    {nullptr, nullptr}};

namespace {

// The 4.14 table: the 4.17 one with the automatic nitrogen kinds by their NO3
// names and the local calibration kind before the split application. Made on
// first use, so that static objects of other files may use it.
const Verdano::Label_table_differences &V4_14_differences() {
  // Both lists are keyed by the 4.17 label, so AUTO_N_APPL can be renamed and also have a row
  // inserted before it.
  static const Verdano::Label_table_differences differences{
      {{"AUTO_N", {"AUTO_NO3", "Auto nitrogen mode: NO3"}},
       {"AUTO_N_BALANCED", {"AUTO_NO3_BALANCED", "Auto nitrogen mode: NO3 balanced based"}},
       {"AUTO_N_APPL", {"AUTO_NO3_APPL", "Auto nitrogen mode: NO3 split application"}}},
      {{"AUTO_N_APPL", {"AUTO_NO3_CALIBRATED", "Auto nitrogen mode: NO3 local calibration"}}},
      {}};
  return differences;
}

}  // namespace

const Enum_abstract::Label_description *Verdano_Op_labeled::V4_14_table() {
  // Built once and not changed afterwards, so the address stays valid and the same. is_V4_14
  // relies on that, as it compares table addresses and not contents.
  static const std::vector<Enum_abstract::Label_description> table =
      Verdano::labels_differing(types_V4_17, V4_14_differences());
  return table.data();
}

// Set during dynamic initialization: a static object of another file may run earlier and find it
// still null, and should call V4_14_table instead.
const Enum_abstract::Label_description *const Verdano_Op_labeled::types_V4_14 = V4_14_table();

std::vector<Enum_abstract::Label_description> Verdano::labels_differing(const Enum_abstract::Label_description *base,
                                                                        const Label_table_differences &differences) {
  std::vector<Enum_abstract::Label_description> table;
  for (const Enum_abstract::Label_description *row = base; row->label; ++row) {
    const std::string_view label = row->label;
    for (const auto &[before, inserted] : differences.inserted)
      if (label == before) table.push_back(inserted);
    // Tested after the insertions, so a row can be inserted before one that is itself left out.
    if (std::find(differences.absent.begin(), differences.absent.end(), label) != differences.absent.end()) continue;
    const auto renamed = std::find_if(differences.renamed.begin(), differences.renamed.end(),
                                      [&](const auto &rename) { return rename.first == label; });
    table.push_back(renamed == differences.renamed.end() ? *row : renamed->second);
  }
  table.push_back({nullptr, nullptr});
  return table;
}

const char *Verdano_Op_labeled::label_V4_14(int32_t V4_17_code) {
  // The end row is not counted: 20 rows give 19, so codes 0 to 18 pass and others answer null.
  const int32_t count = int32_t(std::size(types_V4_17)) - 1;
  if (V4_17_code < 0 || V4_17_code >= count) return nullptr;
  const std::string_view label = types_V4_17[V4_17_code].label;
  for (const auto &[newest, older] : V4_14_differences().renamed)
    if (newest == label) return older.label;
  return types_V4_17[V4_17_code].label;
}

int32_t Verdano_Op_labeled::code_in(const Label_description *table, const char *label) {
  // Must come first, since comparing a string_view with a null pointer is undefined.
  if (!label) return -1;
  for (int32_t code = 0; table[code].label; ++code)
    if (std::string_view(table[code].label) == label) return code;
  return -1;
}

// Goes by way of the label: 14 is AUTO_N_APPL, in 4.14 AUTO_NO3_APPL, found at 15; 13 stays 13.
// For 25 there is no label, so 25 comes back.
int32_t Verdano_Op_labeled::V4_14_code(int32_t V4_17_code) {
  const char *label = label_V4_14(V4_17_code);
  return label ? code_in(types_V4_14, label) : V4_17_code;
}

void Verdano_Op_labeled::use_V4_14() {
  // Without this a second call would convert again: 14 becomes 15, and 15 read as a 4.17 code
  // would become 16.
  if (is_V4_14()) return;
  set(V4_14_code(get()));
  use_labels(types_V4_14);
}

std::string Verdano_Op_labeled::caption() const {
  std::string text;
  append_description_to(text);
  return text;
}

Common_operation::Common_operation() : Common_parameters_data_record(0, "Verdano") {
  validated.add(start_hour, start_hour_row);
  validated.add(duration, duration_row);
}

// Delegates to the default constructor so that the validated numbers are bound to this object's
// own hours; the list cannot be copied, and its numbers refer to the other object's members.
Common_operation::Common_operation(const Common_operation &other) : Common_operation() {
  start_hour = other.start_hour;
  duration = other.duration;
}

Common_operation::~Common_operation() = default;

bool Common_operation::expect_structure(bool for_write) {
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  // The section is chosen before setup_parameters, whose entries go into the record's current
  // section.
  set_current_section(get_primary_section_name());
  setup_parameters(*this, for_write);
  set_has_structure(true);
  return result;
}

// The entries go into the given record but are bound to this object's members, so an event can
// pass its own record here.
bool Common_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Common_parameters_data_record::setup_parameters(record, for_write);
  record.expect_string("name", name, 255);
  validated.declare(record, "start_hour");
  validated.declare(record, "duration");
  return true;
}

std::string &Common_operation::describe(std::string &buffer) const { return buffer += name; }

// Writes nothing; the answer only tells whether the stream is still good.
bool Common_operation::log_parameters(std::ostream &out) const { return static_cast<bool>(out); }
bool Common_operation::log_identification(std::ostream &out) const { return static_cast<bool>(out); }

namespace Verdano {

Operation::Operation(int32_t type_code) : operation_type(type_code) {}

Operation::Operation(const Operation &other)
    : Common_operation(other),
      operation_type(other.operation_type),
      OP_ID(other.OP_ID),
      carbon_footprint(other.carbon_footprint),
      version4_14(other.version4_14),
      rotation_editor(other.rotation_editor) {}

bool Operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Common_operation::setup_parameters(record, for_write);
  record.expect_int16("OP_ID", OP_ID);
  // The flag must be set before the record is declared; setting it later does not take back an
  // entry already declared.
  if (!version4_14) record.expect_float32("carbon_footprint", carbon_footprint);
  return true;
}

void Operation::use_version4_14() {
  version4_14 = true;
  operation_type.use_V4_14();
}

// Uses the virtual get_type, so a class that overrides it is captioned by its own kind and not the
// stored one. Only the choice of table comes from operation_type.
std::string Operation::type_caption() const {
  return Verdano_Op_labeled(
             get_type(), operation_type.is_V4_14() ? Verdano_Op_labeled::types_V4_14 : Verdano_Op_labeled::types_V4_17)
      .caption();
}

std::string &Operation::describe(std::string &buffer) const { return (buffer += type_caption()) += ':'; }

bool Operation::log_parameters(std::ostream &out) const { return log_identification(out); }

bool Operation::log_identification(std::ostream &out) const {
  out << "op_ID=" << OP_ID << '\n' << "type=" << type_caption() << '\n';
  return static_cast<bool>(out);
}

// Taken from the stored kind and its current table, so after use_version4_14 a stored AUTO_N gives
// AUTO_NO3.
std::string Operation::get_operation_label() const {
  std::string label;
  operation_type.append_label_to(label);
  return label;
}

bool Field_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Operation::setup_parameters(record, for_write);
  record.expect_bool("terminate_crop", terminate_crop, true_false);
  record.expect_string("NRCS_field_op", NRCS_field_op, rotation_editor ? 100 : 255);
  return true;
}

// The base already ends with a colon and another closes this part: a tillage with the implement X
// reads "Tillage: (field operation:X):".
std::string &Field_operation::describe(std::string &buffer) const {
  Operation::describe(buffer);
  if (!NRCS_field_op.empty()) ((buffer += " (field operation:") += NRCS_field_op) += ')';
  return buffer += ':';
}

bool Field_operation::log_parameters(std::ostream &out) const {
  Operation::log_parameters(out);
  if (!NRCS_field_op.empty()) out << "NRCS=" << NRCS_field_op << '\n';
  return static_cast<bool>(out);
}

bool Field_operation_V4::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // Tested first because version4_14 is set as well in this case. The branch goes straight to the
  // parameters base and passes over the layers between, so hours, carbon footprint and
  // terminate_crop are not declared.
  if (version4_9) {
    Common_parameters_data_record::setup_parameters(record, for_write);
    record.expect_string("name", name, 255);
    record.expect_int16("SCS_code", SCS_code);
    record.expect_string("NRCS_field_op", NRCS_field_op, 100);
    record.expect_int16("OP_ID", OP_ID);
    return true;
  }
  Field_operation::setup_parameters(record, for_write);
  if (rotation_editor) return true;
  // The entry is bound to the member, so the answer of the virtual get_SCS_code has to be stored
  // there before it is declared. This changes the object when it is written; on reading, the
  // member is left alone.
  if (version4_14 && for_write) SCS_code = get_SCS_code();
  record.expect_int16("SCS_code", SCS_code);
  return true;
}

std::string &Field_operation_V4::describe(std::string &buffer) const {
  if (version4_9) {
    // The kind, the field operation and the stored SCS code, then ":".
    buffer = operation_type.caption();
    if (!NRCS_field_op.empty()) ((buffer += " (field operation:") += NRCS_field_op) += ')';
    if (SCS_code != 0) ((buffer += " (SCS code:") += field_operation_description(SCS_code)) += ')';
    return buffer += ':';
  }
  Field_operation::describe(buffer);
  if (rotation_editor) return buffer;
  // Asks the virtual getter, so a class that answers a fixed code shows that one even when the
  // member is 0. A code of 0 adds no SCS part.
  if (get_SCS_code() != 0) ((buffer += " (SCS code:") += field_operation_description(get_SCS_code())) += ')';
  return buffer += ':';
}

bool Field_operation_V4::log_parameters(std::ostream &out) const {
  Field_operation::log_parameters(out);
  if (get_SCS_code() != 0 && !rotation_editor) out << "SCS_code=" << get_SCS_code() << '\n';
  return static_cast<bool>(out);
}

}  // namespace Verdano
