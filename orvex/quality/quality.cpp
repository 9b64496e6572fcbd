/*
 * Implements quality codes as integers whose ranges carry the meaning, together with their text
 * form and the arithmetic for derived values. The cowl reads and writes a variable owned
 * elsewhere, and the clad supplies that variable itself, so both share one set of methods.
 * Derivation works on the bits of the code: it raises the low four and keeps the source kind above
 * them.
 */
#include "orvex/quality/quality.h"

namespace {

constexpr int32_t not_valid_code = ORVEX::quality_not_valid;
constexpr int32_t unknown_code = ORVEX::quality_unknown;

// Labels of the kinds; the table ends at the empty label of kind 7.
const char *const kind_labels[] = {"measured",  "calculated", "interpolated", "other", "estimated", "forecasted",
                                   "generated", "",           nullptr};
// Used for both halves of a derived label. It needs no null at the end, because it is indexed only
// with 0 to 7 and never scanned.
const char *const kind_short_labels[] = {"msrd.", "calc.", "intrp.", "other", "est.", "frcst.", "gen.", ""};

// Null means that the code has no name of its own, and compose_label then goes by its range.
const char *named_code_label(int32_t code) {
  switch (code) {
    case ORVEX::quality_not_valid:
      return "invalid";
    case ORVEX::quality_out_of_range:
      return "out of range";
    case ORVEX::quality_missing:
      return "missing (may be optional)";
    case 131:
      return "warning: out of range";
    case 132:
      return "warning: out of range (low)";
    case 133:
      return "warning: out of range (high)";
    case 137:
      return "error: out of range";
    case 138:
      return "error: out of range (low)";
    case 139:
      return "error: out of range (high)";
    case ORVEX::quality_unknown:
      return "unknown";
    default:
      return nullptr;
  }
}

}  // namespace

namespace ORVEX {

bool Quality::is_zero_code() const { return get_code() == 0; }
bool Quality::is_valid() const { return get_code() < not_valid_code; }
bool Quality::is_real() const {
  const int32_t code = get_code();
  return code >= 0 && code <= 3;
}
bool Quality::is_usable() const { return is_real(); }
// The base has no code to change; it only answers the code that stands for not valid.
int32_t Quality::invalidate(bool) { return not_valid_code; }
int32_t Quality::get_code() const { return not_valid_code; }

Quality_cowl::Quality_cowl(int32_t &code_variable) : Enum_abstract(kind_labels), code(&code_variable) {
  // Set in the body because the member belongs to the virtual base. From here on the fast
  // accessors reach the variable directly, so it must be the same one that code points to.
  plain_code = code;
}

bool Quality_cowl::is_unknown() const { return *code == unknown_code; }

// Without force, 2 stays 2, while 4 and the derived code 17 both become 128.
int32_t Quality_cowl::invalidate(bool force) {
  if (force || !(*code >= 0 && *code <= 3)) *code = not_valid_code;
  return *code;
}

Quality &Quality_cowl::assign_quality(const Quality &other) {
  *code = other.get_code();
  return *this;
}

std::string Quality_cowl::compose_label() const {
  const int32_t value = *code;
  if (const char *named = named_code_label(value)) return named;
  if (value >= 0 && value < 8) return kind_labels[value];
  if (value >= 8 && value < 128) {
    // Code 18 is 0x12: derivation 2 from source 1, giving "intrp. from calc.". Code 25 is 0x19,
    // and a derivation of 8 or more reads "derived from calc.".
    const int32_t derivation = value & 0x0F;
    const int32_t source = (value >> 4) & 0x07;
    std::string label = derivation >= 8 ? "derived" : kind_short_labels[derivation];
    label += " from ";
    label += kind_short_labels[source];
    return label;
  }
  // Codes that are not valid and have no name of their own.
  return "invalid";
}

// The base is built before own_code has a value. That works because it only stores the address and
// does not read the code.
Quality_clad::Quality_clad(int32_t initial_code) : Quality_cowl(own_code), own_code(initial_code) {}

// A copy binds to its own code, never to the original's.
Quality_clad::Quality_clad(const Quality_clad &other)
    : Quality(other), Quality_cowl(own_code), own_code(other.own_code) {}

Quality_clad &Quality_clad::operator=(const Quality_clad &other) {
  // Copies the number alone. A memberwise assignment would also copy the base's pointers and bind
  // this object to the other's code.
  own_code = other.own_code;
  return *this;
}

Quality_clad::~Quality_clad() = default;

const Quality &worse_quality(const Quality &a, const Quality &b) { return a.get_code() > b.get_code() ? a : b; }

int32_t derived_quality(const Quality &quality, uint8_t steps) { return derived_quality(quality.get_code(), steps); }

int32_t derived_quality(int32_t code, uint8_t steps) {
  // Returned at full width: 300 stays 300 here, whereas the call below would keep only the low
  // eight bits, 44.
  if (code >= 128) return code;
  return ZEB_XXX_from_quality(code, steps);
}

}  // namespace ORVEX

uint8_t ZEB_XXX_from_quality(int32_t quality, uint8_t increment) {
  if (quality < 0 || quality >= 128) return static_cast<uint8_t>(quality & 0xFF);
  // A plain kind is its own source with no derivations yet. Code 1 raised by 1 gives 1 * 16 + 1 =
  // 17, and 17 raised by 1 gives 18.
  const int32_t source = quality < 8 ? quality : (quality >> 4) & 0x07;
  const int32_t start = quality < 8 ? 0 : quality & 0x0F;
  int32_t derivation = (start + increment) % 256;
  // Without this limit a sixteenth step would carry into the source bits. Code 31, source 1 with
  // 15 derivations, stays 31 when raised by 1.
  if (derivation > 15) derivation = 15;
  return static_cast<uint8_t>(source * 16 + derivation);
}

// A measured value, code 0, becomes 1, which is the plain code for calculated; a calculated one
// becomes 17.
uint8_t ZEB_calculated_from(int32_t quality) { return ZEB_XXX_from_quality(quality, 1); }
