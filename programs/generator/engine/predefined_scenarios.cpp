// The predefined scenarios: the rows of a dBase points table, each with its
// geocoordinate, soil, identification and every field as an element,
// translated through the decode table where it has a translation.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "geodesy/coordinate_text_format.h"
#include "orvex/command/record_walk.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/string/ascii.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

namespace {

std::string key_of(const ORVEX::VV_abstract_entry &entry) {
  std::string key;
  entry.get_key(key);
  return key;
}

std::string value_of(const ORVEX::VV_abstract_entry &entry) {
  std::string value;
  entry.append_to_string(value);
  // dBase character fields are padded with blanks.
  return std::string(ORVEX::ascii::trimmed(value, " "));
}

// The field names of the table, in field order.
std::vector<std::string> field_names(const ORVEX::Data_record &record) {
  // The names come back in the table's own spelling, which lets load_dBase_table later match each
  // key against a found field with a plain ==.
  std::vector<std::string> names;
  ORVEX::for_each_section(record, [&](const ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      names.push_back(key_of(entry));
      return true;
    });
    // One section is enough: the row loop in load_dBase_table also returns false after its first
    // section, so both look at the same fields.
    return false;
  });
  return names;
}

// The first of the names the table has (exact first, then without case).
std::string find_field(const std::vector<std::string> &fields, std::initializer_list<std::string_view> names) {
  // The order of the names outranks the match of case: for LATITUDE then LAT, a table with the
  // fields "LAT" and "latitude" gives "latitude", because both passes run for one name before the
  // next is tried. An empty result means that no name was found.
  for (const std::string_view name : names) {
    for (const std::string &field : fields)
      if (field == name) return field;
    for (const std::string &field : fields)
      if (ORVEX::ascii::equal_ignoring_case(field, name)) return field;
  }
  return {};
}

}  // namespace

