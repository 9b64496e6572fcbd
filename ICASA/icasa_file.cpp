/*
 * Reads a text file of soil or weather data into units, which hold groups, which hold clusters of
 * columns. File::read cuts the stream into lines, and take_line uses the first character of a line
 * to open or close these levels or to pass the line to the current block. A cluster turns its
 * header into dictionary columns once, then splits its data lines by position. The current
 * pointers of File, unit and group must be cleared from the inside out, while the finished objects
 * stay in their owners' lists.
 */
#include "ICASA/icasa_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ICASA/soil_unit.h"
#include "ICASA/weather_unit.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace ICASA {

namespace {

// Lookups return pointers into this table, which lasts as long as the program. The first row has
// an empty code, so an empty column name finds it instead of counting as unknown.
constexpr Variable_definition dictionary[] = {
    {"", "", "", 14, 0x0},
    {"ELEV", "Elevation (m)", ".", 7, 0x2000},
    {"INSI", "Institute+site (code)", ".", 14, 0x0},
    {"RAIN", "Daily precipitation (incl.snow) (mm/day)", ".", 7, 0x2043},
    {"REFHT", "Reference height,weather measurements (m)", ".", 7, 0x2000},
    {"RHUM", "Relative humidity (%)", "%", 7, 0x3},
    {"SALB", "Albedo (fraction)", ".", 7, 0x18},
    {"SCS_CLASS", "Soil Conservation System class (text)", ".", 14, 0x0},
    {"SITE", "Site at which measurements made (text)", ".", 14, 0x0},
    {"SLAL", "Aluminum", ".", 7, 0x0},
    {"SLB", "Depth to base of layer (cm)", ".", 5, 0x2042},
    {"SLBDM", "Bulk density,moist (g/cm3)", ".", 7, 0x30C20600},
    {"SLBS", "Base saturation (cmol/kg)", ".", 7, 0x6830542},
    {"SLCA", "CaCO3 content (g/kg)", ".", 7, 0x6830600},
    {"SLCDL", "Soil C depth limit for interpretation (cm)", "SOIL C DLIMIT", 7, 0x2042},
    {"SLCEC", "Cation exchange capacity (cmol/kg)", ".", 7, 0x6830542},
    {"SLCF", "Coarse fraction (>2 mm) (%)", ".", 7, 0x3},
    {"SLCL", "Clay (<0.002 mm) (%)", ".", 7, 0x3},
    {"SLCM", "Color,moist (Munsell hue)", ".", 5, 0x0},
    {"SLDN", "Denitrification factor (0-1)", ".", 7, 0x12},
    {"SLDP", "Soil depth (cm)", ".", 5, 0x2042},
    {"SLDR", "Drainage rate (fraction/day)", ".", 7, 0x0},
    {"SLDUL", "Soil water at drained upper limit (cm3/cm3)", ".", 7, 0x30C23042},
    {"SLEC", "Electric conductivity (seimen)", ".", 7, 0x7700},
    {"SLFE", "Iron", ".", 7, 0x0},
    {"SLKE", "Potassium, exchangeable (cmol/kg)", ".", 7, 0x6830542},
    {"SLLL", "Soil water at lower limit (cm3/cm3)", ".", 7, 0x3042},
    {"SLMG", "Magnesium (cmol/kg)", ".", 7, 0x6830542},
    {"SLMH", "Master soil horizon (code)", ".", 5, 0x0},
    {"SLMN", "Manganese", ".", 7, 0x0},
    {"SLNA", "Sodium (cmol/kg)", ".", 7, 0x6830542},
    {"SLNF", "Mineralization factor (0-1)", ".", 7, 0x12},
    {"SLNI", "Total soil nitrogen (g/kg)", ".", 7, 0x6830600},
    {"SLOC", "Soil organic carbon,total (t/ha)", "SOIL OC t/ha", 7, 0x2A820606},
    {"SLPA", "Phosphorus isotherm A (mmol/kg)", ".", 7, 0x543},
    {"SLPB", "Phosphorus iostherm B (mmol/l)", ".", 7, 0x543},
    {"SLPF", "Photosynthesis factor (0-1)", ".", 7, 0x12},
    {"SLPHB", "Soil pH in buffer (#)", ".", 7, 0x20},
    {"SLPHW", "Soil pH in water (#)", ".", 7, 0x20},
    {"SLPO", "Phosphorus, organic (mg/kg)", ".", 7, 0x6830643},
    {"SLPT", "Phosphorus, total (mg/kg)", ".", 7, 0x6830643},
    {"SLPX", "Phosphorus, extractable (mg/kg)", ".", 7, 0x6830643},
    {"SLRGF", "Root growth factor (0-1)", ".", 7, 0x12},
    {"SLRO", "Runoff curve (Soil Conservation Service #)", ".", 7, 0x0},
    {"SLSAT", "Soil water at saturation (cm3/cm3)", ".", 7, 0x30C23042},
    {"SLSI", "Silt (0.05 to 0.002 mm) (%)", ".", 7, 0x3},
    {"SLSKS", "Sat.hydraulic conductivity,macropore (cm/h)", ".", 7, 0x18802042},
    {"SLSU", "Sulphur", ".", 7, 0x0},
    {"SLTX", "Soil texture (code)", ".", 14, 0x0},
    {"SLU1", "Evaporation limit (mm)", ".", 7, 0x2043},
    {"SLWP", "Soil water at wilt point (cm3/cm3)", ".", 7, 0x3042},
    {"SOILLAT", "Latitude or equiv (degrees decimals;+ve north)", ".", 7, 0x4003},
    {"SOILLONG", "Longitude or equiv (degrees decimals;+ve east)", ".", 7, 0x4004},
    {"SOIL_CLASS", "Soil class (local) or site description (text)", ".", 14, 0x0},
    {"SRAD", "Daily solar radiation (MJ/m2.d)", ".", 7, 0x28804C06},
    {"TAMP", "Temperature amplitude,monthly averages (°C)", ".", 7, 0x100},
    {"TAV", "Temperature average for whole year (°C)", ".", 7, 0x100},
    {"TDEW", "Daily dewpoint temperature (°C)", "DEWPONT C", 7, 0x100},
    {"TEMHT", "Temperature measurement height (cm)", ".", 7, 0x2042},
    {"TMAX", "Daily temperature maximum (°C)", ".", 7, 0x100},
    {"TMIN", "Daily temperature minimum (°C)", ".", 7, 0x100},
    {"VPRS", "Vapor pressure (hPa)", "hPa", 7, 0x5802},
    {"WBDAY", "Beginning weather record day of year (DOY)", ".", 5, 0x1040},
    {"WBYR", "Beginning weather record year (Year)", ".", 5, 0x1A00},
    {"WEDAY", "Weather record day (DOY)", ".", 5, 0x1040},
    {"WELEV", "Elevation of weather station (m)", ".", 7, 0x2000},
    {"WEYR", "Weather record year (Year in full)", ".", 5, 0x1A00},
    {"WIND", "Daily wind speed (m/d)", ".", 7, 0x2000},
    {"WNDHT", "Wind measurement height (m)", ".", 7, 0x2000},
    {"WTDAY", "Ending weather record day (DOY)", ".", 5, 0x1040},
    {"WTHLAT", "Latitude (degrees decimals;+ve north)", ".", 7, 0x4004},
    {"WTHLONG", "Longitude (degrees decimals;+ve east)", ".", 7, 0x4003},
    {"WTYR", "Ending weather record year (Year)", ".", 5, 0x1A00},
    {"SCS FAMILY", "Special case for WISE (or older soil files?)", "SCS FAMILY", 14, 0x0},
    {"COUNTRY", "Country name? COUNTRY Special case for WISE ", "COUNTRY", 14, 0x0},
    {"SLSOURCE", "Soil source?", "SLSOURCE", 14, 0x0},
    {"SLDESCRIP", "Soil description?", "SLDESCRIP", 14, 0x0},
    {"SMHB", "????", "SMHB", 14, 0x0},
    {"SMPX", "????", "SMPX", 14, 0x0},
    {"SMKE", "????", "SMKE", 14, 0x0},
    {"LAT", "Latitude or equiv (degrees decimals;+ve north)", ".", 7, 0x4003},
    {"LONG", "Longitude or equiv (degrees decimals;+ve east)", ".", 7, 0x4004},
    {"DATE", "Date (of weather record YYDDD)", ".", 9, 0x1001},
};

// The aliases that reach a dictionary entry; the file's other aliases name
// codes the dictionary does not hold, which reads as an unknown code.
constexpr struct {
  // Looked up after the dictionary, so a code found there is not redirected.
  const char *alias;
  // Should be a code of the dictionary: the lookup starts again with it, and an entry that named
  // itself would recurse without end.
  const char *target;
} aliases[] = {{"AMP", "TAMP"},   {"DEWP", "TDEW"},  {"DTR", "SRAD"},   {"SCDD", "SLCDL"}, {"SCOM", "SLCM"},
               {"SOCD", "SLOC"},  {"SLALB", "SALB"}, {"SDUL", "SLDUL"}, {"SSAT", "SLSAT"}, {"SRGF", "SLRGF"},
               {"SSKS", "SLSKS"}, {"SBDM", "SLBDM"}, {"SLHW", "SLPHW"}, {"SLHB", "SLPHB"}, {"SCEC", "SLCEC"}};

// The C library's white space in the "C" locale.
bool is_space(char c) { return blank_bytes[static_cast<unsigned char>(c)]; }

// The limit counts bytes; a shorter text comes back whole.
std::string cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

// Gives a list such as "a","b". An empty text still adds its pair of quotes, so the next entry
// gets its comma.
void append_quoted(std::string &list, std::string_view text) {
  if (!list.empty()) list += ',';
  list += '"';
  list += text;
  list += '"';
}

}  // namespace

