#pragma once
// The field operation of the calibrator's build: the operation base with the
// operation types of the 4.14 table, its one-line description and its
// report lines. The crop submodel makes one when it harvests or clips.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "Verdano/source/operation.h"

namespace Tollimer {

class Verdano_operation : public Verdano::Field_operation_V4 {
public:
  // The type by the codes of Verdano_Op_labeled (kept in the 4.14 numbering).
  explicit Verdano_operation(int32_t type, int16_t SCS_code = 0);

  // The type's caption, " (field operation:<NRCS operation>)" when there is
  // one, " (SCS code:<practice>)" when the code is not 0, then ":".
  std::string get_description_text() const;
  // "op_ID=" and "type=" lines, then "SCS_code=" and "SCS_practice=" lines
  // when the code is not 0.
  void write(std::ostream &out) const;
  const char *get_model_label() const { return "Verdano"; }
  std::string get_operation_type_label() const { return get_operation_label(); }
};

}  // namespace Tollimer