// A result of 0 marks two rows as duplicates. Rows with a valid point compare by place and ignore
// their IDs; rows without one compare by ID alone. A row with a point sorts before one without, so
// the two kinds never count as equal. holds_row must keep to these same rules, or the index and
// the list would disagree on what is a duplicate.
int32_t Scenarios_generator_engine::Predefined_scenario::compare(const ORVEX::Item &other) const {
  const auto *theirs = dynamic_cast<const Predefined_scenario *>(&other);
  if (!theirs) return geodesy::Geocoordinate_item::compare(other);
  const auto placed = [](const Predefined_scenario &scenario) {
    const Geocoordinate *point = scenario.coordinate.get_geocoordinate();
    return point && point->is_valid();
  };
  const bool mine = placed(*this), other_placed = placed(*theirs);
  if (mine && other_placed) return geodesy::Geocoordinate_item::compare(other);
  if (mine != other_placed) return mine ? -1 : 1;
  const int order = ID.compare(theirs->ID);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool Scenarios_generator_engine::Predefined_scenarios::holds_row(const Geocoordinate *point,
                                                                 const std::string &ID) const {
  // A row with a valid point is looked up by place only and one without by ID only, in step with
  // compare, so an ID shared with a placed row is no duplicate.
  if (point && point->is_valid()) {
    // Rows equal by geocoordinate lie within the comparison tolerance in
    // latitude: only those are compared, as the list compares them.
    const float margin = 2.0f * geocoordinate_comparison_tolerance() + 1e-3f;
    // The latitude range only narrows the candidates; compare decides. With a tolerance of 0.01
    // the margin would be 0.021, and a point at 46.52 would be checked against rows from about
    // 46.499 to 46.541. A margin below the tolerance would miss duplicates.
    const auto end = placed_rows.upper_bound(point->latitude + margin);
    for (auto at = placed_rows.lower_bound(point->latitude - margin); at != end; ++at)
      if (point_of(*at->second).compare(*point) == 0) return true;
    return false;
  }
  return unplaced_IDs.contains(ID);
}

// Only the Geocoordinate_struct part is filled in; whatever else a Geocoordinate has stays as its
// constructor left it.
Geocoordinate Scenarios_generator_engine::Predefined_scenarios::point_of(const Geocoordinate_struct &place) {
  Geocoordinate point;
  static_cast<Geocoordinate_struct &>(point) = place;
  return point;
}

// The index keeps the address of a placed row's point, not a copy, so that point must stay where
// it is for as long as holds_row may be asked. The place may be null when placed is false, as it
// is not read then.
void Scenarios_generator_engine::Predefined_scenarios::index_row(const Geocoordinate_struct *place, bool placed,
                                                                 const std::string &ID) {
  if (placed)
    placed_rows.emplace(place->latitude, place);
  else
    unplaced_IDs.insert(ID);
}

// Takes over the item: a duplicate row is deleted here and null returned, so the caller must not
// touch the item afterwards. A kept row is indexed before it is returned, so that the next one is
// checked against it.
ORVEX::Item *Scenarios_generator_engine::Predefined_scenarios::admit_unique(ORVEX::Item *item) {
  auto *row = dynamic_cast<Predefined_scenario *>(item);
  // One item of another kind ends the use of the index, which knows only rows; from then on the
  // base class decides.
  if (!row) only_rows = false;
  if (!row || !only_rows || !unique_keys) return Geocoordinates::admit_unique(item);
  const Geocoordinate *point = row->coordinate.get_geocoordinate();
  if (!holds_row(point, row->ID)) {
    index_row(point, point && point->is_valid(), row->ID);
    return item;
  }
  delete item;
  return nullptr;
}

// The slow check for when the index cannot be used: it searches the list, then unpacks and
// compares the table rows one by one, so its cost grows with the number of rows held.
bool Scenarios_generator_engine::Predefined_scenarios::holds_item(const Predefined_scenario &row) const {
  if (find_matching(&row, true)) return true;
  Predefined_scenario held;
  for (std::size_t i = 0; i < table_points.size(); ++i) {
    read_table_row(i, held);
    if (held.compare(row) == 0) return true;
  }
  return false;
}

// Turning only_rows off goes with emptying the index: later checks then take the slower ways
// through the base class or holds_item. Left on, holds_row would search an empty index and let
// duplicates in. The swaps with empty containers give the memory back, which clear() need not do
// for the hash buckets.
void Scenarios_generator_engine::Predefined_scenarios::forget_row_index() {
  only_rows = false;
  std::multimap<float, const Geocoordinate_struct *>().swap(placed_rows);
  std::unordered_set<std::string>().swap(unplaced_IDs);
#ifdef __GLIBC__
  // The index's many small nodes lie between the rows' blocks: their pages
  // go back to the system rather than stay in the run's memory.
  malloc_trim(0);
#endif
}

namespace {

// A row's text: numbers as 7 bits a byte (the high bit: more follow), a
// text as its length and its bytes.
void put_number(std::string &out, std::size_t n) {
  // The lowest 7 bits go first: 300 is written as the bytes AC 02, since 300 & 7F is 2C, marked
  // with the high bit, and 300 >> 7 is 2. Zero still takes one byte.
  for (; n >= 0x80; n >>= 7) out += static_cast<char>((n & 0x7F) | 0x80);
  out += static_cast<char>(n);
}

void put_text(std::string &out, std::string_view text) {
  put_number(out, text.size());
  out.append(text);
}

// Undoes put_number and moves the view past the bytes it read: AC 02 gives 44 + (2 << 7) = 300. An
// empty view gives 0.
std::size_t take_number(std::string_view &in) {
  std::size_t n = 0;
  for (unsigned shift = 0; !in.empty(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) break;
  }
  return n;
}

// The result is a view into the row's packed text, not a copy, so it is good only while that text
// lives; read_table_row assigns it to strings at once.
std::string_view take_text(std::string_view &in) {
  const std::size_t size = std::min(take_number(in), in.size());
  const std::string_view text = in.substr(0, size);
  in.remove_prefix(size);
  return text;
}

}  // namespace

// Packs a row as ID, soil ID, soil area, then the undecoded and the decoded elements, each list
// led by its count. read_table_row takes the parts back in this order without any tags, so a
// change here needs the same change there. The row must already have a geocoordinate, as it is
// read without a null check.
void Scenarios_generator_engine::Predefined_scenarios::append_table_row(const Predefined_scenario &row) {
  std::string text;
  put_text(text, row.ID);
  put_text(text, row.soil_ID);
  // The soil area: a 0 byte for none (all bits clear), else a 1 byte and its 4 bytes.
  char area[sizeof row.soil_area];
  // The test is on the bits, not the value: 0.0 packs to the single 0 byte, while a negative zero
  // has its sign bit set and is stored in full.
  std::memcpy(area, &row.soil_area, sizeof area);
  const bool has_area = std::any_of(std::begin(area), std::end(area), [](char byte) { return byte != 0; });
  text += static_cast<char>(has_area);
  if (has_area) text.append(area, sizeof area);
  // Each field name is stored once in table_fields and rows refer to it by position: the first new
  // name gets 0, the next 1. Packed rows hold these numbers, so table_fields may grow at its end
  // but must not be reordered or shortened while rows exist.
  const auto field_index = [this](const std::string &name) {
    const auto at = std::find(table_fields.begin(), table_fields.end(), name);
    if (at != table_fields.end()) return static_cast<std::size_t>(at - table_fields.begin());
    table_fields.push_back(name);
    return table_fields.size() - 1;
  };
  for (const auto *elements : {&row.undecoded_elements, &row.decoded_elements}) {
    put_number(text, elements->size());
    for (const Predefined_scenario::Potential_scenario_element &element : *elements) {
      put_number(text, field_index(element.field_name));
      put_text(text, element.value);
    }
  }
  table_points.push_back(*row.coordinate.get_geocoordinate());  // only the numbers: a row's point has no format
  table_texts.push_back(text);
  if (has_coordinate_field) table_formats.push_back(row.coordinate_format);
}

// Overwrites all that append_table_row stored, including values that were empty, so that callers
// can reuse one object for many rows without anything of the last row showing through.
void Scenarios_generator_engine::Predefined_scenarios::read_table_row(std::size_t i, Predefined_scenario &row) const {
  row.provide_geocoordinate() = point_of(table_points[i]);
  std::string_view text = table_texts[i];
  row.ID = take_text(text);
  row.soil_ID = take_text(text);
  row.soil_area = 0.0f;
  // The area needs its mark and 4 more bytes, so at least 5 must be left. They are copied with
  // memcpy because they lie at any offset in the text, not aligned for a float.
  if (!text.empty() && text.front() == 1 && text.size() > sizeof row.soil_area) {
    std::memcpy(&row.soil_area, text.data() + 1, sizeof row.soil_area);
    text.remove_prefix(1 + sizeof row.soil_area);
  } else if (!text.empty()) {
    text.remove_prefix(1);
  }
  for (auto *elements : {&row.undecoded_elements, &row.decoded_elements}) {
    // Elements kept from the row before are reused by the resize, and the loop then sets both
    // members of each.
    elements->resize(take_number(text));
    for (Predefined_scenario::Potential_scenario_element &element : *elements) {
      element.field_name = table_fields[take_number(text)];
      element.value = take_text(text);
    }
  }
  row.coordinate_format = table_formats.empty() ? std::nullopt : table_formats[i];
}

// Visits the list's own items first, then the table's rows, and stops with false as soon as the
// callback returns false.
bool Scenarios_generator_engine::Predefined_scenarios::for_each(
    const std::function<bool(Predefined_scenario &)> &each) const {
  auto items = iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (auto *scenario = dynamic_cast<Predefined_scenario *>(item); scenario && !each(*scenario)) return false;
  // One object serves for all table rows: the callback must copy what it wants to keep, and what
  // it changes in the object is not written back to the table.
  Predefined_scenario row;
  for (std::size_t i = 0; i < table_points.size(); ++i) {
    read_table_row(i, row);
    if (!each(row)) return false;
  }
  return true;
}

// Appends the table's rows to those already held and returns scenario_count(), not the number
// added by this table. Failure to open the table gives nullopt, which is distinct from a table
// that adds no rows.
std::optional<uint32_t> Scenarios_generator_engine::Predefined_scenarios::load_dBase_table(
    const std::filesystem::path &file_name) {
  const std::string name = file_name.string();
  if (generator_arguments.verbosity > 2)
    generator_arguments.log << "info: loading geocoordinates from " << '\n' << name << '\n';
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) {
    generator_arguments.errors << "error: the points table does not exist: " << name << std::endl;
    return std::nullopt;
  }
  ORVEX::Data_source_dBase table(name, 1);
  std::unique_ptr<ORVEX::Generic_data_record> record;
  // A table that does not open leaves the record null, so both failures end in the one error
  // below.
  if (table.initialize()) record = table.render_generic_record();
  if (!record) {
    generator_arguments.errors << "error: unabled to setup geocoordinates/points file in:" << name << '\n'
                               << "info: perhaps not a valid DBF file, or it may be locked (by Excel?)." << std::endl;
    return std::nullopt;
  }
  const std::vector<std::string> fields = field_names(*record);
  // The names in each list stand in order of preference, and SOIL is taken before MUKEY, the
  // configured ID field before NAME.
  const std::string coordinate_field = find_field(fields, {"COORDINATE", "ISO6709"});
  const std::string latitude_field = find_field(fields, {"LATITUDE", "LAT", "YCOORD"});
  const std::string longitude_field = find_field(fields, {"LONGITUDE", "LONG", "LON", "XCOORD"});
  const std::string elevation_field = find_field(fields, {"ELEVATION", "ELEV"});
  std::string soil_field = find_field(fields, {"SOIL"});
  if (soil_field.empty()) soil_field = find_field(fields, {"MUKEY"});
  std::string ID_field = find_field(fields, {generator_arguments.ID_field_name});
  if (ID_field.empty()) ID_field = find_field(fields, {"NAME"});
  const std::string soil_area_field = find_field(fields, {"SOILAREA"});
  has_ID_field = !ID_field.empty();
  has_coordinate_field = !coordinate_field.empty();
  if (!has_ID_field && coordinate_field.empty() && latitude_field.empty() && longitude_field.empty())
    generator_arguments.errors
        << "warn: no geocoordinate field(s) found in:" << name << '\n'
        << "info: not an error because each records could simply represent a point by ID or UTM coordinate."
        << std::endl;

  uint32_t rows = 0;
  uint32_t appended = 0;
  for (bool positioned = table.goto_first(); positioned; positioned = table.goto_next()) {
    // A record that cannot be read is passed over before it is counted in rows.
    if (!table.get(*record)) continue;
    ++rows;
    // The row read into an object of its own; a row kept goes into the table's rows.
    Predefined_scenario scenario;
    Geocoordinate &point = scenario.provide_geocoordinate();
    // Stays null when the ID is blank, so that no point is worked out from a missing number. It
    // points into the shared record, which the next row overwrites.
    const ORVEX::VV_abstract_entry *ID_entry = nullptr;
    ORVEX::for_each_section(*record, [&](const ORVEX::VV_Section &section) {
      ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
        const std::string key = key_of(entry);
        // A blank number is no value: nothing of the row, not the value of
        // an earlier one the record still holds.
        const bool given = entry.is_encountered();
        const std::string value = given ? value_of(entry) : std::string();
        const uint32_t type = entry.get_type();
        if (ORVEX::ascii::equal_ignoring_case(key, soil_field) && type == ORVEX::VV_type::string)
          scenario.soil_ID = value;
        if (ORVEX::ascii::equal_ignoring_case(key, ID_field)) {
          scenario.ID = value;
          if (given) ID_entry = &entry;
        }
        if (ORVEX::ascii::equal_ignoring_case(key, soil_area_field) && type == ORVEX::VV_type::float32 && given)
          scenario.soil_area = std::strtof(value.c_str(), nullptr);
        // Elements: decoded when a decode section of this field maps the value.
        bool decoded = false;
        // The section name must equal the field name exactly, case included, unlike the soil and
        // ID fields above. A value without a translation is kept as it stands among the undecoded
        // elements.
        ORVEX::for_each_section(generator_arguments.decode, [&](const ORVEX::VV_Section &decode_section) {
          if (decode_section.get_name() != key) return true;
          ORVEX::for_each_entry_of(decode_section, [&](ORVEX::VV_abstract_entry &translation) {
            if (key_of(translation) != value) return true;
            scenario.decoded_elements.push_back({key, value_of(translation)});
            decoded = true;
            return false;
          });
          return true;
        });
        if (!decoded) scenario.undecoded_elements.push_back({key, value});
        if (!coordinate_field.empty() && key == coordinate_field && type == ORVEX::VV_type::string) {
          geodesy::Coordinate_text_format format;
          // The format is kept only when the text was understood; otherwise the row's
          // coordinate_format stays unset.
          if (geodesy::set_from_coordinate_text(point, value, format)) scenario.coordinate_format = format;
        }
        // Only float fields set the point here; a latitude column of another type still becomes an
        // element but gives no coordinate.
        if (type == ORVEX::VV_type::float32 && given) {
          const float number = std::strtof(value.c_str(), nullptr);
          if (key == latitude_field) point.set_latitude_dec_deg(number);
          if (key == longitude_field) point.set_longitude_dec_deg(number);
          if (key == elevation_field) point.set_elevation_meter(number);
        }
        return true;
      });
      return false;
    });
    // A numeric identification holds the latitude and longitude in hundredths.
    if (!point.is_valid() && ID_entry && ID_entry->get_type() == ORVEX::VV_type::int32) {
      // For 465211748, n / 100000 is 4652, so latitude 46.52, and n % 100000 is 11748, so
      // longitude -117.48: the longitude is always taken as west. This comes after all fields are
      // read, so a valid point from the coordinate fields wins over the ID.
      const auto n = static_cast<uint32_t>(std::strtoll(value_of(*ID_entry).c_str(), nullptr, 10));
      point.set_latitude_dec_deg(static_cast<float>((n / 100000) * 0.01));
      point.set_longitude_dec_deg(static_cast<float>(-((n % 100000) * 0.01)));
    }
    // The check comes before the row is stored, or the row would find itself. The index answers
    // while only rows are held, the full search otherwise; without unique_keys duplicates are
    // kept.
    if (unique_keys && only_rows && holds_row(&point, scenario.ID)) continue;
    if (unique_keys && !only_rows && holds_item(scenario)) continue;
    append_table_row(scenario);
    // The address given is that of the stored point, since the local one is gone at the end of
    // this pass.
    if (unique_keys && only_rows) index_row(&table_points.back(), point.is_valid(), scenario.ID);
    ++appended;
  }
  const std::size_t held = scenario_count();
  if (held < appended || held < rows)
    generator_arguments.log << "warn: duplicate geocoordinates found, unique=" << held << '\n';
  if (generator_arguments.verbosity > 1)
    generator_arguments.log << "info: unique valid records encountered=" << held << " out of=" << rows << '\n';
  return static_cast<uint32_t>(held);
}

}  // namespace VD
