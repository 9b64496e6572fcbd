#pragma once
// The field operation of the calibrator's build: a model operation with the
// operation types of the 4.14 table, its one-line description and its
// report lines. The crop submodel makes one when it harvests or clips.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "Verdano/source/operation.h"
#include "Verdano/source/operations_field.h"

namespace Tollimer {

// The type's caption, " (field operation:<NRCS operation>)" when there is
// one, " (SCS code:<practice>)" when the code is not 0, then ":".
std::string operation_description_text(const Verdano::Field_operation_V4 &operation);
// "op_ID=" and "type=" lines, then "SCS_code=" and "SCS_practice=" lines
// when the code is not 0.
void write_operation(const Verdano::Field_operation_V4 &operation, std::ostream &out);

// Over the plain field operation, or over a family of the model (the harvest
// or clipping operation).
template <class Base = Verdano::Field_operation_V4>
class Verdano_operation : public Base {
public:
  // The plain field operation: the type by the codes of Verdano_Op_labeled
  // (kept in the 4.14 numbering) and the SCS code; a family: its own
  // constructor's arguments.
  template <class... Arguments>
  explicit Verdano_operation(Arguments &&...arguments) : Base(std::forward<Arguments>(arguments)...) {
    this->use_version4_14();
  }

  std::string get_description_text() const { return operation_description_text(*this); }
  void write(std::ostream &out) const { write_operation(*this, out); }
  const char *get_model_label() const { return "Verdano"; }
  std::string get_operation_type_label() const { return this->get_operation_label(); }
};

// The harvest or clipping operation that the crop submodel makes when it
// removes biomass without one given.
class Harvest_or_clipping_operation : public Verdano_operation<Verdano::Harvest_or_clipping_operation> {
public:
  // The field operation's description, then the removal note.
  std::string get_description_text() const;
};

}  // namespace Tollimer
