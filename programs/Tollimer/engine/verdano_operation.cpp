#include "programs/Tollimer/engine/verdano_operation.h"

#include <ostream>

#include "Verdano/source/field_operation.h"

namespace Tollimer {

Verdano_operation::Verdano_operation(int32_t type, int16_t SCS_code) : Field_operation_V4(type, SCS_code) {
  use_version4_14();
}

std::string Verdano_operation::get_description_text() const {
  std::string text = type_caption();
  if (!NRCS_field_op.empty()) ((text += " (field operation:") += NRCS_field_op) += ')';
  if (get_SCS_code() != 0) ((text += " (SCS code:") += Verdano::field_operation_description(get_SCS_code())) += ')';
  return text += ':';
}

void Verdano_operation::write(std::ostream &out) const {
  out << "op_ID=" << OP_ID << '\n' << "type=" << type_caption() << '\n';
  if (get_SCS_code() != 0)
    out << "SCS_code=" << get_SCS_code() << '\n'
        << "SCS_practice=" << Verdano::field_operation_description(get_SCS_code()) << '\n';
}

}  // namespace Tollimer
