#include "programs/Tollimer/engine/calibration/crop_calibration.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/spreadsheet/replacing_file.h"
#include "platform/os/file_system.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/calibration/curve_fitter.h"

namespace Tollimer {

namespace {

const char *const observed_data_mode_labels[] = {"experimental_measurment_mode", "typical_season_mode", nullptr};
const char *const biomass_LAI_calibration_mode_labels[] = {"no_calibration", "only_SLA", "only_SLP", "both_SLA_SLP",
                                                           nullptr};

// Longer paths than the file format's 128 characters are read and written
// whole.
constexpr uint16_t ZEB_filename_length = 4096;

// A date written as its YYYYDDD number and its text in parentheses, read
// from the leading number.
void expect_dated(ORVEX::Data_record &record, const char *key, ORVEX::Date_clad_32 &date) {
  if (auto *entry = dynamic_cast<ORVEX::VV_date_entry *>(record.expect_date(key, date))) entry->set_text_form(true);
}

// A stage date of the typical season, in the form of expect_dated: a file
// line read into it marks the date as the file's, and a save writes it
// unless the calibrator started it at a date of its own (the day the record
// was built; empty beside dates the file gives) and nobody set it since, so
// that no date appears in the file that neither the file held nor the user
// set. The origin is the record's: the entry lasts one read or write.
class Typical_stage_date_entry final : public ORVEX::VV_date_entry {
public:
  using Origin = Crop_calibration::Parameters::Stage_date_origin;
  Typical_stage_date_entry(std::string_view key, ORVEX::Date_clad_32 &date, Origin &origin)
      : ORVEX::VV_date_entry(key, date, 0), date(date), origin(origin) {
    set_text_form(true);
  }
  bool set_str(const char *text) override {
    origin.from_file = true;
    return ORVEX::VV_date_entry::set_str(text);
  }
  bool is_written() const override { return !origin.started_at || date.get_date32() != *origin.started_at; }

private:
  ORVEX::Date_clad_32 &date;
  Origin &origin;
};

// Numbered sections over a list of the record whose elements beyond the
// list are made (as defaults) when a file names them. Each row is followed
// by itself (Item::row_number): a season, and the observation and
// production rows the grids make anew, which take their numbers from the
// grid rows they come from.
template <typename Element>
class Element_list_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  Element_list_section_VV(const char *label, ORVEX::Enumeration_list &list)
      : ORVEX::VV_container_enumerated_section(label, list, false) {}
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override {
    ORVEX::Item *item = item_at(index);
    if (!item) {
      item = new Element();
      container.append(item);
      appended_at(index);
    }
    item->setup_structure(record, for_write);
    return true;
  }
};

}  // namespace

using season_phenology_section_VV = Element_list_section_VV<Crop_calibration::Season_phenology>;
using biomass_GAI_point_section_VV = Element_list_section_VV<Crop_calibration::Biomass_GAI_point>;
using production_section_VV = Element_list_section_VV<Crop_calibration::Season_production>;

Crop_calibration::Observed_data_mode_labeled::Observed_data_mode_labeled(int32_t initial)
    : Labeled(observed_data_mode_labels, initial) {}

Crop_calibration::Parameters::Biomass_LAI_calibration_mode_labeled::Biomass_LAI_calibration_mode_labeled(
    int32_t initial)
    : Labeled(biomass_LAI_calibration_mode_labels, initial) {}

// ---- Season_phenology --------------------------------------------------------------

namespace {
// The eight stage dates from planting to maturity.
std::array<ORVEX::Date_clad_32 *, 8> stage_dates_of(Crop_calibration::Season_phenology &season) {
  return {&season.planting_date,
          &season.emergence_date,
          &season.tuber_initiation_date,
          &season.peak_LAI_date,
          &season.begin_flowering_date,
          &season.begin_grain_filling_date,
          &season.begin_rapid_fruit_growth_date,
          &season.maturity_date};
}
}  // namespace

Crop_calibration::Season_phenology::Season_phenology() : phenology(new Phenology_parameters()) {
  for (ORVEX::Date_clad_32 *date : stage_dates_of(*this)) date->set_date32(0);
}

Crop_calibration::Season_phenology::Season_phenology(bool typical_, Phenology_parameters *phenology_)
    : typical(typical_), phenology(phenology_) {
  if (!phenology) {
    typical = false;
    phenology = new Phenology_parameters();
  }
  // An observed season's stages start unset: a date is an observation.
  if (!typical)
    for (ORVEX::Date_clad_32 *date : stage_dates_of(*this)) date->set_date32(0);
}