std::span<const Variable_definition> variable_dictionary() { return dictionary; }

// The match is exact, including case. "DTR" is not in the dictionary, so its alias leads to a
// second search for "SRAD"; null means that neither table knows the code.
const Variable_definition *find_variable_definition(std::string_view code) {
  for (const Variable_definition &entry : dictionary)
    if (code == entry.code) return &entry;
  for (const auto &pair : aliases)
    if (code == pair.alias) return find_variable_definition(pair.target);
  return nullptr;
}

namespace {

// The text as a terminated string for the C library (value texts are cut to
// the model's token length).
struct Terminated {
  // strtol and strtod need a closing null character, which a string_view does not promise. Longer
  // text is cut to fit the buffer.
  explicit Terminated(std::string_view text) {
    const std::size_t length = std::min(text.size(), sizeof buffer - 1);
    text.copy(buffer, length);
    // string_view::copy writes no terminator of its own.
    buffer[length] = '\0';
  }
  char buffer[max_token_length + 2];
};

}  // namespace

namespace {

// A whole decimal number (a leading "+" allowed).
bool is_number_text(std::string_view text) {
  // std::from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12.5" passes, while "12.5x" and an empty text fail.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Reads the leading digits: "12abc" gives 12 and a text without digits 0. The temporary buffer
// lives until the call has returned.
long text_to_long_generally(std::string_view text) { return std::strtol(Terminated(text).buffer, nullptr, 10); }

double text_to_double(std::string_view text) {
  // The plain decimal forms of value texts take the fast conversion, which
  // reads them as strtod does; any other text is left to strtod.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Only a text read to its end is accepted here. With "0x10" from_chars stops after the 0, so
  // strtod gets the text and reads it as hexadecimal 16.
  if (error == std::errc() && end == digits.data() + digits.size()) return value;
  return std::strtod(Terminated(text).buffer, nullptr);
}

// ---- Blocks -----------------------------------------------------------------

Data_block::Data_block(std::string_view name, std::string_view ID, std::string_view description)
    : name(cut(name, max_name_length)),
      ID(cut(ID, max_name_length)),
      description(description.empty() ? this->ID : cut(description, max_description_length)) {}

void Data_block::take_comment(std::string_view comment) { append_quoted(comments, comment); }

// Keeps the raw line, which is what a unit or group does with lines that have no column header
// above them. Data_cluster_scalar splits its lines instead, and calls this too if line texts are
// kept.
void Data_block::take_data_line(std::string_view line) { append_quoted(data_lines, line); }

// Columns are found by position, so the order of the codes in the header decides which field of a
// data line belongs to which variable.
Data_cluster_scalar::Data_cluster_scalar(std::string_view header) : Data_block("", "", "") {
  description = cut(header, max_description_length);
  std::size_t at = 0;
  while (true) {
    while (at < header.size() && is_space(header[at])) ++at;
    std::string_view code;
    // This code contains a blank and would otherwise be split in two. It is recognised only as the
    // last code of the header, with nothing after it.
    if (header.substr(at) == "SCS FAMILY") {
      code = header.substr(at);
      at = header.size();
    } else {
      const std::size_t start = at;
      while (at < header.size() && !is_space(header[at])) ++at;
      code = header.substr(start, at - start);
    }
    // An unknown code is stored as null rather than left out, so the columns after it still line
    // up with their fields. Codes beyond max_columns are dropped.
    if (columns.size() < max_columns) columns.push_back(find_variable_definition(code.substr(0, max_token_length)));
    // Tested after a column has been added, so even an empty header gives one column, that of the
    // empty code. Blanks at the end of a header add such a column too.
    if (at >= header.size()) break;
  }
  // split_line takes the number of fields from values, so this size must equal that of columns.
  values.resize(columns.size());
  // The starting quality of a column, which stays until a missing marker is met in it.
  column_quality.assign(columns.size(), 191);
}

void Data_cluster_scalar::take_data_line(std::string_view line) {
  split_line(line);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A column with an unknown code has no definition to pass on; its field is skipped.
    if (!columns[i]) continue;
    // The mark belongs to the column, not to the line: a later line with a real value does not
    // take it back. The text is still passed on below.
    if (is_missing_marker(fields[i])) column_quality[i] = quality_missing;
    take_column_value(*columns[i], fields[i]);
  }
}

// The fields are views into the line, and the reader reuses that memory for later lines, so they
// hold only while this line is being handled. What must last is copied into values.
void Data_cluster_scalar::split_line(std::string_view line) {
  if (keeps_line_texts) Data_block::take_data_line(line);
  fields.resize(values.size());
  Value_texts texts(line);
  // The header fixes how many texts are taken; any further ones on the line are not read.
  for (std::string_view &field : fields) field = texts.next();
  if (keeps_line_texts)
    for (std::size_t i = 0; i < values.size(); ++i) values[i].assign(fields[i]);
}

// Empty texts and missing markers are accepted as they are. Other texts that are not numbers are
// copied with their line number, which take_line sets before it passes the line on, until the list
// reaches its limit.
void Data_cluster_scalar::note_unless_number(const Variable_definition &definition, std::string_view text) {
  if (text.empty() || is_missing_marker(text) || is_number_text(text)) return;
  if (unreadable_values.size() < max_unreadable_values)
    unreadable_values.push_back({data_line_number, definition.code, std::string(text)});
}

std::unique_ptr<Data_cluster_scalar> Data_group::provide_cluster(std::string_view header) {
  return std::make_unique<Data_cluster_scalar>(header);
}

// The raw pointer is taken before ownership moves into clusters, and it stays good as that list
// grows. If provide_cluster gives null, nothing is stored and the caller gets null.
Data_cluster_scalar *Data_group::start_cluster(std::string_view header) {
  std::unique_ptr<Data_cluster_scalar> cluster = provide_cluster(header);
  current_cluster = cluster.get();
  if (cluster) clusters.push_back(std::move(cluster));
  return current_cluster;
}

// Ends the cluster without destroying it: the group still owns it, and a second call returns null.
Data_cluster_scalar *Data_group::finish_cluster() { return std::exchange(current_cluster, nullptr); }

// The unit owns the group; the returned pointer stays valid when the list grows, because the list
// holds pointers to the groups.
Data_group *Data_unit::provide_group(std::string_view name, std::string_view ID, std::string_view description) {
  groups.push_back(std::make_unique<Data_group>(name, ID, description));
  return groups.back().get();
}

Data_group *Data_unit::start_group(std::string_view name, std::string_view ID, std::string_view description) {
  return current_group = provide_group(name, ID, description);
}

// Returns the group just ended, or null if none was open.
Data_group *Data_unit::finish_group() { return std::exchange(current_group, nullptr); }

// ---- The file ---------------------------------------------------------------

Block_line split_block_line(std::string_view text) {
  // "SOIL:ID1 Clay loam" gives the name "SOIL", the ID "ID1" and the description "Clay loam".
  Block_line result;
  std::string token;
  bool after_colon = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') {
      // Drops one blank before the first colon, so "SOIL :ID1" has the name "SOIL" as well.
      if (!after_colon && !token.empty() && token.back() == ' ') token.pop_back();
      // A further colon before the next blank replaces the name: "A:B:C" ends with the name "B"
      // and the ID "C".
      result.name = cut(token, max_name_length);
      token.clear();
      after_colon = true;
      continue;
    }
    // The first blank after a colon ends the ID, and the rest of the text is taken as it stands,
    // including later colons.
    if (after_colon && c == ' ') {
      result.ID = cut(token, max_name_length);
      result.description = cut(text.substr(i + 1), max_description_length);
      return result;
    }
    // Stops a long text from growing the token beyond what the cuts can use.
    if (token.size() <= max_description_length) token += c;
  }
  // Reached when no blank follows the colon: "SOIL:ID1" gives the ID "ID1" and leaves the
  // description empty.
  if (after_colon) {
    if (result.ID.empty())
      result.ID = cut(token, max_name_length);
    else
      result.description = cut(token, max_description_length);
    return result;
  }
  // No colon (the DSSAT profile lines): the first field is the ID, the rest
  // of the line after the blanks that follow it the description.
  const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  // Searches that find nothing return npos; min turns it into the end of the text, so substr stays
  // in range and a blank line gives empty parts.
  const std::size_t end = std::min(text.find(' ', start), text.size());
  result.ID = cut(text.substr(start, end - start), max_name_length);
  const std::size_t rest = std::min(text.find_first_not_of(' ', end), text.size());
  result.description = cut(text.substr(rest), max_description_length);
  return result;
}

