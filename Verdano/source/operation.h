#pragma once
// The common layers of the management operations: what every operation is
// (name and timing of the day), the model's operation with its type, the
// field operation (crop termination, NRCS implement) and the field
// operation with its SCS code; the operation types; the validated numbers
// of an operation, made from tables of keys, units, ranges and captions.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/validate/valid_number.h"

namespace Verdano {

// A validated float32 of an operation: key, units code and label, decimals,
// default, warning and error range, caption and hint.
struct Valid_float32_row {
  const char *key;
  uint32_t units;
  const char *units_label;
  uint8_t precision;
  float default_value, min_warning, max_warning, min_error, max_error;
  const char *caption;
  const char *hint;
};

// A validated int16 of an operation (no units code, no decimals).
struct Valid_int16_row {
  const char *key;
  const char *units_label;
  int16_t default_value, min_warning, max_warning, min_error, max_error;
  const char *caption;
  const char *hint;
};

// The validated numbers of one object, each bound to one of its members.
class Validated_parameters {
public:
  ORVEX::Valid_float32 &add(float &variable, const Valid_float32_row &row);
  // The number of the row's key made again from the row (another build's
  // caption or ranges for the same member).
  ORVEX::Valid_float32 &replace(float &variable, const Valid_float32_row &row);
  ORVEX::Valid_int16 &add(int16_t &variable, const Valid_int16_row &row);
  ORVEX::Valid_number *find(std::string_view key) const;
  // Drops the number of the key (a build that describes it otherwise adds
  // its own).
  void remove(std::string_view key);
  // Declares the number of the key in the record's current section.
  void declare(ORVEX::Data_record &record, std::string_view key) const;
  // The number's log line (key=value caption hint, then its units line).
  void log(std::ostream &out, std::string_view key) const;

private:
  std::vector<std::unique_ptr<ORVEX::Valid_number>> numbers;
};

// A table of labels of an older build written as its differences from a newer
// table: rows renamed (the newer label, the row in its place), rows inserted
// (before the newer label), rows left out (their newer labels).
struct Label_table_differences {
  std::vector<std::pair<std::string_view, Enum_abstract::Label_description>> renamed;
  std::vector<std::pair<std::string_view, Enum_abstract::Label_description>> inserted;
  std::vector<std::string_view> absent;
};
// The older table, ended by a row without label as the newer one is.
std::vector<Enum_abstract::Label_description> labels_differing(const Enum_abstract::Label_description *newer,
                                                               const Label_table_differences &differences);

}  // namespace Verdano

// The operation types: code, label (written) and caption (described). Older
// builds number some kinds differently and bring tables of their own; the
// rotation editor's build numbers them as version 4.17.
class Verdano_Op_labeled : public Labeled_enum_clad {
public:
  enum : int32_t {
    UNKNOWN,
    SOWING,
    HARVEST,
    TILLAGE,
    RESIDUE,
    IRRIGATION,
    INORGANIC_NITROGEN,
    ORGANIC_NITROGEN,
    BIOMATTER_APPLICATION,
    CHEMICAL,
    AUTO_IRRIGATION,
    AUTO_N_OPTIMAL,
    AUTO_N,
    AUTO_N_BALANCED,
    AUTO_N_APPL,
    SOIL_N_SAMPLING,
    AUTO_CLIP_BIOMASS,
    RECALIBRATION,
    PROFILE_PRINT
  };
  // The codes of version 4.14 from 12 up (those below are the same).
  struct V4_14 {
    enum : int32_t {
      AUTO_NO3 = 12,
      AUTO_NO3_BALANCED,
      AUTO_NO3_CALIBRATED,
      AUTO_NO3_APPL,
      SOIL_N_SAMPLING,
      AUTO_CLIP_BIOMASS,
      RECALIBRATION,
      PROFILE_PRINT
    };
  };
  // The table of version 4.17 (codes 0 to 18).
  static const Label_description types_V4_17[];
  // The table of version 4.14 (codes 0 to 19), written as its differences
  // from the 4.17 table: from 12 up the automatic nitrogen kinds by their NO3
  // names with a local calibration kind at 14, so the kinds after it are one
  // code higher.
  static const Label_description *const types_V4_14;
  // The same table, also while static objects are being made.
  static const Label_description *V4_14_table();
  // The label a kind of the 4.17 table has in the 4.14 table.
  static const char *label_V4_14(int32_t V4_17_code);
  // The code of a label in a table; -1 when the table has no such label.
  static int32_t code_in(const Label_description *table, const char *label);
  explicit Verdano_Op_labeled(int32_t initial = UNKNOWN, const Label_description *table = types_V4_17)
      : Labeled_enum_clad(table, initial) {}
  // The 4.14 code of a kind of the 4.17 table: the place of its label there
  // (the same up to 13, one higher from the split application on). A code
  // beyond the 4.17 table stays as it is.
  static int32_t V4_14_code(int32_t V4_17_code);
  // This kind by the 4.14 table and code; nothing when it is already.
  void use_V4_14();
  bool is_V4_14() const { return label_description_table == types_V4_14; }
  // The caption of the type.
  std::string caption() const;
};
// The name the rotation editor's build gives the operation types.
using Verdano_Op_clad = Verdano_Op_labeled;

