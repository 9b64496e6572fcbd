#pragma once
// The option set of the file and web converters: the common console options
// with the converters' defaults, a source part (web service options, the
// Excel-to-CSV switch) and a target part (ZEB output, 16-bit floats).
#include <cstdint>
#include <memory>
#include <string>

#include "geodesy/geocoordinates_arguments.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/command/arguments.h"
#include "orvex/command/arguments_importer.h"
#include "orvex/command/path_discovery.h"
#include "orvex/spreadsheet/workbook_format_option.h"

namespace VD {

// The options of a web source. The query is composed at the end of reading
// from the record's plain keys (those that do not begin with '-'), in
// declaration order, keys and values percent-encoded.
class Web_arguments {
public:
  explicit Web_arguments(ORVEX::Data_record &arguments) : arguments(arguments) {}
  // "Web" or "web" names the web source.
  bool take_option_word(const std::string &word);
  // "-url", "-URL" (the address) and "--delay" (seconds).
  bool expect_structure(bool for_write);
  // Composes the query afresh.
  bool get_end();

  bool is_web = false;
  std::string URL;
  // Pause in seconds after a failed download.
  std::uint32_t delay = 0;
  std::string query;

private:
  ORVEX::Data_record &arguments;  // not owned
};

// The part common to a source and a target: the start and end of the period
// ("startDT"/"startdt", "endDT"/"enddt"; 0.0 when not given), the "target"
// and "format" (TDF files) path discoveries and the workbook choice of the
// target file. The discoveries join the process-wide arguments' list when
// one exists at construction (which then owns them); otherwise this part
// keeps them.
class Conversion_arguments_abstract {
public:
  explicit Conversion_arguments_abstract(ORVEX::Data_record &arguments);
  // The four date-time keys in the record's current section.
  bool expect_structure(bool for_write);
  // Completes the workbook choice.
  bool get_end();
  // Hands the kept discoveries to the record, which then declares their
  // options and offers them its words.
  void register_discoveries(ORVEX::Arguments &record);

  ORVEX::Date_time_clad<double> start_date_time;
  ORVEX::Date_time_clad<double> end_date_time;
  ORVEX::OS::FS::Path_discovery_cowl *target_discovery = nullptr;
  ORVEX::OS::FS::Path_discovery_cowl *format_discovery = nullptr;

protected:
  ORVEX::Data_record &arguments;  // not owned

private:
  std::unique_ptr<ORVEX::OS::FS::Path_discovery_cowl> kept_target;
  std::unique_ptr<ORVEX::OS::FS::Path_discovery_cowl> kept_format;

public:
  // The workbook file type and interface, bound to the two discoveries.
  ORVEX::Workbook_instantiation::Format_option workbook_arguments;
};

class Conversion_arguments_source : public Conversion_arguments_abstract {
public:
  explicit Conversion_arguments_source(ORVEX::Data_record &arguments);
  // The period, the geocoordinate options, the web options, "--Excel_CSV".
  bool expect_structure(bool for_write);
  // Completes the workbook choice, checks the geocoordinate options (and only
  // when they hold composes the web query), and drops the web options when
  // the web source was not named.
  bool get_end();
  bool take_option_word(const std::string &word);

  // Points given as coordinates, precisions, the ID field, UTM zone, extent.
  std::unique_ptr<geodesy::Geocoordinates::Arguments> geocoordinates;
  std::unique_ptr<Web_arguments> web;
  bool Excel_to_CSV = true;

private:
  // The web options once dropped: their entries stay declared in the record,
  // so their values must outlive it.
  std::unique_ptr<Web_arguments> dropped_web;
};

// Its date keys are those of the source (declared first in the same
// section), so its own start and end stay 0.0.
class Conversion_arguments_target : public Conversion_arguments_abstract {
public:
  explicit Conversion_arguments_target(ORVEX::Data_record &arguments) : Conversion_arguments_abstract(arguments) {}
  // The date keys, then the workbook format arguments ("--target_filetype",
  // "--target_interface", and "filetype" and "interface" of the primary section).
  bool expect_structure(bool for_write);
  bool take_option_word(const std::string &word);
  bool allow_float16 = false;
  bool ZEB_output = false;
};

// The source and target parts of the converters' options over an arguments
// record of either generation; the record's defaults become the converters'
// (verbosity 2, the engines' progress lines are written; not quiet, no
// force, no replace, ZEB output).
class Conversion_parts {
public:
  explicit Conversion_parts(ORVEX::Arguments &record);
  // The parts' options in the record's primary section.
  bool expect_structure(bool for_write);
  bool get_end();
  // The flag words of the two parts ("web", "ZEB", "float16" after dashes).
  bool take_option_word(const std::string &name);
  // The tool maker's contact text; none.
  static bool author(std::string &) { return false; }

  Conversion_arguments_source source;
  Conversion_arguments_target target;
  // The end of reading succeeded (for example the "-o" file could be made);
  // the run goes on only then.
  bool finished = false;
};

// The parts over the console build of the arguments (declared option
// entries, the console option table).
template <class Parts>
class Conversion_record_console : public ORVEX::Arguments, public Parts {
public:
  Conversion_record_console()
      : ORVEX::Arguments(Option_table::console), Parts(static_cast<ORVEX::Arguments &>(*this)) {}
  bool expect_structure(bool for_write) override {
    if (!ORVEX::Arguments::expect_structure(for_write)) return false;
    set_current_section(get_primary_section_name());
    return Parts::expect_structure(for_write);
  }
  bool get_end() override {
    const bool options_known = refuse_unrecognized_options();
    this->finished = ORVEX::Arguments::get_end() && Parts::get_end() && options_known;
    return this->finished;
  }
  bool take_option_name(const std::string &name) override {
    return Parts::take_option_word(name) || ORVEX::Arguments::take_option_name(name);
  }
  bool get_author(std::string &text) const override { return Parts::author(text); }
};

// The parts over the importer generation of the arguments (options by fixed
// comparison). The path discoveries are declared and discover here, and a
// "*.TDF" word names the target's format description.
template <class Parts>
class Conversion_record_importer : public importer::Arguments, public Parts {
public:
  Conversion_record_importer() : Parts(static_cast<ORVEX::Arguments &>(*this)) {
    if (this->target.format_discovery) expect_single_filename(this->target.format_discovery->filename, "*.TDF");
  }
  bool expect_structure(bool for_write) override {
    if (!importer::Arguments::expect_structure(for_write)) return false;
    expect_path_discoveries(for_write);
    return Parts::expect_structure(for_write);
  }
  bool get_end() override {
    const bool ended = importer::Arguments::get_end();
    discover_paths();
    this->finished = ended && Parts::get_end();
    return this->finished;
  }
  bool take_option_word(const std::string &name) override {
    return Parts::take_option_word(name) || importer::Arguments::take_option_word(name);
  }
  bool get_author(std::string &text) const override { return Parts::author(text); }
};

class Conversion_arguments : public Conversion_record_console<Conversion_parts> {};

}  // namespace VD