File::File(const std::string &file_name, std::string_view default_unit_name)
    : default_unit_name(default_unit_name), default_group_name(default_unit_name), stream(owned_stream) {
  // A folder, FIFO or device is never opened (nor waited on).
  platform::os::open_regular(file_name, owned_stream);
}

// The stream is held by reference, so the caller must keep it alive until reading is done.
File::File(std::istream &stream, std::string_view default_unit_name)
    : default_unit_name(default_unit_name), default_group_name(default_unit_name), stream(stream) {}

File::~File() = default;

// A stream passed in by the caller counts as open; only the file opened here is asked for its
// state.
bool File::is_open() const { return &stream != &owned_stream || owned_stream.is_open(); }

// An open unit is returned as it is and the arguments are ignored, so close_unit has to come first
// when a new one is wanted. The name must match exactly; one other than "SOIL" or "WEATHER" gives
// a plain Data_unit.
Data_unit *File::provide_unit(std::string_view name, std::string_view ID, std::string_view description) {
  if (current_unit) return current_unit;
  if (name == "SOIL") {
    soil_units.push_back(std::make_unique<Soil_unit>(ID, description));
    current_unit = soil_units.back().get();
  } else if (name == "WEATHER") {
    weather_units.push_back(std::make_unique<Weather_unit>(ID, description));
    current_unit = weather_units.back().get();
  } else {
    other_units.push_back(std::make_unique<Data_unit>(name, ID, description));
    current_unit = other_units.back().get();
  }
  return current_unit;
}

