/*
 * Turns the build date into a date code and declares the header entries that a record shares with
 * its file. Declaration runs from the base record through the version entries to the virtual
 * setup_parameters, which adds what belongs in the primary section. set_start refreshes the same
 * variables before a save, so the bound entries write the new values.
 */
#include "orvex/parameters/common_parameters.h"

#include <string>
#include <string_view>

#include "orvex/chronometry/date_format.h"

#ifndef ORVEX_BUILD_DATE
#define ORVEX_BUILD_DATE __DATE__
#endif

const char *program_build_date_text() { return ORVEX_BUILD_DATE; }

// "Jul 11 2022" gives 2022192: 181 days up to the end of June, plus 11.
int32_t Common_parameters::date_code_of_compiler_date(const char *text) {
  // Month abbreviation, day and year separated by blanks.
  static const ORVEX::Date_format compiler_date_format(0x99, ORVEX::Date_format::month_abbreviated, ' ', false);
  ORVEX::Date_clad_32 date(0);
  date.set_c_str(text, &compiler_date_format);
  return date.get_date32();
}

Common_parameters::Common_parameters(int32_t code)
    : code(code), build_date(date_code_of_compiler_date(program_build_date_text())) {}

Common_parameters_data_record::Common_parameters_data_record(int32_t code, std::string_view primary_section_name)
    : ORVEX::Data_record(primary_section_name), Common_parameters(code) {}

bool Common_parameters_data_record::expect_structure(bool for_write) {
  // Must come first: it clears has-structure, without which set_current_section would not create
  // "version" or "GUI".
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("version");
  if (header_strategy == Header_strategy::version_and_GUI) {
    expect_nat8("major", older_header.major, 10);
    expect_nat8("release", older_header.release, 10);
    expect_nat8("minor", older_header.minor, 10);
    for (const char *stamp : {"major", "release", "minor"}) mark_writer_stamp("version", stamp);
    set_current_section("GUI");
    expect_int16("top", older_header.top);
    expect_int16("left", older_header.left);
    expect_int16("width", older_header.width);
    expect_int16("height", older_header.height);
    expect_int16("activepageindex", older_header.activepageindex);
  } else {
    expect_nat32("code", version_code, 10);
    expect_date("program", program_date, 0);
    mark_writer_stamp("version", "program");
  }
  // The version or GUI section is current here; without this step "description" would land there.
  set_current_section(get_primary_section_name());
  setup_parameters(*this, for_write);
  // Set last, because setup_parameters may still have to create sections.
  set_has_structure(true);
  return result;
}

bool Common_parameters_data_record::set_start() {
  // Replaces the date read from the file, which stays available until a save starts.
  program_date.set_date32(build_date.get_date32());
  if (header_strategy == Header_strategy::version_and_GUI) {
    older_header.major = program_major;
    older_header.release = program_release;
    older_header.minor = program_minor;
  }
  return true;
}

bool Common_parameters_data_record::setup_parameters(ORVEX::Data_record &record, bool) {
  record.expect_string("description", description, 255);
  return true;
}