// What every operation is. As a parameter file of its own its primary
// section is the program's; inside a schedule event the event declares the
// operation's entries in its own section.
class Common_operation : public Common_parameters_data_record {
public:
  Common_operation();
  // A copy keeps the hours of the day; its name and description start empty.
  Common_operation(const Common_operation &other);
  Common_operation &operator=(const Common_operation &) = delete;
  ~Common_operation() override;

  // Its own file: the header, then setup_parameters on itself.
  bool expect_structure(bool for_write) override;
  // "description", "name", "start_hour", "duration"; each layer calls its
  // base first.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  virtual int32_t get_type() const { return Verdano_Op_labeled::UNKNOWN; }
  // Appends the one-line description; the plain operation: its name.
  virtual std::string &describe(std::string &buffer) const;
  virtual bool is_operation() const { return true; }
  virtual int32_t get_resource_count() const { return 0; }
  // Automatic modes span a period of the schedule.
  virtual bool is_automatic_mode() const { return false; }
  virtual bool log_parameters(std::ostream &out) const;
  virtual bool log_identification(std::ostream &out) const;
  // The event declares the operation's entries inside its section.
  virtual bool declares_in_event() const { return true; }
  virtual const char *get_program_name() const { return "Verdano"; }
  virtual std::string get_operation_label() const { return "UNKNOWN"; }
  virtual int16_t get_SCS_code() const { return 0; }
  virtual void set_SCS_code(int16_t) {}
  // The kind stored at construction (get_type answers the class's kind).
  virtual int32_t get_op_kind() const { return get_type(); }

  std::string name;
  int16_t start_hour = 0;
  int16_t duration = 6;

protected:
  Verdano::Validated_parameters validated;
};

namespace Verdano {

class Operation : public Common_operation {
public:
  explicit Operation(int32_t type_code);
  // A copy keeps type, ID, carbon footprint and the build's declarations.
  Operation(const Operation &other);
  std::string get_primary_section_name() const override { return "Verdano"; }
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  int32_t get_type() const override { return operation_type.get(); }
  int32_t get_op_kind() const override { return operation_type.get(); }
  // Makes this an operation of the management files of version 4.14.13:
  // their declarations (version4_14), kinds numbered by that build's table,
  // its labels and captions. Nothing changes when it already is one.
  virtual void use_version4_14();
  // The caption of get_type, by the table of the operation's build.
  std::string type_caption() const;
  // The caption of get_type and ":".
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  // "op_ID=" and "type=" lines.
  bool log_identification(std::ostream &out) const override;
  std::string get_operation_label() const override;

  Verdano_Op_labeled operation_type;
  int16_t OP_ID = 0;
  float carbon_footprint = 0;
  // Declares as the management files of version 4.14.13 store it: no
  // "carbon_footprint"; the families' entries in that build's order.
  bool version4_14 = false;
  // The management schedule generator's files of version 4.9.2 (set with
  // version4_14, whose entries they share where they do not differ): the
  // operation's own entries "description", "name", "SCS_code",
  // "NRCS_field_op" and "OP_ID"; the kinds numbered without biomatter.
  bool version4_9 = false;
  // Declares as the rotation editor's build: no SCS code layer, the
  // families' keys, lengths and older keys of that build.
  bool rotation_editor = false;
  // Gives the operation that build's declarations and, where that build's
  // initial values differ, its initial values.
  virtual void use_rotation_editor_build() { rotation_editor = true; }
};

class Field_operation : public Operation {
public:
  explicit Field_operation(int32_t type_code) : Operation(type_code) {}
  // A copy keeps the NRCS code; it does not terminate the crop.
  Field_operation(const Field_operation &other) : Operation(other), NRCS_field_op(other.NRCS_field_op) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;

  bool terminate_crop = false;
  std::string NRCS_field_op;
};

// The base of every operation family. In the rotation editor's build the
// families stand on the field operation itself: no "SCS_code", no SCS part of
// the description.
class Field_operation_V4 : public Field_operation {
public:
  explicit Field_operation_V4(int32_t type_code, int16_t SCS_code = 0)
      : Field_operation(type_code), SCS_code(SCS_code) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  int16_t get_SCS_code() const override { return SCS_code; }
  void set_SCS_code(int16_t code) override { SCS_code = code; }
  // The 4.14 build writes the code that get_SCS_code answers (a harvest's
  // 89, a split application's 111), so that its file and its labels agree.
  // Declared by the families (answers 0).
  virtual int32_t get_extra() const { return 0; }

  int16_t SCS_code;
};

}  // namespace Verdano