Crop_calibration::Season_phenology::Season_phenology(const Season_phenology &other)
    : ORVEX::Item(other),
      enabled(other.enabled),
      typical(other.typical),
      tested(other.tested),
      matured(other.matured),
      planting_date(other.planting_date),
      emergence_date(other.emergence_date),
      tuber_initiation_date(other.tuber_initiation_date),
      peak_LAI_date(other.peak_LAI_date),
      begin_flowering_date(other.begin_flowering_date),
      begin_grain_filling_date(other.begin_grain_filling_date),
      begin_rapid_fruit_growth_date(other.begin_rapid_fruit_growth_date),
      maturity_date(other.maturity_date),
      complete_senescence_date(other.complete_senescence_date),
      phenology(other.typical ? other.phenology : new Phenology_parameters(*other.phenology)),
      valid(other.valid),
      calibration_gap(other.calibration_gap),
      test_gap(other.test_gap) {
  for (int i = 0; i < 7; ++i) DOY_error[i] = other.DOY_error[i];
}

Crop_calibration::Season_phenology::~Season_phenology() {
  if (!typical) delete phenology;
}

uint32_t Crop_calibration::Season_phenology::get_key_nat32() const {
  return static_cast<uint32_t>(maturity_date.get_year());
}

bool Crop_calibration::Season_phenology::setup_structure(ORVEX::Data_record &record, bool) {
  record.expect_bool("enabled", enabled, ORVEX::VV_bool_entry::form_true_false);
  expect_dated(record, "planting_date", planting_date);
  expect_dated(record, "emergence_date", emergence_date);
  expect_dated(record, "tuber_initiation_date", tuber_initiation_date);
  expect_dated(record, "peak_LAI_date", peak_LAI_date);
  expect_dated(record, "begin_flowering_date", begin_flowering_date);
  expect_dated(record, "begin_grain_filling_date", begin_grain_filling_date);
  expect_dated(record, "begin_rapid_fruit_growth_date", begin_rapid_fruit_growth_date);
  expect_dated(record, "maturity_date", maturity_date);
  expect_dated(record, "complete_senescence_date", complete_senescence_date);
  return true;
}

bool Crop_calibration::Biomass_GAI_point::setup_structure(ORVEX::Data_record &record, bool) {
  expect_dated(record, "date", date);
  record.expect_float32("biomass", biomass);
  record.expect_float32("GAI", GAI);
  return true;
}

bool Crop_calibration::Season_production::setup_structure(ORVEX::Data_record &record, bool) {
  record.expect_int16("year", year);
  record.expect_float32("biomass_at_maturity", biomass_at_maturity);
  record.expect_float32("yield", yield);
  return true;
}

// ---- Parameters ----------------------------------------------------------------------

Crop_calibration::Parameters::Parameters() : Crop_parameters(true, true, true, true), typical_season(true, &phenology) {
  // A calibration file is a crop file that the crop editor, the model and
  // people write too: the sections and keys the calibrator does not know
  // are written back as they were.
  set_preserve_unexpected_entries(true);
}

Crop_calibration::Parameters::~Parameters() = default;

bool Crop_calibration::Parameters::expect_structure(bool for_write) {
  const bool result = Crop_parameters::expect_structure(for_write);
  set_has_structure(false);

  set_current_section("calibration");
  expect_filename("ZEB_filename", ZEB_filename, ZEB_filename_length);

  set_current_section("phenology_calibration");
  expect_enum("observed_data_mode", observed_data_mode);

  set_current_section("phenology_typical_season");
  expect_bool("enabled", typical_season.enabled, ORVEX::VV_bool_entry::form_true_false);
  typical_season.typical = true;
  {
    // The keys in the order of stage_dates_of.
    static const char *const keys[] = {"planting_date",           "emergence_date",       "tuber_initiation_date",
                                       "peak_LAI_date",           "begin_flowering_date", "begin_grain_filling_date",
                                       "rapid_fruit_growth_date", "maturity_date"};
    ORVEX::VV_Section *section = get_current_section();
    const auto dates = stage_dates_of(typical_season);
    for (std::size_t stage = 0; stage < dates.size(); ++stage)
      if (!section->find_entry(keys[stage]))
        section->append_entry(
            std::make_unique<Typical_stage_date_entry>(keys[stage], *dates[stage], typical_stage_date_origins[stage]));
  }

  set_current_section("crop");
  expect_enumerated_section(std::make_unique<season_phenology_section_VV>("phenology_observed", phenology_observed));
  set_current_section("crop");
  expect_enumerated_section(std::make_unique<biomass_GAI_point_section_VV>("observation", observations));
  set_current_section("crop");
  expect_enumerated_section(std::make_unique<production_section_VV>("production", production));

  set_current_section("calibrate_biomass_LAI");
  expect_enum("biomass_LAI_calibration_mode", biomass_LAI_calibration_mode);

  set_has_structure(true);
  return result;
}

