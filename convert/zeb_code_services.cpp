/*
 * Gives units codes their text, ranks time-step codes, maps status codes to qualities and
 * overwrites the missing or not-valid values of a record. Of these, describe_units alone uses a
 * database: it scans for a definition and, finding none, composes one from the units tables.
 */
#include "convert/zeb_code_services.h"

#include <array>
#include <memory>

#include "orvex/quality/quality.h"
#include "orvex/units/units_clad.h"
#include "zeb/library/variable_format.h"

namespace ZEB {

namespace {

// Each call scans from the start again and so moves the database's reading position. The pointer
// returned leads into the record just read, so the caller takes its text before reading on.
const Units_definition *find_units_definition(Database_file &database, std::uint32_t units_code) {
  database.read_record(0);
  while (auto *record = dynamic_cast<Units_definition_format_0_record *>(
             database.read_record(code_units_definition_format_0, 1))) {
    if (record->definition.units_code.get() == units_code) return &record->definition;
  }
  return nullptr;
}

std::string binary_digits(std::uint32_t code) {
  if (code == 0) return "0";
  std::string digits;
  // Leading zeros are skipped because digits stays empty until the first 1: code 5 gives "101".
  // Zero would leave it empty, hence the early return.
  for (int bit = 31; bit >= 0; --bit)
    if (!digits.empty() || (code >> bit) & 1u) digits += ((code >> bit) & 1u) ? '1' : '0';
  return digits;
}

// Time steps from the finest to the coarsest; a code's rank is its first position.
constexpr std::array<std::uint32_t, 38> time_step_order{
    0x0000, 0x1300, 0x1400, 0x1500, 0x1643, 0x1643, 0x1642, 0x1600, 0x1301, 0x1601, 0x131E, 0x133C, 0x1700,
    0x1401, 0x1405, 0x1406, 0x1841, 0x140A, 0x140F, 0x141E, 0x141E, 0x143C, 0x1800, 0x1501, 0x1801, 0x150A,
    0x1518, 0x1900, 0x1100, 0x1140, 0x1200, 0x1210, 0x1215, 0x1219, 0x1A00, 0x1A01, 0x1A02, 0x1A03};

// Rank follows the table, not the number: 0x1900 is at 27 and 0x1100 at 28.
std::size_t time_step_rank(std::uint32_t code) {
  for (std::size_t at = 0; at < time_step_order.size(); ++at)
    if (time_step_order[at] == code) return at;
  return 0;
}

}  // namespace

std::string describe_units(Database_file &database, std::uint32_t units_code, bool short_form) {
  const Units_definition *definition = find_units_definition(database, units_code);
  // Declared out here because definition may point to it until the function returns.
  Units_definition composed;
  if (!definition) {
    const ORVEX::Units_clad units(units_code);
    // Standard: every component is a known unit (an unknown one shows as "?").
    if (units.compose_description(composed.description, composed.abbreviation) &&
        composed.abbreviation.find('?') == std::string::npos) {
      // Set before the copy into the record, since the next scan finds a definition by this code.
      composed.units_code.set(units_code);
      definition = &composed;
      if (!database.is_read_only()) {
        auto record = std::make_unique<Units_definition_format_0_record>();
        record->definition = composed;
        database.append_record(std::move(record), false);
      }
    }
  }
  if (!definition) return short_form ? "?" : "Undefined ZEB units, binary:" + binary_digits(units_code);
  if (short_form) return definition->abbreviation;
  std::string label;
  // The long label comes from the code itself; the definition only decides whether there is one.
  ORVEX::Units_clad(units_code).label_string(label);
  return label;
}

int compare_time_steps(std::uint32_t first, std::uint32_t second) {
  const std::size_t a = time_step_rank(first), b = time_step_rank(second);
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::uint8_t quality_for_status(std::uint32_t status) {
  constexpr std::array<std::uint8_t, 10> qualities{130, 138, 137, 139, 135, 134, 136, 132, 131, 133};
  // Status 1 takes the first entry, 130, and 10 the last, 133. The lower bound keeps status 0 from
  // wrapping to a huge index.
  return status >= 1 && status <= qualities.size() ? qualities[status - 1] : 0;
}

std::uint32_t replace_missing_values(Binary_data_record_cowl &record, float value, std::uint8_t quality) {
  std::uint32_t replaced = 0;
  const auto count = static_cast<std::int32_t>(record.get_num_values());
  for (std::int32_t at = 0; at < count; ++at) {
    const std::uint8_t current = record.quality_at(at);
    // The quality decides, not the number stored: a value under any other quality stays.
    if (current != ORVEX::quality_missing && current != ORVEX::quality_not_valid) continue;
    ORVEX::Quality_clad replacement(quality);
    record.set_at(at, value, replacement, true);
    ++replaced;
  }
  return replaced;
}

}  // namespace ZEB