// current_block is left alone here; the callers set or clear it afterwards.
void File::finish_cluster() {
  if (current_group) current_group->finish_cluster();
  current_cluster = nullptr;
}

void File::finish_group() {
  if (current_unit) current_unit->finish_group();
  current_group = nullptr;
}

// The cluster is ended through current_group and the group through current_unit, so these pointers
// can be cleared only in this order.
void File::close_unit() {
  if (!current_unit) return;
  finish_cluster();
  finish_group();
  current_unit = nullptr;
  current_block = nullptr;
}

void File::take_line(std::string_view line) {
  // An empty line has no first character to test and changes nothing, though read still counts it.
  if (line.empty()) return;
  const std::string_view rest = line.substr(1);
  // Set before the line is handled, so a value noted as unreadable carries the number of its own
  // line.
  if (current_block) current_block->data_line_number = line_number;
  switch (line.front()) {
    case '!':
      if (current_block) current_block->take_comment(rest);
      break;
    case '#':
      break;
    // A unit line ends the previous unit first; otherwise provide_unit would return the old one.
    // Until a group or cluster starts, the lines that follow belong to the unit itself.
    case '$': {
      close_unit();
      const Block_line parts = split_block_line(rest);
      current_block = provide_unit(parts.name, parts.ID, parts.description);
      current_block->line_number = line_number;
      break;
    }
    // A group line ends the cluster and group before it but stays in the same unit. In a file
    // without a unit line, a default unit is made to hold it.
    case '*': {
      finish_cluster();
      finish_group();
      if (!current_unit) provide_unit(default_unit_name, "no_ID", "no_description");
      const Block_line parts = split_block_line(rest);
      // If the unit gives no group, current_block becomes null too, and the lines up to the next
      // marker are dropped.
      current_block = current_group = current_unit->start_group(parts.name, parts.ID, parts.description);
      if (current_group) current_group->line_number = line_number;
      break;
    }
    // Ends the unit; a group or cluster line after this starts a default unit.
    case '=':
      close_unit();
      break;
    // A new header replaces the cluster but keeps the group, so one group can hold several tables
    // with different columns. Where no group or unit is open, default ones are made first.
    case '@':
      finish_cluster();
      if (!current_group) {
        if (!current_unit) provide_unit(default_unit_name, "no_ID", "no_description");
        current_group = current_unit->start_group(default_group_name, "no_ID", "no_description");
      }
      current_block = current_cluster = current_group->start_cluster(rest);
      if (current_cluster) current_cluster->line_number = line_number;
      break;
    // The line is passed whole, as its first character is part of the data.
    default:
      if (current_block) current_block->take_data_line(line);
  }
}

