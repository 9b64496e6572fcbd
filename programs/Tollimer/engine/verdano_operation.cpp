/*
 * Builds an operation's description and report lines from its caption, its field operation name
 * and its SCS code. The free functions do the work, so the class template in the header can
 * forward to them whatever its base is.
 */
#include "programs/Tollimer/engine/verdano_operation.h"

#include <ostream>

#include "Verdano/source/field_operation.h"

namespace Tollimer {

std::string operation_description_text(const Verdano::Field_operation_V4 &operation) {
  std::string text = operation.type_caption();
  if (!operation.NRCS_field_op.empty()) ((text += " (field operation:") += operation.NRCS_field_op) += ')';
  if (operation.get_SCS_code() != 0)
    ((text += " (SCS code:") += Verdano::field_operation_description(operation.get_SCS_code())) += ')';
  return text += ':';
}

void write_operation(const Verdano::Field_operation_V4 &operation, std::ostream &out) {
  out << "op_ID=" << operation.OP_ID << '\n' << "type=" << operation.type_caption() << '\n';
  if (operation.get_SCS_code() != 0)
    out << "SCS_code=" << operation.get_SCS_code() << '\n'
        << "SCS_practice=" << Verdano::field_operation_description(operation.get_SCS_code()) << '\n';
}

// The inherited text already ends in ":", so the note is appended directly after it.
std::string Harvest_or_clipping_operation::get_description_text() const {
  return Verdano_operation::get_description_text() + removal_note();
}

}  // namespace Tollimer