ORVEX::VV_Data_source::Line_rules Crop_calibration::Parameters::file_line_rules() {
  ORVEX::VV_Data_source::Line_rules rules;
  rules.older_count_keys = true;
  return rules;
}

void Crop_calibration::Parameters::set_file_folder_of(const std::string &path) {
  file_folder = std::filesystem::path(path).parent_path().string();
}

std::string Crop_calibration::Parameters::ZEB_path() const {
  const std::string name = ZEB_filename.text();
  if (name.empty() || file_folder.empty() || std::filesystem::path(name).is_absolute()) return name;
  return (std::filesystem::path(file_folder) / name).string();
}

namespace {
// The same file, however named (a relative or a linked name).
bool same_file(const std::string &a, const std::string &b) {
  std::error_code error;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
  if (error) return a == b;
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
  return error ? a == b : first == second;
}
}  // namespace

bool Crop_calibration::Parameters::read_file(const std::string &path) {
  set_file_folder_of(path);
  read_from = path;
  // A typical-season date the file does not give stays empty; a file
  // without that section keeps the dates of the day the record was built.
  std::vector<int32_t> built;
  for (ORVEX::Date_clad_32 *date : stage_dates_of(typical_season)) {
    built.push_back(date->get_date32());
    date->set_date32(0);
  }
  for (Stage_date_origin &origin : typical_stage_date_origins) origin = {};
  ORVEX::VV_File file(path.c_str());
  file.set_line_rules(file_line_rules());
  const bool result = file.get(*this);
  bool any = false;
  for (ORVEX::Date_clad_32 *date : stage_dates_of(typical_season)) any = any || date->get_date32() != 0;
  if (!any) {
    auto value = built.begin();
    for (ORVEX::Date_clad_32 *date : stage_dates_of(typical_season)) date->set_date32(*value++);
  }
  // The dates the file did not give are the calibrator's own: not written
  // unless set since.
  const auto dates = stage_dates_of(typical_season);
  for (std::size_t stage = 0; stage < dates.size(); ++stage)
    if (!typical_stage_date_origins[stage].from_file)
      typical_stage_date_origins[stage].started_at = dates[stage]->get_date32();
  return result;
}

Crop_calibration::Parameters::Save_outcome Crop_calibration::Parameters::save_file(const std::string &path,
                                                                                   const Save_options &options) {
  set_file_folder_of(path);
  // The keys of an older file that reading moved to their new names are
  // written under those only, not kept beside them.
  std::vector<std::pair<std::string, std::string>> ignored;
  for (const auto &[section, key] : moved_keys)
    if (!ignores_key(section, key)) {
      ignore_key(section, key);
      ignored.emplace_back(section, key);
    }
  // What another file holds is no part of this record: a file written
  // under a new name is replaced, not merged with.
  const bool keep_unexpected = preserve_unexpected_entries();
  if (!same_file(path, read_from)) set_preserve_unexpected_entries(false);
  ORVEX::VV_File file(path.c_str());
  file.set_line_rules(file_line_rules());
  file.set_replace_changed_file(options.replace_changed_file);
  // The calibration's weather database is never replaced by the file.
  ORVEX::Document_save door(platform::os::Run_inputs{ZEB_path()}, options.lock_without_waiting
                                                                      ? ORVEX::Document_save::Waiting::never
                                                                      : ORVEX::Document_save::Waiting::with_line);
  Save_outcome outcome;
  outcome.written = door.save(file, *this);
  set_preserve_unexpected_entries(keep_unexpected);
  for (const auto &[section, key] : ignored) stop_ignoring_key(section, key);
  if (outcome.written) {
    read_from = path;  // its entries are this record's from now on
    return outcome;
  }
  outcome.held_by_another_program = door.held_by_another_program();
  outcome.changed_since_read = door.changed_since_read();
  outcome.failure = door.failure();
  return outcome;
}

bool Crop_calibration::Parameters::get_end() {
  // The older keys whose values the key changes move into declared entries.
  moved_keys.clear();
  for (const ORVEX::Section_entry_change &change : get_section_entry_changes()) {
    if (!change.old_section || file_version.code() >= change.version) continue;
    const ORVEX::VV_Section *old_section = find_section(change.old_section);
    const ORVEX::VV_Section *new_section = find_section(change.new_section);
    const ORVEX::VV_abstract_entry *old_entry = old_section ? old_section->find_entry(change.old_key) : nullptr;
    const ORVEX::VV_abstract_entry *new_entry = new_section ? new_section->find_entry(change.new_key) : nullptr;
    if (old_entry && old_entry->is_encountered() && new_entry && new_entry->get_type() != ORVEX::VV_type::unexpected)
      moved_keys.emplace_back(change.old_section, change.old_key);
  }
  return Crop_parameters::get_end();
}