// Returns the number of lines read, blank and comment lines included. Line numbers start at 1.
int File::read() {
  int count = 0;
  const auto take = [&](std::string_view line) {
    ++count;
    line_number = count;
    // Files written with carriage-return line-feed line ends (converted once
    // or twice) read the same, and so does a file that begins with a UTF-8
    // byte-order mark.
    line = ORVEX::without_line_end(line);
    // The marker must be the first character of the line, and the byte-order mark would hide it.
    if (count == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    take_line(line);
  };
  // The stream in blocks, split at line ends as getline splits it; a line
  // begun in one block is gathered in partial.
  std::vector<char> block(std::size_t{1} << 16);
  // Stays empty while lines lie within one block, so those are passed on without a copy.
  std::string partial;
  while (stream) {
    stream.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize got = stream.gcount();
    // The last block is often short, which ends the loop's condition but still leaves bytes to
    // handle; only a read of nothing stops here.
    if (got <= 0) break;
    const char *at = block.data();
    const char *const end = at + got;
    while (at < end) {
      const auto *newline = static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      // The block ends inside a line: "@TM" waits here until "AX" and its line end arrive with the
      // next block, and then "@TMAX" is taken as one line.
      if (!newline) {
        partial.append(at, end);
        break;
      }
      if (partial.empty()) {
        take(std::string_view(at, static_cast<std::size_t>(newline - at)));
      } else {
        partial.append(at, newline);
        take(partial);
        // Must be emptied once the line is taken, or the next line would be joined to it.
        partial.clear();
      }
      at = newline + 1;
    }
  }
  // A last line without a line end is still waiting here. After a final line end partial is empty,
  // so no extra line is counted.
  if (!partial.empty()) take(partial);
  // Ends whatever the last line left open; the units stay in their lists.
  close_unit();
  return count;
}

}  // namespace ICASA
