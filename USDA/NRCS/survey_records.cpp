/*
 * Turns lines of the survey's text tables into records and reads their columns by name. A line is
 * split at its bars into fields, which are copied by position into the record's values; a number
 * is converted from its text whenever it is asked for. The layouts therefore have to list the
 * columns in the order of the file. Each layout is built once, on the first use of its record
 * type, and shared by all records of that type.
 */
#include "USDA/NRCS/survey_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "orvex/string/text_line.h"

namespace USDA_NRCS {

namespace {

using T = Column_type;

// Collects columns in the order of the calls, which becomes the order of the fields. The methods
// return the builder so that calls can be chained.
class Layout_builder {
public:
  // Length 0 means no limit; assign() shortens text columns that have one.
  Layout_builder &add(std::string name, T type, uint16_t length = 0) {
    columns.push_back({std::move(name), type, length});
    return *this;
  }
  Layout_builder &text(std::string name, uint16_t length) { return add(std::move(name), T::text, length); }
  // name_l, name_r, name_h.
  Layout_builder &triple(const std::string &name, T type) {
    for (const char *suffix : {"_l", "_r", "_h"}) add(name + suffix, type);
    return *this;
  }
  // Goes name by name, not suffix by suffix: "hzdept", "hzdepb" gives hzdept_l, hzdept_r,
  // hzdept_h, then hzdepb_l and so on.
  Layout_builder &triples(std::initializer_list<const char *> names, T type) {
    for (const char *name : names) triple(name, type);
    return *this;
  }
  Layout_builder &texts(std::initializer_list<const char *> names, uint16_t length) {
    for (const char *name : names) text(name, length);
    return *this;
  }
  std::vector<Column> columns;
};

// The number in the text, converted to the column's width (saturated);
// 0 when the text holds no number.
double number_at_width(const std::string &text, Column_type type) {
  std::string_view view(text);
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  // from_chars also reads "inf" and "nan", which become 0 here. So does a number beyond the range
  // of double, such as "1e999", which is not saturated. Text after a number is ignored: "12 cm"
  // gives 12.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  // Fractions are cut off, not rounded, before the limits apply: for uint8, 2.9 gives 2, 300 gives
  // 255 and -5 gives 0.
  auto clamp_integer = [value](double low, double high) { return std::clamp(std::trunc(value), low, high); };
  switch (type) {
    case T::int8:
      return clamp_integer(-128, 127);
    case T::uint8:
      return clamp_integer(0, 255);
    case T::uint16:
      return clamp_integer(0, 65535);
    case T::uint32:
      return clamp_integer(0, 4294967295.0);
    case T::float32:
      // The result remains a double. The limits ensure that a later conversion to float stays in
      // range.
      return std::clamp(value, double{std::numeric_limits<float>::lowest()}, double{std::numeric_limits<float>::max()});
    default:
      // Text, yes/no and enumeration columns return the number as read, so a label such as "Yes"
      // gives 0.
      return value;
  }
}

}  // namespace

// The fields are views into either the line or storage, so both must stay alive and unchanged
// while the fields are used. An empty line gives one empty field.
void split_import_export_line(std::string_view line, std::vector<std::string_view> &fields, std::string &storage) {
  fields.clear();
  storage.clear();
  // Unescaped texts never outgrow the line, so views into storage stay valid.
  storage.reserve(line.size());
  line = ORVEX::without_line_end(line);
  std::size_t i = 0;
  while (true) {
    if (i < line.size() && line[i] == '"') {
      std::size_t j = i + 1;
      const std::size_t close = line.find('"', j);
      // The common case: the next quote ends the text, so the field can be a view into the line
      // without a copy. Quotes are looked for before bars, so a bar inside quotes belongs to the
      // text.
      if (close != std::string_view::npos && (close + 1 >= line.size() || line[close + 1] != '"')) {
        fields.push_back(line.substr(j, close - j));
        i = close + 1;
      } else {
        // An escaped quote inside, or no closing quote: copied character by character.
        const std::size_t start = storage.size();
        // A doubled quote stands for one, and a single quote ends the text: "5"" pipe" becomes 5"
        // pipe. Without a closing quote the rest of the line is taken, bars included.
        while (j < line.size()) {
          if (line[j] == '"') {
            if (j + 1 < line.size() && line[j + 1] == '"') {
              storage += '"';
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          storage += line[j++];
        }
        // Several copied fields share storage, so the view begins where this one started. Its
        // length is fixed here, and later additions do not extend it.
        fields.push_back(std::string_view(storage).substr(start));
        i = j;
      }
      // Anything between the closing quote and the delimiter is dropped.
      const std::size_t bar = line.find('|', i);
      if (bar == std::string_view::npos) return;
      i = bar + 1;
    } else {
      // An unquoted field is taken as it stands, blanks included. A bar at the end of the line is
      // followed by one more, empty field: a| gives "a" and "".
      const std::size_t bar = line.find('|', i);
      const std::size_t end = bar == std::string_view::npos ? line.size() : bar;
      fields.push_back(line.substr(i, end - i));
      if (bar == std::string_view::npos) return;
      i = bar + 1;
    }
  }
}

Survey_record::Survey_record(std::string_view section, std::string_view file, const std::vector<Column> &columns_)
    : section_name(section), file_name(file), columns(columns_), values(columns_.size()) {}

// Empties the texts but keeps their number, so values and columns still correspond by index.
void Survey_record::reset() {
  for (std::string &value : values) value.clear();
}

// Fields beyond the last column are ignored. When the line has fewer fields than columns, the
// remaining values stay as they were, so a reused record needs reset() first if they should be
// empty.
void Survey_record::assign(std::span<const std::string_view> fields) {
  const std::size_t count = std::min(fields.size(), values.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view field = fields[i];
    const uint16_t length = columns[i].length;
    // The limit counts bytes and applies to text columns: with length 6, "ABCDEFGH" is stored as
    // "ABCDEF". Other types keep the whole text for later conversion.
    values[i].assign(columns[i].type == T::text && length && field.size() > length ? field.substr(0, length) : field);
  }
}

// The split fields refer to the line and the local storage; assign() copies them into strings
// before either goes away.
void Survey_record::assign_line(std::string_view line) {
  std::vector<std::string_view> fields;
  std::string storage;
  split_import_export_line(line, fields, storage);
  assign(fields);
}

// Compares exactly, case included, and searches from the front on every call. Loops over many rows
// can keep the index instead.
int32_t Survey_record::column_index(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

const std::string &Survey_record::text(std::string_view name) const {
  // Static, so that the reference returned for an unknown name stays valid. A reference to a real
  // value shows new contents after the next assignment.
  static const std::string none;
  const int32_t column = column_index(name);
  return column < 0 ? none : values[static_cast<std::size_t>(column)];
}

// An unknown column, an empty field and a text without a number all give 0; text() shows whether a
// field was filled.
double Survey_record::number(std::string_view name) const {
  const int32_t column = column_index(name);
  if (column < 0) return 0.0;
  return number_at_width(values[static_cast<std::size_t>(column)], columns[static_cast<std::size_t>(column)].type);
}

// ---- Map units -----------------------------------------------------------------

const std::vector<Column> &Mapunit_record::layout() {
  // The order must match the fields of mapunit.txt, since values are assigned by position. A
  // triple takes three places, which puts lkey at index 22 and mukey at 23; a column added or
  // dropped before them would make the index read other fields as keys.
  static const std::vector<Column> columns = [] {
    Layout_builder b;
    b.text("musym", 6).text("muname", 175).text("mukind", 254).text("mustatus", 254).add("muacres", T::uint32);
    b.triple("mapunitlfw", T::uint32).triple("mapunitpfa", T::float32);
    b.texts({"farmlndcl", "muhelcl", "muwathelcl", "muwndhelcl"}, 254).text("interpfocus", 30);
    b.text("invesintens", 254).add("iacornsr", T::uint8).text("nhiforsoigrp", 254).add("nhspiagr", T::float32);
    b.texts({"vtsepticsyscl", "mucertstat"}, 254).text("lkey", 30).text("mukey", 30);
    return b.columns;
  }();
  return columns;
}

Mapunit_record::Mapunit_record()
    : Survey_record("mapunit", "mapunit.txt", layout()), mukey_column(column_index("mukey")) {}

// ---- Components ----------------------------------------------------------------

const std::vector<Column> &Component_record::layout() {
  // Neighbouring columns are grouped by type just where the file's order allows it. The first are
  // comppct_l, comppct_r, comppct_h, compname and compkind, at indexes 0 to 4.
  static const std::vector<Column> columns = [] {
    Layout_builder b;
    b.triple("comppct", T::uint8).text("compname", 60).add("compkind", T::enumeration).add("majcompflag", T::yes_no);
    b.text("otherph", 40).text("localphase", 40).triple("slope", T::float32).triple("slopelenusle", T::uint16);
    b.text("runoff", 245).add("tfact", T::float32);
    b.texts({"wei", "weg", "erocl", "earthcovkind1", "earthcovkind2", "hydricon", "hydricrating", "drainagecl"}, 254);
    b.triple("elev", T::float32).add("aspectccwise", T::uint16).add("aspectrep", T::uint16);
    b.add("aspectcwise", T::uint16).text("geomdesc", 254);
    b.triples({"albedodry", "airtempa"}, T::float32).triples({"map", "reannualprecip", "ffd"}, T::uint16);
    b.add("nirrcapcl", T::enumeration).add("nirrcapscl", T::enumeration).add("nirrcapunit", T::uint8);
    b.add("irrcapcl", T::enumeration).add("irrcapscl", T::enumeration).add("irrcapunit", T::uint8);
    b.add("cropprodindex", T::uint8).texts({"constreeshrubgrp", "wndbrksuitgrp"}, 254).triple("rsprod", T::uint16);
    b.text("foragesuitgrpid", 11);
    b.texts({"wlgrain", "wlgrass", "wlherbaceous", "wlshrub", "wlconiferous", "wlhardwood", "wlwetplant",
             "wlshallowwat", "wlrangeland", "wlopenlande", "wlwoodland", "wlwetland", "soilslippot", "frostact"},
            254);
    b.triples({"initsub", "totalsub"}, T::uint16).add("hydgrp", T::enumeration);
    b.texts(
        {"corcon", "corsteel", "taxclname", "taxorder", "taxsuborder", "taxgrtgroup", "taxsubgrp", "taxpartsize",
         "taxpartsizemod", "taxceactcl", "taxreaction", "taxtempcl", "taxmoistscl", "taxtempregime", "soiltaxedition"},
        254);
    b.add("castorieindex", T::int8).text("flecolcomnum", 5).add("flhe", T::yes_no).add("flphe", T::yes_no);
    b.texts({"flsoilleachpot", "flsoirunoffpot"}, 254).add("fltemik2use", T::yes_no).add("fltriumph2use", T::yes_no);
    b.text("indraingrp", 3).add("innitrateleachi", T::int8).texts({"misoimgmtgrp", "vasoimgtgrp"}, 254);
    b.text("mukey", 30).text("cokey", 30);
    return b.columns;
  }();
  return columns;
}

Component_record::Component_record()
    : Survey_record("component", "comp.txt", layout()),
      cokey_column(column_index("cokey")),
      mukey_column(column_index("mukey")) {}

// These columns hold labels, so their values come from the label tables and not from number(). For
// compkind, "Series" gives 1; a text that matches no label gives 0.
int32_t Component_record::nirrcapcl() const { return survey_label_value(Capability_class_clad(), text("nirrcapcl")); }
int32_t Component_record::irrcapcl() const { return survey_label_value(Capability_class_clad(), text("irrcapcl")); }
int32_t Component_record::hydgrp() const { return survey_label_value(Hydrologic_group_clad(), text("hydgrp")); }
int32_t Component_record::compkind() const { return survey_label_value(Component_kind_clad(), text("compkind")); }

// ---- Horizons ------------------------------------------------------------------

const std::vector<Column> &CHorizon_record::layout() {
  static const std::vector<Column> columns = [] {
    Layout_builder b;
    b.text("hzname", 12).add("desgndisc", T::uint8).texts({"desgnmaster", "desgnmasterprime"}, 254);
    b.add("desgnvert", T::uint8).triples({"hzdept", "hzdepb", "hzthk"}, T::uint16);
    b.triples({"fraggt10", "frag3to10"}, T::uint8);
    // The 20 names make 60 columns, from sieveno4_l at index 20 to dbovendry_h at 79, so
    // partdensity follows at 80.
    b.triples({"sieveno4",      "sieveno10", "sieveno40",  "sieveno200", "sandtotal",    "sandvc",   "sandco",
               "sandmed",       "sandfine",  "sandvf",     "silttotal",  "siltco",       "siltfine", "claytotal",
               "claysizedcarb", "om",        "dbtenthbar", "dbthirdbar", "dbfifteenbar", "dbovendry"},
              T::float32);
    b.add("partdensity", T::float32).triples({"ksat", "awc", "wtenthbar", "wthirdbar", "wfifteenbar"}, T::float32);
    b.triple("wsatiated", T::uint8).triples({"lep", "ll", "pi"}, T::float32).triple("aashind", T::uint8);
    // The two factors are kept as text, yet number() still converts them when the text is numeric:
    // ".32" gives 0.32.
    b.texts({"kwfact", "kffact"}, 254).triples({"caco3", "gypsum"}, T::uint8);
    b.triples({"sar", "ec", "cec7", "ecec", "sumbases", "ph1to1h2o", "ph01mcacl2", "freeiron", "feoxalate", "extracid",
               "extral", "aloxalate", "pbray1", "poxalate", "ph2osoluble", "ptotal"},
              T::float32);
    b.texts({"excavdifcl", "excavdifms"}, 254).text("cokey", 30).text("chkey", 30);
    return b.columns;
  }();
  return columns;
}

// The base class is constructed before the members, so the columns are in place when the key
// columns are looked up.
CHorizon_record::CHorizon_record()
    : Survey_record("chorizon", "chorizon.txt", layout()),
      chkey_column(column_index("chkey")),
      cokey_column(column_index("cokey")) {}

// ---- Texture groups ------------------------------------------------------------

const std::vector<Column> &CHtexturegrp_record::layout() {
  static const std::vector<Column> columns = [] {
    Layout_builder b;
    // The limit of 3 for rvindicator just holds "Yes", the text that marks a representative group;
    // a smaller one would cut it and the comparison would fail.
    b.text("texture", 30).text("stratextsflag", 3).text("rvindicator", 3).text("texdesc", 255);
    b.text("chkey", 30).text("chtgkey", 30);
    return b.columns;
  }();
  return columns;
}

// chkey, at index 4, names the horizon a group belongs to; the group's own key, chtgkey, follows
// it.
CHtexturegrp_record::CHtexturegrp_record()
    : Survey_record("chtexturegrp", "chtexgrp.txt", layout()), chkey_column(column_index("chkey")) {}

}  // namespace USDA_NRCS
