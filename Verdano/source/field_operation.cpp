/*
 * Keeps the table of field operations and turns an SCS code into its row or into a line of text.
 * The table is one constant array framed by two rows of kind 0. The span hands out what lies
 * between them, and the lookup walks from the first real row until it meets the code or the
 * closing row. The description builds on that lookup, so an unknown code needs no branch of its
 * own: it simply words the empty closing row. The rows never change, and the one piece of changing
 * state is the description's text buffer.
 */
#include "Verdano/source/field_operation.h"

#include <span>
#include <string>

namespace Verdano {
namespace {

// The known SCS codes between a leading empty row and the terminating row
// of kind 0, in lookup order (code 135 stands twice; the first row counts).
const Field_operation_row rows[] = {{0, 0, 0, 0, 0, 0.0f, "", "", "", 0},
                                    {1, 10, 65, 20, 10, 2.3f, "Combination chisel-disc", "", "", 0},
                                    {1, 11, 70, 20, 7, 2.3f, "Chisel", "Straight", "", 18},
                                    {1, 101, 75, 15, 3, 2.3f, "Chisel", "Straight", "", 24},
                                    {1, 125, 35, 55, 7, 2.3f, "Chisel", "Straight", "with legume", 18},
                                    {1, 126, 40, 50, 3, 2.3f, "Chisel", "Straight", "with legume", 24},
                                    {1, 127, 25, 65, 8, 2.3f, "Chisel", "twisted", "with legume", 18},
                                    {1, 128, 30, 60, 4, 2.3f, "Chisel", "twisted", "with legume", 24},
                                    {1, 12, 50, 40, 8, 2.3f, "Chisel", "twisted", "", 18},
                                    {1, 102, 55, 35, 4, 2.3f, "Chisel", "twisted", "", 24},
                                    {1, 13, 35, 55, 6, 2.3f, "Chisel", "after chopped stubble", "", 0},
                                    {1, 14, 40, 30, 7, 1.8f, "Disc plow", "15-20cm(6-8inch)", "deep", 0},
                                    {1, 15, 75, 35, 8, 1.8f, "Disc plow", "10-15cm(4-6inch)", "shallow", 0},
                                    {1, 16, 40, 30, 1, 3.2f, "Moldboard plow", "uphill furrow", "", 0},
                                    {1, 17, 25, 40, 2, 3.2f, "Moldboard plow", "early,shallow", "", 0},
                                    {1, 18, 10, 20, 4, 3.2f, "Moldboard plow", "mod", "", 0},
                                    {1, 19, 5, 10, 5, 3.2f, "Moldboard plow", "late fast deep", "", 0},
                                    {1, 28, 5, 20, 5, 3.2f, "Moldboard plow", "after flail", "", 0},
                                    {1, 21, 85, 5, 9, 1.9f, "Subsoil", "", "", 48},
                                    {1, 106, 85, 0, 4, 1.9f, "Subsoil", "", "", 36},
                                    {1, 22, 15, 80, 9, 1.8f, "Heavy disc plow", "", "with legume", 0},
                                    {1, 23, 80, 10, 10, 1.9f, "Regular sweep", "", "", 0},
                                    {1, 24, 90, 5, 9, 1.9f, "Regular sweep", "Wide blade", "", 0},
                                    {1, 107, 70, 0, 19, 1.9f, "Landlord", "", "", 30},
                                    {1, 108, 75, 0, 19, 1.9f, "Landlord", "", "", 40},
                                    {1, 109, 95, 0, 13, 1.9f, "Paraplow", "", "", 0},
                                    {1, 20, 55, 30, 9, 5.0f, "Regular offset", "disc", "", 0},
                                    {1, 27, 15, 80, 11, 5.0f, "Regular offset", "", "with legume", 0},
                                    {2, 33, 60, 35, 11, 1.5f, "Disc harrow", "light", "", 0},
                                    {2, 26, 30, 65, 10, 1.5f, "Disc harrow", "", "with legume", 0},
                                    {2, 32, 85, 15, 10, 1.5f, "Field cultivator", "", "", 0},
                                    {2, 25, 95, 5, 18, 1.5f, "Field cultivator", "", "after moldboard", 0},
                                    {2, 130, 45, 55, 10, 1.5f, "Field cultivator", "", "with legume", 0},
                                    {2, 36, 85, 15, 11, 1.0f, "Rod weeder", "", "with sweeps", 0},
                                    {2, 46, 95, 5, 18, 1.0f, "Rod weeder", "with sweeps", "after moldboard", 0},
                                    {2, 37, 90, 10, 13, 1.0f, "Rod weeder", "plain", "", 0},
                                    {2, 47, 100, 0, 18, 1.0f, "Rod weeder", "plain", "after moldboard", 0},
                                    {2, 34, 75, 20, 14, 1.5f, "Rotary hoe or cultivator", "", "", 0},
                                    {2, 31, 30, 50, 17, 1.5f, "Rotary tiller", "", "", 0},
                                    {2, 38, 30, 50, 17, 1.5f, "Spike harrow", "10 bar", "", 0},
                                    {2, 48, 30, 50, 17, 1.5f, "Spike harrow", "10 bar", "first", 0},
                                    {2, 29, 80, 20, 14, 1.9f, "Skew backward", "backward", "", 0},
                                    {2, 30, 70, 30, 16, 1.9f, "Skew backward", "treader", "", 0},
                                    {2, 43, 90, 10, 14, 1.5f, "Spike harrow", "5 bar", "", 0},
                                    {2, 56, 100, 0, 18, 1.5f, "Spike harrow", "5 bar", "first", 0},
                                    {2, 35, 85, 10, 12, 0.9f, "Spring tooth", "cultivator", "", 0},
                                    {2, 45, 95, 0, 18, 0.9f, "Spring tooth", "", "after moldboard", 0},
                                    {2, 110, 90, 0, 14, 1.5f, "Swedish harrow", "", "", 0},
                                    {2, 49, 95, 5, 18, 1.9f, "Tandem-any spike or tine", "", "", 0},
                                    {2, 44, 90, 10, 14, 1.5f, "Tine harrow", "5 bar", "", 0},
                                    {2, 58, 100, 0, 18, 1.5f, "Tine harrow", "5 bar", "first", 0},
                                    {2, 39, 85, 15, 14, 1.5f, "Tine harrow", "10 bar", "", 0},
                                    {2, 57, 95, 5, 18, 1.5f, "Tine harrow", "10 bar", "first", 0},
                                    {2, 255, 0, 100, 18, 0.9f, "Pasture", "grazing", "Trampling", 0},
                                    {4, 50, 85, 10, 10, 1.9f, "furrow drill", "semi-deep", "", 0},
                                    {4, 51, 80, 15, 9, 1.9f, "furrow drill", "deep", "", 0},
                                    {4, 52, 80, 15, 9, 1.9f, "Hoe drill", "", "", 0},
                                    {4, 53, 90, 5, 11, 1.9f, "Double disc drill", "", "", 7},
                                    {4, 76, 90, 5, 11, 1.9f, "Double disc drill", "", "", 0},
                                    {4, 54, 70, 30, 10, 1.9f, "Air seeder-chisel type", "", "", 0},
                                    {4, 55, 60, 40, 10, 1.9f, "Air duck foot", "", "", 0},
                                    {4, 40, 95, 5, 18, 1.9f, "Roller packer", "", "", 0},
                                    {4, 85, 100, 0, 0, 0.9f, "Aerial seeding", "", "", 0},
                                    {4, 86, 100, 0, 0, 0.9f, "Brillion seeder", "", "", 0},
                                    {4, 112, 95, 0, 0, 0.9f, "Irrig. planter", "Corn", "", 0},
                                    {4, 132, 90, 0, 0, 0.9f, "Irrig. planter", "Corn", "ST", 0},
                                    {4, 113, 75, 0, 0, 0.9f, "Irrig. planter", "onion", "", 0},
                                    {4, 133, 70, 0, 0, 0.9f, "Irrig. planter", "onion", "ST", 0},
                                    {4, 114, 60, 0, 0, 0.9f, "Irrig. planter", "Potato", "", 0},
                                    {4, 134, 55, 0, 0, 0.9f, "Irrig. planter", "Potato", "ST", 0},
                                    {4, 115, 90, 0, 0, 0.9f, "Irrig. planter", "veg. seed", "", 0},
                                    {4, 135, 85, 0, 0, 0.9f, "Irrig. planter", "veg. seed", "ST", 0},
                                    {8, 63, 65, 35, 9, 2.9f, "Chisel point or hoe opener", "", "", 0},
                                    {8, 60, 75, 25, 10, 1.8f, "Light double disc", "drill", "", 0},
                                    {8, 116, 90, 0, 0, 1.8f, "Light double disc", "irrig.", "", 33},
                                    {8, 117, 95, 0, 18, 1.8f, "Light double disc", "", "", 36},
                                    {8, 61, 60, 40, 11, 1.8f, "Heavy double disc", "drill", "", 0},
                                    {8, 59, 30, 70, 11, 1.8f, "Heavy double disc", "", "with legume", 0},
                                    {8, 64, 45, 55, 11, 1.8f, "Heavy double disc", "spring", "with scuffer", 0},
                                    {8, 118, 80, 0, 0, 1.8f, "Heavy double disc", "irrig.", "", 33},
                                    {8, 119, 85, 0, 18, 1.8f, "Heavy double disc", "", "", 36},
                                    {8, 120, 75, 0, 18, 1.8f, "Heavy double disc", "", "with corn residue", 36},
                                    {8, 62, 50, 50, 12, 1.8f, "Heavy double disc", "", "with scuffer", 0},
                                    {8, 65, 45, 55, 12, 1.8f, "Heavy double disc", "spring", "", 0},
                                    {8, 66, 30, 70, 12, 1.8f, "Heavy double disc", "", "with legume", 0},
                                    {8, 77, 90, 10, 18, 0.7f, "No till drill 1", "", "", 0},
                                    {8, 78, 75, 15, 10, 0.7f, "No till drill 2", "", "", 0},
                                    {16, 80, 100, 0, 18, 0.9f, "Stubble", "flail,chop,bust", "", 0},
                                    {16, 81, 65, 0, 18, 0.9f, "Stubble", "grazing", "", 0},
                                    {16, 82, 35, 0, 18, 0.9f, "Stubble", "baling", "", 0},
                                    {16, 83, 10, 0, 18, 0.9f, "Stubble", "burning", "", 0},
                                    {16, 100, 50, 0, 18, 0.9f, "Stubble", "grazing", "Corn", 0},
                                    {16, 256, 20, 80, 18, 0.9f, "Natural", "Low", "incorporation", 0},
                                    {16, 257, 50, 50, 18, 0.9f, "Natural", "Medium", "incorporation", 0},
                                    {16, 258, 80, 20, 18, 0.9f, "Natural", "High", "incorporation", 0},
                                    {64, 41, 80, 10, 10, 0.9f, "Fertilization", "shank", "", 0},
                                    {64, 135, 40, 50, 10, 0.9f, "Fertilization", "shank", "with legume", 0},
                                    {64, 42, 100, 0, 18, 0.9f, "Fertilization", "dry or drip", "", 0},
                                    {64, 111, 70, 0, 10, 0.9f, "Fertilization", "Injected", "", 0},
                                    {0, 0, 0, 0, 0, 0.0f, "", "", "", 0}};

// Kinds are compared as whole values, not as combined bits. Fertilization (64) has no case and
// falls to the empty word, as does the 0 of the closing row, so the text for code 41 starts with a
// blank: " Fertilization (shank)". A new kind added to the table without a case here would be
// worded the same way. The result is a literal and is never null.
const char *kind_word(int32_t kind) {
  switch (kind) {
    case 1:
      return "primary";
    case 2:
      return "secondary";
    case 4:
      return "Planting";
    case 8:
      return "No till drill";
    case 16:
      return "Residue";
    default:
      return "";
  }
}

}  // namespace

// Skips the leading row and leaves out the closing one, hence the start at 1 and the length less
// 2: an array of 100 rows gives 98. Both framing rows must stay in place, or the span would drop a
// real row or show an empty one. It views the static array itself, so it remains valid for the
// whole run and copies nothing.
std::span<const Field_operation_row> field_operation_rows() { return {rows + 1, std::size(rows) - 2}; }

// Searches row by row, because the table is grouped by kind and its codes are not sorted: 10, 11,
// 101, 125 and so on. The closing row's kind 0 is what stops the search for a code that is not
// there, so no real row may have kind 0; it would hide all rows after it. When a code stands twice
// the earlier row wins: 135 gives the planting row of kind 4, and the fertilization row with the
// same code is reached only through the span.
const Field_operation_row &field_operation_row(int16_t SCS_code) {
  // Starting at the leading row would end the search at once, since its kind is 0 too.
  const Field_operation_row *row = rows + 1;
  while (row->kind != 0 && row->code != SCS_code) ++row;
  // The reference is valid even when nothing was found, so callers tell a miss by kind 0. Code 0
  // also ends here, on the closing row.
  return *row;
}

// Joins the parts from left to right and leaves out the empty ones. Code 11 finds kind 1,
// "Chisel", "Straight", no last part and spacing 18, which gives: primary Chisel (Straight)
// spacing:"18. Code 255 has no spacing but a last part, which gives: secondary Pasture (grazing)
// Trampling. For an unknown code the kind word and the name are both empty, and only the blank put
// between them remains.
const char *field_operation_description(int16_t SCS_code) {
  // Static so that the returned pointer outlives the call. A caller that needs two descriptions at
  // once has to copy the first before asking for the second, because the next call overwrites the
  // text and may also move it to other memory.
  static std::string buffer;
  const Field_operation_row &row = field_operation_row(SCS_code);
  // Assigns rather than appends, which drops the text left by the previous call.
  buffer = kind_word(row.kind);
  (buffer += ' ') += row.name;
  // Looks at the first character to see whether there is a text, so each row must use "" for a
  // missing part and never a null pointer. The inner parentheses are needed because += groups from
  // the right. A qualifier may hold parentheses of its own, as code 15 shows with
  // (10-15cm(4-6inch)).
  if (*row.qualifier) ((buffer += " (") += row.qualifier) += ')';
  // Does not depend on the qualifier: code 22 has none and gives "primary Heavy disc plow with
  // legume".
  if (*row.last_part) (buffer += ' ') += row.last_part;
  // The spacing is a one-byte integer, which += alone would append as a character; to_string
  // widens it and writes the digits. Zero means no spacing and adds nothing, as for code 10.
  if (row.spacing != 0) (buffer += " spacing:\"") += std::to_string(row.spacing);
  return buffer.c_str();
}

}  // namespace Verdano
