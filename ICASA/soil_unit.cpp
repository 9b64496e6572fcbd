/*
 * Turns the text of a soil section into profile objects. A line that opens a profile goes to
 * provide_group, which creates a Group and, for an unnamed line, also reads source, texture and
 * depth from the description. A table header goes to that group's provide_cluster, which picks a
 * cluster by the codes found in it. The cluster keeps a reference to the group and writes column
 * texts into its site, properties or horizons, so the group has to outlive its clusters. Where
 * several lines give the same value, the later write replaces the earlier one.
 */
#include "ICASA/soil_unit.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>

#include "orvex/string/ascii.h"

namespace ICASA {

namespace {

constexpr Enum_abstract::Label_description texture_table[] = {{"???", "Unknown"},
                                                              {"CL", "Clay"},
                                                              {"CLLO", "Clay loam"},
                                                              {"CLOSA", "Coarse loamy sand"},
                                                              {"CSA", "Coarse sand"},
                                                              {"CSALO", "Coarse sandy loam"},
                                                              {"CSI", "Coarse silt"},
                                                              {"FLO", "Fine loam"},
                                                              {"FLOSA", "Fine loamy sand"},
                                                              {"FSA", "Fine sand"},
                                                              {"FSALO", "Fine sandy loam"},
                                                              {"LO", "Loam"},
                                                              {"LOSA", "Loamy sand"},
                                                              {"SA", "Sand"},
                                                              {"SACL", "Sandy clay"},
                                                              {"SACLL", "Sandy clay loam"},
                                                              {"SALO", "Sandy loam"},
                                                              {"SI", "Silt"},
                                                              {"SICL", "Silty clay"},
                                                              {"SICLL", "Silty clay loam"},
                                                              {"SILO", "Silty loam"},
                                                              {"VFLOS", "Very fine loamy sand"},
                                                              {"VFSA", "Very fine sand"},
                                                              {"VFSAL", "Very fine sandy loam"},
                                                              {nullptr, nullptr}};

// Position and code number agree here, from SAP01 at 1 to SAP15 at 15; keep that when adding a
// row.
constexpr Enum_abstract::Label_description phosphorus_table[] = {{"???", "Unknown"},
                                                                 {"SAP01", "Olsen"},
                                                                 {"SAP02", "Bray No. 1"},
                                                                 {"SAP03", "Bray No. 2"},
                                                                 {"SAP04", "Mehlich I (double acid, 1:5)"},
                                                                 {"SAP05", "Anion exchange resin"},
                                                                 {"SAP06", "Truog"},
                                                                 {"SAP07", "Double acid"},
                                                                 {"SAP08", "Colwell"},
                                                                 {"SAP09", "Water"},
                                                                 {"SAP10", "IFDC Pi strip"},
                                                                 {"SAP11", "pH in Water"},
                                                                 {"SAP12", "pH in KCl"},
                                                                 {"SAP13", "Mehlich 3"},
                                                                 {"SAP14", "Morgan's solution"},
                                                                 {"SAP15", "NH4OAC"},
                                                                 {nullptr, nullptr}};

constexpr Enum_abstract::Label_description potassium_table[] = {
    {"???", "Unknown"},     {"SAK01", "NH4OaAc"}, {"SAK02", "Mehlich I (1:5)"}, {"SAK03", "Mehlich I (1:10)"},
    {"SAK04", "Mehlich 3"}, {nullptr, nullptr}};

// A substring search, not a comparison of whole column names: the code SLB would also be found
// inside SLBDM. A code passed here must therefore not occur within a column name of another kind
// of table.
bool contains_any(std::string_view header, std::initializer_list<std::string_view> codes) {
  for (std::string_view code : codes)
    if (header.find(code) != std::string_view::npos) return true;
  return false;
}

float number(std::string_view text) { return static_cast<float>(text_to_double(text)); }
// Keeps 16 bits, so the number has to lie between -32768 and 32767 to come through unchanged.
std::int16_t integer(std::string_view text) { return static_cast<std::int16_t>(text_to_long(text)); }

using Group = Soil_unit::Group;

// Site name and country of the site line and the property lines.
bool take_site_column(Geolocation &site, std::string_view code, std::string_view text) {
  // The result says whether the code was one of these two, so a caller can stop looking. An empty
  // text still counts as taken.
  if (code == "SITE") {
    site.station_name = ORVEX::ascii::trimmed_end(text, " ");
    // Tested after trimming, so a field of spaces alone does not mark the name as present.
    if (!site.station_name.empty()) site.presence |= Geolocation::station_name_present;
  } else if (code == "COUNTRY") {
    site.country = ORVEX::ascii::trimmed_end(text, " ");
    if (!site.country.empty()) site.presence |= Geolocation::geopolitical_names_present;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string Soil_labeled::label() const {
  std::string text;
  append_label_to(text);
  return text;
}

// The tables have static storage, so the pointers handed to the base stay valid for the whole run.
Texture_labeled::Texture_labeled() : Soil_labeled(texture_table) {}
Analysis_method_phosphorus_labeled::Analysis_method_phosphorus_labeled() : Soil_labeled(phosphorus_table) {}
Analysis_method_potassium_labeled::Analysis_method_potassium_labeled() : Soil_labeled(potassium_table) {}

class Soil_unit::Group::Old_style_geolocation_cluster : public Data_cluster_scalar {
public:
  Old_style_geolocation_cluster(std::string_view header, Group &group) : Data_cluster_scalar(header), group(group) {}
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    const std::string_view code = definition.code;
    // SITE replaces the station name that the Group constructor took from the opening line's
    // description.
    if (take_site_column(group.site, code, text)) return;
    if (code == "LAT") group.site.set_latitude_and_presence(number(text));
    if (code == "LONG") group.site.set_longitude_and_presence(number(text));
    // The code itself contains a blank. Unlike the site name, the family is stored without
    // trimming.
    if (code == "SCS FAMILY") group.properties.family = std::string(text);
  }

private:
  Group &group;
};

class Soil_unit::Group::Property_cluster : public Data_cluster_scalar {
public:
  Property_cluster(std::string_view header, Group &group) : Data_cluster_scalar(header), group(group) {}
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    const std::string_view code = definition.code;
    Properties &p = group.properties;
    // Pointers to members let one loop serve all plain float properties; a new one needs a row
    // here and, if it can be the sole known code of a header, an entry in provide_cluster.
    const struct {
      std::string_view code;
      float Properties::*field;
    } floats[] = {{"SALB", &Properties::albedo},
                  {"SLU1", &Properties::evaporation_limit},
                  {"SLDR", &Properties::drainage_rate},
                  {"SLRO", &Properties::runoff_curve_number},
                  {"SLNF", &Properties::mineralization_factor},
                  {"SLPF", &Properties::photosynthesis_factor},
                  {"SLDN", &Properties::denitrification_factor}};
    const struct {
      std::string_view code;
      std::string Properties::*field;
    } texts[] = {{"SOIL_CLASS", &Properties::soil_class},
                 {"SLSOURCE", &Properties::source},
                 {"SLDESCRIP", &Properties::soil_description},
                 {"SCS_CLASS", &Properties::SCS_class},
                 {"SMHB", &Properties::SMHB_text}};
    for (const auto &row : floats)
      if (code == row.code) {
        // The note does not stop the assignment: the field receives whatever the conversion
        // yields, even for a text that is no number.
        note_unless_number(definition, text);
        p.*row.field = number(text);
      }
    for (const auto &row : texts)
      if (code == row.code) p.*row.field = std::string(text);
    // set_label takes a C string, while a string_view need not end in a NUL, hence the copy.
    const std::string label(text);
    if (code == "SLDP") p.depth = integer(text);
    if (code == "SLCM") p.color = integer(text);
    if (code == "SLTX") p.texture.set_label(label.c_str());
    if (code == "SMPX") p.phosphorus_method.set_label(label.c_str());
    if (code == "SMKE") p.potassium_method.set_label(label.c_str());
    if (code == "SOILLAT") group.site.set_latitude_and_presence(number(text));
    if (code == "SOILLONG") group.site.set_longitude_and_presence(number(text));
    // The result can be ignored, as no further code is tested after this.
    take_site_column(group.site, code, text);
  }

private:
  Group &group;
};

// Each table gets its own cluster and so its own row counter, which is how a second table returns
// to horizon 1 and adds its columns to the horizons the first one filled.
class Soil_unit::Group::Horizon_cluster : public Data_cluster_scalar {
public:
  Horizon_cluster(std::string_view header, Group &group) : Data_cluster_scalar(header), group(group) {}
  void take_data_line(std::string_view line) override {
    // Rows beyond the model's horizons are kept as text only.
    if (row < horizon_limit) {
      // Incremented before use, so the first row lands in horizons[1] and the last accepted one in
      // horizons[19], the final element of the array.
      ++row;
      // The count grows but does not shrink: after a table of 5 rows, a second one of 3 leaves it
      // at 5.
      if (group.horizon_count < row) group.horizon_count = row;
      current_horizon = &group.horizons[row];
    } else {
      // Without this reset, the columns of a 20th row would overwrite horizon 19.
      current_horizon = nullptr;
    }
    // Comes last because take_column_value writes through current_horizon, which must already
    // point to this line's row.
    Data_cluster_scalar::take_data_line(line);
  }
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    if (!current_horizon) return;
    const std::string_view code = definition.code;
    Horizon &h = *current_horizon;
    // The depth is stored in whole units, so it is handled apart from the float table below.
    if (code == "SLB") {
      note_unless_number(definition, text);
      h.base_depth = integer(text);
    }
    if (code == "SLMH") h.master_horizon = integer(text);
    const struct {
      std::string_view code;
      float Horizon::*field;
    } floats[] = {{"SLLL", &Horizon::lower_limit},
                  {"SLDUL", &Horizon::drained_upper_limit},
                  {"SLSAT", &Horizon::saturation},
                  {"SLRGF", &Horizon::root_growth_factor},
                  {"SLSKS", &Horizon::saturated_conductivity},
                  {"SLBDM", &Horizon::bulk_density},
                  {"SLOC", &Horizon::organic_carbon},
                  {"SLCL", &Horizon::clay},
                  {"SLSI", &Horizon::silt},
                  {"SLCF", &Horizon::coarse_fraction},
                  {"SLNI", &Horizon::total_nitrogen},
                  {"SLPHW", &Horizon::pH_in_water},
                  {"SLPHB", &Horizon::pH_in_buffer},
                  {"SLCEC", &Horizon::cation_exchange_capacity},
                  {"SLPX", &Horizon::extractable_phosphorus},
                  {"SLPT", &Horizon::total_phosphorus},
                  {"SLPO", &Horizon::organic_phosphorus},
                  {"SLCA", &Horizon::calcium_carbonate},
                  {"SLAL", &Horizon::aluminum},
                  {"SLFE", &Horizon::iron},
                  {"SLMN", &Horizon::manganese},
                  {"SLBS", &Horizon::base_saturation},
                  {"SLPA", &Horizon::phosphorus_isotherm_A},
                  {"SLPB", &Horizon::phosphorus_isotherm_B},
                  {"SLKE", &Horizon::exchangeable_potassium},
                  {"SLMG", &Horizon::magnesium},
                  {"SLNA", &Horizon::sodium},
                  {"SLSU", &Horizon::sulphur},
                  {"SLEC", &Horizon::electric_conductivity}};
    for (const auto &field : floats)
      if (code == field.code) {
        note_unless_number(definition, text);
        h.*field.field = number(text);
      }
  }

private:
  Group &group;
  std::uint8_t row = 0;
  Horizon *current_horizon = nullptr;
};

Soil_unit::Group::Group(std::string_view ID, std::string_view description) : Data_group("SOIL", ID, description) {
  // The parameter hides the member of the same name, so this-> is needed to read what the base
  // class holds.
  site.station_ID = this->ID;
  if (!site.station_ID.empty()) site.presence |= Geolocation::station_ID_present;
  site.station_name = ORVEX::ascii::trimmed_end(this->description, " ");
  if (!site.station_name.empty()) site.presence |= Geolocation::station_name_present;
}

namespace {

// The header fields of a DSSAT profile line after its ID: source, texture,
// depth and description, blank separated; none unless the third is a number.
struct DSSAT_profile_header {
  std::string_view source, texture, depth, description;
};

// For "SCS SIL 180 Deep loam" the fields are "SCS", "SIL" and "180", and the description is "Deep
// loam". The results are views into text, so they must be used while its characters exist.
std::optional<DSSAT_profile_header> read_DSSAT_header(std::string_view text) {
  std::string_view fields[3];
  std::size_t at = 0;
  for (std::string_view &field : fields) {
    // find_first_not_of gives npos when nothing is left; clamping it to the size keeps substr from
    // throwing and makes the missing fields empty.
    at = std::min(text.find_first_not_of(' ', at), text.size());
    const std::size_t end = std::min(text.find(' ', at), text.size());
    field = text.substr(at, end - at);
    at = end;
  }
  double depth = 0;
  const char *last = fields[2].data() + fields[2].size();
  const auto [stop, error] = std::from_chars(fields[2].data(), last, depth);
  // The whole field must be a number: "180" passes, "180cm" stops early and is refused, and so is
  // a line with fewer than three fields. The parsed value serves as a test; the caller converts
  // the text again.
  if (fields[2].empty() || error != std::errc() || stop != last) return std::nullopt;
  // The description runs to the end of the line, with its inner blanks kept.
  const std::size_t rest = std::min(text.find_first_not_of(' ', at), text.size());
  return DSSAT_profile_header{fields[0], fields[1], fields[2], text.substr(rest)};
}

}  // namespace

Data_group *Soil_unit::provide_group(std::string_view name, std::string_view ID, std::string_view description) {
  if (!name.empty() && !ORVEX::ascii::equal_ignoring_case(name, "SOIL"))
    return Data_unit::provide_group(name, ID, description);
  // A line without a name is DSSAT's: "*", an ID of at most 10 characters,
  // then source, texture, depth and description.
  const std::optional<DSSAT_profile_header> header =
      name.empty() ? read_DSSAT_header(description) : std::optional<DSSAT_profile_header>();
  // Cutting to 10 characters applies to unnamed lines; a group named SOIL keeps its full ID. When
  // no header could be read, the entire description is passed on, so no text is lost.
  station_groups.push_back(
      std::make_unique<Group>(name.empty() ? ID.substr(0, 10) : ID, header ? header->description : description));
  // The deque holds pointers, so this reference and the returned address stay valid as more
  // profiles are added. Ownership remains with station_groups.
  Group &group = *station_groups.back();
  if (header) {
    group.properties.source = std::string(header->source);
    group.properties.texture.set_label(std::string(header->texture).c_str());
    group.properties.depth = integer(header->depth);
  }
  return &group;
}

std::unique_ptr<Data_cluster_scalar> Soil_unit::Group::provide_cluster(std::string_view header) {
  // The blank before LAT matters: "SITE COUNTRY LAT LONG" is taken here, while "SITE COUNTRY
  // SOILLAT SOILLONG" falls through to the property test.
  if (header.find("SITE") != std::string_view::npos && header.find(" LAT") != std::string_view::npos)
    return std::make_unique<Old_style_geolocation_cluster>(header, *this);
  // Tested before the horizon codes, so a header with both SLDP and SLLL becomes a property table.
  if (contains_any(header, {"SOILLAT", "SOILLONG", "SLTX", "SLDP", "SCS_CLASS", "SLCM", "SLALB", "SALB", "SLU1", "SLDR",
                            "SLRO", "SLNF", "SLPF", "SLDN"}))
    return std::make_unique<Property_cluster>(header, *this);
  // A horizon table is recognised by these columns, not by its depth column SLB.
  if (contains_any(header, {"SLMH",  "SLLL", "SLDUL", "SDUL", "SLSAT", "SSAT", "SLRGF", "SRGF",  "SLSKS", "SSKS",
                            "SLBDM", "SBDM", "SLOC",  "SLCL", "SLSI",  "SLCF", "SLNI",  "SLPHW", "SLHW",  "SLPHB",
                            "SLHB",  "SCEC", "SLCEC", "SLPX", "SLPT",  "SLPO", "SLCA",  "SLAL",  "SLFE",  "SLMN",
                            "SLBS",  "SLPA", "SLPB",  "SLKE", "SLMG",  "SLNA", "SLSU",  "SLEC"}))
    return std::make_unique<Horizon_cluster>(header, *this);
  // Null means that no code was recognised, which the caller has to allow for.
  return nullptr;
}

}  // namespace ICASA
