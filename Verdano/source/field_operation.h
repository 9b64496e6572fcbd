#pragma once
// The SCS field operation table: the implements and practices that a field
// operation's SCS code names, with their kind and wording, and the text that
// operation descriptions show for a code.

#include <cstdint>
#include <span>

namespace Verdano {

struct Field_operation_row {
  // 1 primary tillage, 2 secondary tillage, 4 planting, 8 no-till drill,
  // 16 residue practice, 64 fertilization; 0 ends the table.
  int32_t kind;
  int16_t code;
  // Figures the model uses; nothing here reads them.
  uint8_t first_percentage;
  uint8_t second_percentage;
  int32_t whole_number;
  float factor;
  const char *name;
  const char *qualifier;  // possibly empty
  const char *last_part;  // possibly empty
  int8_t spacing;         // 0 when none
};

// The known rows in table order.
std::span<const Field_operation_row> field_operation_rows();
// The first row of the code, or the terminating row (kind 0, empty texts).
const Field_operation_row &field_operation_row(int16_t SCS_code);
// The kind word, the name, the qualifier in parentheses, the last part and
// the spacing; a code that no row holds gives a single blank. The text lives
// in one buffer that the next call reuses.
const char *field_operation_description(int16_t SCS_code);

}  // namespace Verdano
