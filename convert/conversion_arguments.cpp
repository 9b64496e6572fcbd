#include "convert/conversion_arguments.h"

#include "orvex/command/record_walk.h"
#include "orvex/string/ascii.h"

namespace VD {

namespace {

// Files, downward, one level, named entries checked for existence.
ORVEX::OS::FS::Path_discovery_parameters discovery_parameters(const char *pattern) {
  ORVEX::OS::FS::Path_discovery_parameters parameters;
  parameters.entry_kinds = ORVEX::OS::FS::Path_discovery_parameters::kind_files;
  parameters.flags = ORVEX::OS::FS::Path_discovery_parameters::flag_descend;
  parameters.maximum_extent = 1;
  parameters.minimum_extent = 0;
  parameters.check_existence = 1;
  parameters.initial_pattern = pattern;
  return parameters;
}

ORVEX::OS::FS::Path_discovery_parameters target_parameters = discovery_parameters(nullptr);
ORVEX::OS::FS::Path_discovery_parameters format_parameters = discovery_parameters("*.TDF");

}  // namespace

Conversion_arguments_abstract::Conversion_arguments_abstract(ORVEX::Data_record &arguments)
    : start_date_time(0.0),
      end_date_time(0.0),
      arguments(arguments),
      kept_target(std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(
          target_parameters, "target", ORVEX::OS::FS::Path_discovery_cowl::Profile::console)),
      kept_format(std::make_unique<ORVEX::OS::FS::Path_discovery_cowl>(
          format_parameters, "format", ORVEX::OS::FS::Path_discovery_cowl::Profile::console)),
      workbook_arguments(*kept_target, *kept_format) {
  target_discovery = kept_target.get();
  format_discovery = kept_format.get();
  if (ORVEX::global_arguments) {
    ORVEX::global_arguments->add_path_discovery(std::move(kept_target));
    ORVEX::global_arguments->add_path_discovery(std::move(kept_format));
  }
}

bool Conversion_arguments_abstract::expect_structure(bool) {
  bool declared = true;
  for (const char *key : {"startDT", "startdt"})
    declared = arguments.expect_datetime64(key, start_date_time, false) != nullptr && declared;
  for (const char *key : {"endDT", "enddt"})
    declared = arguments.expect_datetime64(key, end_date_time, false) != nullptr && declared;
  return declared;
}

bool Conversion_arguments_abstract::get_end() { return workbook_arguments.get_end(); }

void Conversion_arguments_abstract::register_discoveries(ORVEX::Arguments &record) {
  if (kept_target) record.add_path_discovery(std::move(kept_target));
  if (kept_format) record.add_path_discovery(std::move(kept_format));
}

bool Web_arguments::take_option_word(const std::string &word) {
  if (word != "Web" && word != "web") return false;
  is_web = true;
  return true;
}

bool Web_arguments::expect_structure(bool) {
  const bool url = arguments.expect_string("-url", URL, 32767) != nullptr;
  const bool URL_ = arguments.expect_string("-URL", URL, 32767) != nullptr;
  const bool pause = arguments.expect_nat32("--delay", delay, 10) != nullptr;
  return url && URL_ && pause;
}

bool Web_arguments::get_end() {
  query.clear();
  ORVEX::for_each_section(arguments, [&](ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      std::string key;
      entry.get_key(key);
      if (key.empty() || key.front() == '-') return true;
      std::string value;
      entry.append_to_string(value);
      if (!query.empty()) query += '&';
      query += ORVEX::ascii::percent_encode(key) + '=' + ORVEX::ascii::percent_encode(value);
      return true;
    });
    return true;
  });
  return true;
}

Conversion_arguments_source::Conversion_arguments_source(ORVEX::Data_record &arguments_)
    : Conversion_arguments_abstract(arguments_),
      geocoordinates(std::make_unique<geodesy::Geocoordinates::Arguments>(arguments_)),
      web(std::make_unique<Web_arguments>(arguments_)) {}

bool Conversion_arguments_source::expect_structure(bool for_write) {
  if (!Conversion_arguments_abstract::expect_structure(for_write)) return false;
  if (!geocoordinates->expect_structure(for_write)) return false;
  if (web && !web->expect_structure(for_write)) return false;
  const bool long_key = arguments.expect_bool("--Excel_CSV", Excel_to_CSV, ORVEX::VV_bool_entry::form_true_false,
                                              "Convert Excel to CSV", "") != nullptr;
  const bool alias = arguments.expect_bool("--excel_csv", Excel_to_CSV, ORVEX::VV_bool_entry::form_true_false,
                                           "Convert Excel to CSV", "") != nullptr;
  return long_key && alias;
}

bool Conversion_arguments_source::get_end() {
  const bool composed = Conversion_arguments_abstract::get_end() && geocoordinates->check() && (!web || web->get_end());
  if (web && !web->is_web) dropped_web = std::move(web);
  return composed;
}

bool Conversion_arguments_source::take_option_word(const std::string &word) {
  return web && web->take_option_word(word);
}

bool Conversion_arguments_target::expect_structure(bool for_write) {
  return Conversion_arguments_abstract::expect_structure(for_write) && workbook_arguments.expect_structure(arguments);
}

bool Conversion_arguments_target::take_option_word(const std::string &word) {
  if (word == "ZEB" || word == "zeb") {
    ZEB_output = true;
    return true;
  }
  if (word == "float16") {
    allow_float16 = true;
    return true;
  }
  return false;
}

Conversion_parts::Conversion_parts(ORVEX::Arguments &record) : source(record), target(record) {
  record.verbosity = 2;
  record.quiet = false;
  record.force = false;
  record.replace = false;
  target.ZEB_output = true;
}

bool Conversion_parts::expect_structure(bool for_write) {
  return source.expect_structure(for_write) && target.expect_structure(for_write);
}

bool Conversion_parts::get_end() { return source.get_end() && target.get_end(); }

bool Conversion_parts::take_option_word(const std::string &name) {
  return source.take_option_word(name) || target.take_option_word(name);
}

}  // namespace VD