// ---- Common_simulation_log ----------------------------------------------------------

namespace {
// The name in the current folder of the moment: the file is put in place
// there even when the current folder changes before it ends.
std::string in_current_folder(const std::string &name) {
  const std::optional<std::string> folder = platform::os::current_directory();
  if (!folder || std::filesystem::path(name).is_absolute()) return name;
  return (std::filesystem::path(*folder) / name).string();
}
}  // namespace

Common_simulation_log::Common_simulation_log(const std::string &file_name, std::ostream &errors_)
    : std::ostream(nullptr), target(in_current_folder(file_name)), errors(errors_) {
  rdbuf(&text);
}

Common_simulation_log::~Common_simulation_log() {
  flush();
  // The working file lives only for this write: nothing is left of it when
  // the process is killed before.
  ORVEX::Replacing_file file(target, errors, ORVEX::Replacing_file::Other_target::refused);
  file.stream() << text.view();
  // A line that did not reach the text leaves the log incomplete: it is not put in place.
  if (bad()) file.stream().setstate(std::ios::badbit);
  file.complete();
}

// ---- Crop_calibration ---------------------------------------------------------------

bool Crop_calibration::dates_match(const ORVEX::Date_const &a, const ORVEX::Date_const &b) const {
  if (parameters->observed_data_mode.get() == Observed_data_mode_labeled::typical_season_mode)
    return a.get_DOY() == b.get_DOY();
  return a.get_date32() == b.get_date32();
}

Crop_calibration::Season_phenology *Crop_calibration::season_phenology_of_year(int16_t year) {
  Season_phenology *found =
      static_cast<Season_phenology *>(ORVEX::find_item(parameters->phenology_observed, [year](ORVEX::Item *item) {
        return static_cast<Season_phenology *>(item)->get_key_nat32() == static_cast<uint32_t>(year);
      }));
  if (found) return found;
  const Season_phenology &typical = parameters->typical_season;
  auto made = std::make_unique<Season_phenology>(typical);
  const int planting_year = typical.planting_date.get_year();
  const int new_planting_year = year - (typical.maturity_date.get_year() - planting_year);
  for (ORVEX::Date_clad_32 *date :
       {&made->planting_date, &made->emergence_date, &made->tuber_initiation_date, &made->peak_LAI_date,
        &made->begin_flowering_date, &made->begin_grain_filling_date, &made->begin_rapid_fruit_growth_date,
        &made->maturity_date, &made->complete_senescence_date}) {
    if (date->get_date32() == 0) continue;  // an empty date stays empty
    const int moved_year = new_planting_year + (date->get_year() - planting_year);
    date->set_YD(static_cast<int16_t>(moved_year), date->get_DOY());
  }
  made_seasons.push_back(std::move(made));
  return made_seasons.back().get();
}

void Crop_calibration::calibrate_biomass_LAI() {
  using Mode = Parameters::Biomass_LAI_calibration_mode_labeled;
  float &S = parameters->canopy_growth_LAI_based.specific_leaf_area;
  float &P = parameters->canopy_growth_LAI_based.stem_leaf_partition;
  const auto n = static_cast<int32_t>(parameters->active_growth_observations.count());
  std::unique_ptr<ORVEX::Non_linear_curve_fitter> fitter;
  switch (parameters->biomass_LAI_calibration_mode.get()) {
    case Mode::only_SLA:
      fitter = std::make_unique<Non_linear_curve_fitter_SLA>(P, n);
      break;
    case Mode::only_SLP:
      fitter = std::make_unique<Non_linear_curve_fitter_stem_leaf>(S, n);
      break;
    case Mode::both_SLA_SLP:
      fitter = std::make_unique<Non_linear_curve_fitter_SLA_and_stem_leaf>(n);
      break;
    default:
      return;
  }
  ORVEX::for_each_item(parameters->active_growth_observations, [&](ORVEX::Item *item) {
    const auto *point = static_cast<const Biomass_GAI_point *>(item);
    fitter->add_point(point->biomass * 0.0001f, point->GAI);  // kg/ha to kg/m2
  });
  // The fitted values replace the crop's whether or not the fit converged.
  switch (parameters->biomass_LAI_calibration_mode.get()) {
    case Mode::only_SLA:
      static_cast<Non_linear_curve_fitter_SLA &>(*fitter).fit(S, S);
      break;
    case Mode::only_SLP:
      static_cast<Non_linear_curve_fitter_stem_leaf &>(*fitter).fit(P, P);
      break;
    default:
      static_cast<Non_linear_curve_fitter_SLA_and_stem_leaf &>(*fitter).fit(S, P, S, P);
  }
}

}  // namespace Tollimer
